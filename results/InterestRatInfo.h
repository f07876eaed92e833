// CInterestRatInfo: the rate page, the annual rate of every slot of the term.
#pragma once

#include "PlanTable.h"
#include "ResultPage.h"

class CInterestRatInfo : public CResultPage {
    Q_OBJECT
public:
    CInterestRatInfo();

    void FillList(const CPlanTable& plan, int termMonths);
    template <typename Dialog>
    void FillList(const Dialog& dialog)
    {
        FillList(dialog.Plan(), dialog.m_termMonths);
    }
};
