// CRepayInfo: the schedule page, one row per payment of the last calculated plan.
#pragma once

#include "ResultPage.h"

class CRepayInfo : public CResultPage {
    Q_OBJECT
public:
    CRepayInfo();

protected:
    /// Slots from 0 up to the first whose payment is exactly 0.0, never more than the term.
    void AddRows(const CPlanTable& plan, int termMonths) override;
};
