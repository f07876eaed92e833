// Combined rows: payment date, month, each part's payment, the total, principal, interest, remaining.
#include "CombinedInfo.h"

#include "CellFormats.h"
#include "ListTitles.h"

namespace {

// ColumnDefs pairs titles and widths by index, so these eight widths belong to columns 0 to 7 in
// the order that AddRows fills them.
constexpr auto kColumns = ColumnDefs(kCombinedTitles, std::array{90, 50, 80, 80, 80, 80, 80, 100});

}  // namespace

CCombinedInfo::CCombinedInfo() : CResultPage("组合还款", kColumns.data(), static_cast<int>(kColumns.size()))
{
    m_list.SetDocumentName(QStringLiteral("组合还款计划"));
}

bool CCombinedInfo::OnInitDialog()
{
    const bool result = CResultPage::OnInitDialog();
    // Columns 0 and 1, the date and the month, stay in view when the list scrolls sideways.
    m_list.SetFrozenColumns(2);
    return result;
}

void CCombinedInfo::FillList(const CCombinedPlan& plan)
{
    // The base FillList takes only a CPlanTable, so the combined plan reaches AddRows through this
    // pointer. The empty table and the zero term are ignored there.
    m_filling = &plan;
    CResultPage::FillList(CPlanTable(), 0);
    m_filling = nullptr;
}

void CCombinedInfo::AddRows(const CPlanTable&, int)
{
    // A fill through the base's own FillList leaves the list empty.
    if (!m_filling)
        return;
    for (const CCombinedRow& month : m_filling->rows) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), QString::fromStdString(month.date));
        // The cell format takes a zero-based slot, so month 1 shows as slot 0's payment number.
        m_list.SetItemText(row, 1, cell::PaymentNumber(month.month - 1));
        m_list.SetItemText(row, 2, cell::Money(month.commercialPayment));
        m_list.SetItemText(row, 3, cell::Money(month.fundPayment));
        m_list.SetItemText(row, 4, cell::Money(month.payment));
        m_list.SetItemText(row, 5, cell::Money(month.principal));
        m_list.SetItemText(row, 6, cell::Money(month.interest));
        m_list.SetItemText(row, 7, cell::Money(month.remaining));
    }
}
