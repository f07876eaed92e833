// Prepayment rows: payment number, amount, handling and months of shortening.
#include "PayBeforeLastDayInfo.h"

#include "CellText.h"

namespace {

constexpr CColumnDef kColumns[] = {
    {"月份", 50},
    {"还款额", 80},
    {"处理方式", 80},
    {"减少还款期", 80},
};

}  // namespace

CPayBeforeLastDayInfo::CPayBeforeLastDayInfo()
    : CResultPage("提前还款信息", kColumns, static_cast<int>(std::size(kColumns)))
{
}

void CPayBeforeLastDayInfo::AddRows(const CPlanTable& plan, int termMonths)
{
    const int slotCount = CPlanTable::SlotsOfTerm(termMonths);
    for (int k = 0; k < slotCount; ++k) {
        if (plan.m_prepayModeAt[k] == PREPAY_NONE)
            continue;
        const int row = m_list.InsertItem(m_list.GetItemCount(), QString::fromStdString(PaymentNumberText(k)));
        m_list.SetItemText(row, 1, QString::fromStdString(MoneyText(plan.m_prepay[k])));
        m_list.SetItemText(row, 2, QString::fromStdString(PrepayModeText(plan.m_prepayModeAt[k])));
        m_list.SetItemText(row, 3, QString::fromStdString(MonthsText(plan.m_reduceMonthsAt[k])));
    }
}
