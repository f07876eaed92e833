// Rate rows: payment number and annual rate in percent.
#include "InterestRatInfo.h"

#include "CellFormats.h"
#include "ListTitles.h"

namespace {

constexpr auto kColumns = ColumnDefs(kRateTitles, std::array{50, 180});

}  // namespace

CInterestRatInfo::CInterestRatInfo() : CResultPage("年利率", kColumns.data(), static_cast<int>(kColumns.size()))
{
    m_list.SetDocumentName(QStringLiteral("年利率"));
}

void CInterestRatInfo::AddRows(const CPlanTable& plan, int termMonths)
{
    // ListSlotCount decides how many slots of the term are listed.
    const int slotCount = plan.ListSlotCount(termMonths);
    for (int k = 0; k < slotCount; ++k) {
        const int row = m_list.InsertItem(k, cell::PaymentNumber(k));
        // Row k shows m_rate[k]. The money format prints the percent with two decimals.
        m_list.SetItemText(row, 1, cell::Money(plan.m_rate[k]));
    }
}
