// CRepayInfo: the schedule page, one row per payment of the last calculated plan.
#pragma once

#include "ResultPage.h"
#include "Time.h"

class CRepayInfo : public CResultPage {
    Q_OBJECT
public:
    CRepayInfo();

    /// Also keeps the first payment date, which dates the rows of an export or a printout.
    void FillList(const CPlanTable& plan, int termMonths, const CLocalDate& firstPayDate);
    /// The rows of `plan` as Calculate left it with `inputs`, each dated from the first payment.
    void FillList(const CPlanTable& plan, const CPlanInputs& inputs)
    {
        FillList(plan, inputs.termMonths, inputs.firstPayDate);
    }
    using CResultPage::FillList;

protected:
    /// Slots from 0 up to the first whose payment is exactly 0.0, never more than the term.
    void AddRows(const CPlanTable& plan, int termMonths) override;

private:
    CLocalDate m_firstPayDate;
};
