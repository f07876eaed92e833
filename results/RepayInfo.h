// CRepayInfo: the schedule page, one row per payment of the last calculated plan, each with its
// payment date.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ResultPage.h"
#include "Time.h"

class CRepayInfo : public CResultPage {
    Q_OBJECT
public:
    CRepayInfo();

    /// Column set-up as every page's, then the payment date and the month are kept in view when
    /// the list scrolls sideways.
    bool OnInitDialog() override;

    /// Lists the rows of `plan`, payment k + 1 dated from the first payment date.
    void FillList(const CPlanTable& plan, int termMonths, const CLocalDate& firstPayDate);
    /// The rows of `plan` as Calculate left it with `inputs`, each dated from the first payment.
    void FillList(const CPlanTable& plan, const CPlanInputs& inputs)
    {
        FillList(plan, inputs.termMonths, inputs.firstPayDate);
    }
    /// The rows dated from the first payment date of the last fill.
    using CResultPage::FillList;

    /// The days each period of a schedule counted by days charges interest for, element k for
    /// payment k + 1: a column 计息天数 after 月份, filled now and at every fill (a row without an
    /// element shows nothing there). Null takes the column away. The days are copied. `remarks`,
    /// when given, say how each period was counted ("按31天计息"): from the next fill they follow
    /// a row's prepayment remark.
    void SetDayCounts(const std::vector<int>* days, const std::vector<std::string>* remarks = nullptr);
    /// True while the list has the 计息天数 column.
    bool HasDayCounts() const { return m_dayCounts.has_value(); }

protected:
    /// One row per payment of the plan, whatever the term asked.
    void AddRows(const CPlanTable& plan, int termMonths) override;

private:
    /// The list's column of a schedule column (kScheduleTitles' order): behind 月份 one more
    /// while the 计息天数 column is there.
    int ListColumn(int scheduleColumn) const;
    /// Writes the 计息天数 cells of the rows listed.
    void FillDayCounts();

    CLocalDate m_firstPayDate;
    std::optional<std::vector<int>> m_dayCounts;
    std::vector<std::string> m_dayRemarks;
};
