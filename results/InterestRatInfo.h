// CInterestRatInfo: the rate page, the annual rate of every slot of the term.
#pragma once

#include "ResultPage.h"

class CInterestRatInfo : public CResultPage {
    Q_OBJECT
public:
    CInterestRatInfo();

protected:
    /// One row per slot of the term.
    void AddRows(const CPlanTable& plan, int termMonths) override;
};
