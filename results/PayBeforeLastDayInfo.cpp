// Prepayment rows: payment number, amount, handling and months of shortening.
#include "PayBeforeLastDayInfo.h"

#include "CellFormats.h"
#include "ListTitles.h"

namespace {

constexpr auto kColumns = ColumnDefs(kPrepaymentTitles, std::array{50, 80, 80, 80});

}  // namespace

CPayBeforeLastDayInfo::CPayBeforeLastDayInfo()
    : CResultPage("提前还款信息", kColumns.data(), static_cast<int>(kColumns.size()))
{
    m_list.SetDocumentName(QStringLiteral("提前还款"));
}

void CPayBeforeLastDayInfo::AddRows(const CPlanTable& plan, int termMonths)
{
    // The loop runs over the same slots as the rate page, but the rows are filtered below.
    const int slotCount = plan.ListSlotCount(termMonths);
    for (int k = 0; k < slotCount; ++k) {
        // Slots without a prepayment handling get no row, so the list can have fewer rows than
        // slots.
        if (plan.m_prepayModeAt[k] == PREPAY_NONE)
            continue;
        // Rows are appended at the current count, not at k, because of the skipped slots.
        const int row = m_list.InsertItem(m_list.GetItemCount(), cell::PaymentNumber(k));
        m_list.SetItemText(row, 1, cell::Money(plan.m_prepay[k]));
        m_list.SetItemText(row, 2, cell::PrepayMode(plan.m_prepayModeAt[k]));
        m_list.SetItemText(row, 3, cell::Months(plan.m_reduceMonthsAt[k]));
    }
}
