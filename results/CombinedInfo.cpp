// Combined rows: payment date, month, each part's payment, the total, principal, interest, remaining.
#include "CombinedInfo.h"

#include "CellFormats.h"

namespace {

constexpr CColumnDef kColumns[] = {
    {"还款日期", 90},  {"月份", 50},     {"商贷月供", 80},   {"公积金月供", 80},
    {"合计月供", 80},  {"合计本金", 80}, {"合计利息", 80},   {"剩余本金合计", 100},
};

}  // namespace

CCombinedInfo::CCombinedInfo() : CResultPage("组合还款", kColumns, static_cast<int>(std::size(kColumns)))
{
    m_list.SetDocumentName(QStringLiteral("组合还款计划"));
}

void CCombinedInfo::FillList(const CCombinedPlan& plan)
{
    m_filling = &plan;
    CResultPage::FillList(CPlanTable(), 0);
    m_filling = nullptr;
}

void CCombinedInfo::AddRows(const CPlanTable&, int)
{
    if (!m_filling)
        return;
    for (const CCombinedRow& month : m_filling->rows) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), QString::fromStdString(month.date));
        m_list.SetItemText(row, 1, cell::PaymentNumber(month.month - 1));
        m_list.SetItemText(row, 2, cell::Money(month.commercialPayment));
        m_list.SetItemText(row, 3, cell::Money(month.fundPayment));
        m_list.SetItemText(row, 4, cell::Money(month.payment));
        m_list.SetItemText(row, 5, cell::Money(month.principal));
        m_list.SetItemText(row, 6, cell::Money(month.interest));
        m_list.SetItemText(row, 7, cell::Money(month.remaining));
    }
}
