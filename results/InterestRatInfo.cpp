// Rate rows: payment number and annual rate in percent.
#include "InterestRatInfo.h"

#include "CellFormats.h"

namespace {

constexpr CColumnDef kColumns[] = {
    {"月份", 50},
    {"年利率（%）", 180},
};

}  // namespace

CInterestRatInfo::CInterestRatInfo() : CResultPage("年利率", kColumns, static_cast<int>(std::size(kColumns)))
{
    m_list.SetDocumentName(QStringLiteral("年利率"));
}

void CInterestRatInfo::AddRows(const CPlanTable& plan, int termMonths)
{
    const int slotCount = plan.ListSlotCount(termMonths);
    for (int k = 0; k < slotCount; ++k) {
        const int row = m_list.InsertItem(k, cell::PaymentNumber(k));
        m_list.SetItemText(row, 1, cell::Money(plan.m_rate[k]));
    }
}
