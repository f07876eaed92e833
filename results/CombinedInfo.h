// CCombinedInfo: the 组合还款 page, every month of a 组合贷款 with both parts' payments and their sums.
#pragma once

#include "CombinedPlan.h"
#include "ResultPage.h"

class CCombinedInfo : public CResultPage {
    Q_OBJECT
public:
    CCombinedInfo();

    /// Column set-up as every page's, then the payment date and the month are kept in view when
    /// the list scrolls sideways.
    bool OnInitDialog() override;

    /// Deletes all rows and lists every month of the combined plan.
    void FillList(const CCombinedPlan& plan);

protected:
    /// The page's rows come from the combined plan, not from one part's table.
    void AddRows(const CPlanTable& plan, int termMonths) override;

private:
    const CCombinedPlan* m_filling = nullptr;
};
