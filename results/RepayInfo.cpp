// Schedule rows: payment number, principal, interest, payment, running totals, remaining, remark.
#include "RepayInfo.h"

#include "CellText.h"

namespace {

constexpr CColumnDef kColumns[] = {
    {"月份", 50},
    {"还款本金", 80},
    {"还款利息", 80},
    {"月还款额", 80},
    {"已还本金(含本月)", 120},
    {"已还利息(含本月)", 120},
    {"已还总额(含本月)", 120},
    {"剩余本金", 80},
    {"备注", 200},
};

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

CRepayInfo::CRepayInfo() : CResultPage("还款信息", kColumns, static_cast<int>(std::size(kColumns))) {}

void CRepayInfo::AddRows(const CPlanTable& plan, int termMonths)
{
    const int slotCount = CPlanTable::SlotsOfTerm(termMonths);
    for (int k = 0; k < slotCount && plan.m_payment[k] != 0.0; ++k) {
        const int row = m_list.InsertItem(k, Text(PaymentNumberText(k)));
        m_list.SetItemText(row, 1, Text(MoneyText(plan.m_principal[k])));
        m_list.SetItemText(row, 2, Text(MoneyText(plan.m_interest[k])));
        m_list.SetItemText(row, 3, Text(MoneyText(plan.m_payment[k])));
        m_list.SetItemText(row, 4, Text(MoneyText(plan.m_paidPrincipal[k])));
        m_list.SetItemText(row, 5, Text(MoneyText(plan.m_paidInterest[k])));
        m_list.SetItemText(row, 6, Text(MoneyText(plan.m_paidTotal[k])));
        m_list.SetItemText(row, 7, Text(MoneyText(plan.m_remaining[k])));
        m_list.SetItemText(row, 8, Text(PrepayRemarkText(plan.m_prepay[k], plan.m_prepayModeAt[k])));
    }
}
