// CRepayInfo: the schedule page, one row per payment of the last calculated plan.
#pragma once

#include "PlanTable.h"
#include "ResultPage.h"

class CRepayInfo : public CResultPage {
    Q_OBJECT
public:
    CRepayInfo();

    /// Rebuilds the rows from the plan: slots from 0 up to the first whose payment is exactly
    /// 0.0, never more than the term.
    void FillList(const CPlanTable& plan, int termMonths);
    template <typename Dialog>
    void FillList(const Dialog& dialog)
    {
        FillList(dialog.Plan(), dialog.m_termMonths);
    }
};
