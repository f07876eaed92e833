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
    template <typename Dialog>
    void FillList(const Dialog& dialog)
    {
        CLocalDate firstPayDate;
        dialog.m_firstPayDate.GetLocalDate(firstPayDate);
        FillList(dialog.Plan(), dialog.m_termMonths, firstPayDate);
    }
    using CResultPage::FillList;

protected:
    /// Slots from 0 up to the first whose payment is exactly 0.0, never more than the term.
    void AddRows(const CPlanTable& plan, int termMonths) override;

private:
    CLocalDate m_firstPayDate;
};
