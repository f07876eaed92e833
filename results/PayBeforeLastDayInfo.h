// CPayBeforeLastDayInfo: the prepayment page, one row per slot of the term that carries a handling.
#pragma once

#include "PlanTable.h"
#include "ResultPage.h"

class CPayBeforeLastDayInfo : public CResultPage {
    Q_OBJECT
public:
    CPayBeforeLastDayInfo();

    void FillList(const CPlanTable& plan, int termMonths);
    template <typename Dialog>
    void FillList(const Dialog& dialog)
    {
        FillList(dialog.Plan(), dialog.m_termMonths);
    }
};
