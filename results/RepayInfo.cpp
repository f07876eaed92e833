// Schedule rows: payment date, payment number, (days counted), principal, interest, payment,
// running totals, remaining, remark.
#include "RepayInfo.h"

#include <array>

#include "CellFormats.h"
#include "ListTitles.h"

namespace {

// The least width of each column; every column is widened to its title and cells.
constexpr auto kColumns = ColumnDefs(kScheduleTitles, std::array{90, 50, 80, 80, 80, 120, 120, 120, 80, 200});
// This is the width of the 计息天数 column. SetDayCounts inserts it, and kColumns does not hold it.
constexpr int kDayCountWidth = 60;

}  // namespace

CRepayInfo::CRepayInfo() : CResultPage("还款信息", kColumns.data(), static_cast<int>(kColumns.size()))
{
    m_list.SetDocumentName(QStringLiteral("还款计划"));
}

bool CRepayInfo::OnInitDialog()
{
    const bool result = CResultPage::OnInitDialog();
    // The date and the month name the row wherever the list is scrolled.
    m_list.SetFrozenColumns(kScheduleMonthColumn + 1);
    return result;
}

int CRepayInfo::ListColumn(int scheduleColumn) const
{
    // While day counts are shown, every column after the month moves one to the right. For
    // example, if the month is column 1, schedule column 2 lands in list column 3.
    return scheduleColumn > kScheduleMonthColumn && m_dayCounts ? scheduleColumn + 1 : scheduleColumn;
}

void CRepayInfo::FillList(const CPlanTable& plan, int termMonths, const CLocalDate& firstPayDate)
{
    // This is stored before the base fill because AddRows reads it to date each row.
    m_firstPayDate = firstPayDate;
    CResultPage::FillList(plan, termMonths);
}

void CRepayInfo::SetDayCounts(const std::vector<int>* days, const std::vector<std::string>* remarks)
{
    // Remarks are kept only together with day counts. Without days, the old remarks are dropped.
    m_dayRemarks = remarks && days ? *remarks : std::vector<std::string>();
    constexpr int dayColumn = kScheduleMonthColumn + 1;
    // The column is inserted or deleted only when its presence changes. Repeated calls with days
    // therefore add no second column.
    const bool had = m_dayCounts.has_value();
    if (days)
        m_dayCounts = *days;
    else
        m_dayCounts.reset();
    if (had && !days)
        m_list.DeleteColumn(dayColumn);
    else if (!had && days)
        m_list.InsertColumn(dayColumn, QString::fromUtf8(kDayCountTitle), kDayCountWidth);
    if (days) {
        // Redraw stays off while every row's cell is rewritten.
        m_list.SetRedraw(false);
        FillDayCounts();
        m_list.SetRedraw(true);
    }
    // Column widths are fitted again after a column is added, removed or refilled.
    m_list.WidenColumnsToContents();
}

void CRepayInfo::FillDayCounts()
{
    if (!m_dayCounts)
        return;
    const int rows = m_list.GetItemCount();
    for (int k = 0; k < rows; ++k) {
        // Rows past the end of the vector get empty text, so counts from an earlier, longer vector
        // do not stay behind.
        if (k < static_cast<int>(m_dayCounts->size()))
            m_list.SetItemText(k, kScheduleMonthColumn + 1, cell::Days((*m_dayCounts)[static_cast<std::size_t>(k)]));
        else
            m_list.SetItemText(k, kScheduleMonthColumn + 1, QString());
    }
}

void CRepayInfo::AddRows(const CPlanTable& plan, int /*termMonths: every payment is listed*/)
{
    // No term is passed here, so every payment of the plan gets a row.
    const int rows = plan.ScheduleRowCount();
    for (int k = 0; k < rows; ++k) {
        // The date column comes before the month, so ListColumn never shifts it.
        const int row = m_list.InsertItem(k, cell::PaymentDate(m_firstPayDate, k));
        m_list.SetItemText(row, ListColumn(1), cell::PaymentNumber(k));
        m_list.SetItemText(row, ListColumn(2), cell::Money(plan.m_principal[k]));
        m_list.SetItemText(row, ListColumn(3), cell::Money(plan.m_interest[k]));
        m_list.SetItemText(row, ListColumn(4), cell::Money(plan.m_payment[k]));
        m_list.SetItemText(row, ListColumn(5), cell::Money(plan.m_paidPrincipal[k]));
        m_list.SetItemText(row, ListColumn(6), cell::Money(plan.m_paidInterest[k]));
        m_list.SetItemText(row, ListColumn(7), cell::Money(plan.m_paidTotal[k]));
        m_list.SetItemText(row, ListColumn(8), cell::Money(plan.m_remaining[k]));
        if (k < static_cast<int>(m_dayRemarks.size()) && !m_dayRemarks[static_cast<std::size_t>(k)].empty()) {
            // A period counted by days says so after its prepayment's remark.
            std::string remark = PrepayRemarkText(plan.m_prepay[k], plan.m_prepayModeAt[k]);
            // The day remark follows the prepayment remark. A space is added only when the
            // prepayment remark is not empty, so a period with no prepayment shows the day remark
            // alone.
            remark += remark.empty() ? "" : " ";
            remark += m_dayRemarks[static_cast<std::size_t>(k)];
            m_list.SetItemText(row, ListColumn(kScheduleRemarkColumn), QString::fromStdString(remark));
        } else {
            m_list.SetItemText(row, ListColumn(kScheduleRemarkColumn),
                               cell::PrepayRemark(plan.m_prepay[k], plan.m_prepayModeAt[k]));
        }
    }
    // The day cells can only be written once the rows exist. The column itself comes from
    // SetDayCounts.
    FillDayCounts();
}
