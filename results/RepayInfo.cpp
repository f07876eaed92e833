// Schedule rows: payment number, principal, interest, payment, running totals, remaining, remark.
#include "RepayInfo.h"

#include "CellFormats.h"
#include "PaymentCalendar.h"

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

}  // namespace

CRepayInfo::CRepayInfo() : CResultPage("还款信息", kColumns, static_cast<int>(std::size(kColumns)))
{
    m_list.SetDocumentName(QStringLiteral("还款计划"));
    // Row k is payment k + 1, due on the date the calendar gives for that payment.
    m_list.SetLeadColumn({QStringLiteral("还款日期"), [this](int row) {
                              return QString::fromStdString(ComputeLastPayDate(m_firstPayDate, row + 1));
                          }});
    m_list.SetFrozenFirstColumn(true);
}

void CRepayInfo::FillList(const CPlanTable& plan, int termMonths, const CLocalDate& firstPayDate)
{
    m_firstPayDate = firstPayDate;
    CResultPage::FillList(plan, termMonths);
}

void CRepayInfo::AddRows(const CPlanTable& plan, int /*termMonths: every payment is listed*/)
{
    const int rows = plan.ScheduleRowCount();
    for (int k = 0; k < rows; ++k) {
        const int row = m_list.InsertItem(k, cell::PaymentNumber(k));
        m_list.SetItemText(row, 1, cell::Money(plan.m_principal[k]));
        m_list.SetItemText(row, 2, cell::Money(plan.m_interest[k]));
        m_list.SetItemText(row, 3, cell::Money(plan.m_payment[k]));
        m_list.SetItemText(row, 4, cell::Money(plan.m_paidPrincipal[k]));
        m_list.SetItemText(row, 5, cell::Money(plan.m_paidInterest[k]));
        m_list.SetItemText(row, 6, cell::Money(plan.m_paidTotal[k]));
        m_list.SetItemText(row, 7, cell::Money(plan.m_remaining[k]));
        m_list.SetItemText(row, 8, cell::PrepayRemark(plan.m_prepay[k], plan.m_prepayModeAt[k]));
    }
}
