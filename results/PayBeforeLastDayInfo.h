// CPayBeforeLastDayInfo: the prepayment page, one row per slot of the term that carries a handling.
#pragma once

#include "ResultPage.h"

class CPayBeforeLastDayInfo : public CResultPage {
    Q_OBJECT
public:
    CPayBeforeLastDayInfo();

protected:
    /// One row per slot of the term that carries a handling.
    void AddRows(const CPlanTable& plan, int termMonths) override;
};
