// 组合贷款 in the window: the 贷款 menu's item, the tab bar that chooses the part the form shows,
// commands acting on the part on screen, and the 组合还款 page against the planner's combined rows.
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

#include "CellText.h"
#include "KeyFigures.h"
#include "CombinedInfo.h"
#include "PlanResult.h"
#include "Resource.h"
#include "UiTestSupport.h"

namespace {

class CombinedLoan : public ui::FormTest {
protected:
    QAction* CombinedItem()
    {
        auto* menu = Dlg().MenuBar()->findChild<QMenu*>(QStringLiteral("loanMenu"));
        return menu->actions().value(0);
    }
    void EnterPart(const QString& loan, const QString& months, const QString& rate)
    {
        ui::Type(Edit(IDC_LOAN_AMOUNT), loan);
        ui::Type(Edit(IDC_TERM_MONTHS), months);
        ui::Type(Edit(IDC_ANNUAL_RATE), rate);
    }
    /// Clicks the tab of a part as a person would.
    void ClickTab(int part)
    {
        QTabBar* bar = Dlg().PartBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(part).center());
    }
    /// Both parts entered: commercial 700,000 at 4.9 % over 360 months, 公积金 300,000 at 3.25 %
    /// over 240, 等额本息, first payment 2025-01-15.
    void EnterBothParts()
    {
        CombinedItem()->trigger();
        EnterPart(QStringLiteral("700000"), QStringLiteral("360"), QStringLiteral("4.9"));
        ui::Choose(Combo(IDC_REPAY_METHOD), 1);
        ui::Pick(Picker(IDC_FIRST_PAY_DATE), QDate(2025, 1, 15));
        ClickTab(CTessvaleDlg::PART_FUND);
        EnterPart(QStringLiteral("300000"), QStringLiteral("240"), QStringLiteral("3.25"));
    }
};

// Toggles 组合贷款 on and then off, checking that each direction adds or removes the tab bar, the
// extra result page and the form's downward shift.
TEST_F(CombinedLoan, TheMenuItemShowsTheTabBarAndThePageAndTakesThemAway)
{
    EXPECT_FALSE(Dlg().PartBar()->isVisible());
    // The page count is taken first so that the check below needs exactly one page to be added,
    // whatever pages the sheet starts with.
    const int pages = Dlg().m_resultSheet.count();
    const int formTop = Edit(IDC_LOAN_AMOUNT)->y();
    CombinedItem()->trigger();
    EXPECT_TRUE(CombinedItem()->isChecked());
    EXPECT_TRUE(Dlg().PartBar()->isVisible());
    EXPECT_EQ(Dlg().PartBar()->tabText(0), QStringLiteral("商业贷款"));
    EXPECT_EQ(Dlg().PartBar()->tabText(1), QStringLiteral("公积金贷款"));
    EXPECT_EQ(Dlg().m_resultSheet.count(), pages + 1);
    EXPECT_EQ(Dlg().m_resultSheet.tabText(pages), QStringLiteral("组合还款"));
    // The form fields move down by exactly the tab bar's height. The result sheet must still start
    // inside the client area.
    EXPECT_EQ(Edit(IDC_LOAN_AMOUNT)->y(), formTop + Dlg().PartBar()->height()) << "the form moves below the tab bar";
    EXPECT_GE(Dlg().m_resultSheet.y(), Dlg().ClientRect().top());

    // The same menu item is a toggle, so a second trigger must undo every change the first one
    // made.
    CombinedItem()->trigger();
    EXPECT_FALSE(Dlg().IsCombined());
    EXPECT_FALSE(Dlg().PartBar()->isVisible());
    EXPECT_EQ(Dlg().m_resultSheet.count(), pages);
    EXPECT_EQ(Edit(IDC_LOAN_AMOUNT)->y(), formTop);
}

TEST_F(CombinedLoan, EachPartKeepsItsFieldsAndListsAndSharesMethodAndFirstDate)
{
    EnterBothParts();
    ui::Click(Button(IDC_CALCULATE));
    // After EnterBothParts the 公积金 tab is current, so the schedule lists only that part's 240
    // rows.
    EXPECT_EQ(Schedule().GetItemCount(), 240) << "the form shows the 公积金 part";
    // Column 4 is the payment, right-aligned with a leading space.
    EXPECT_EQ(Schedule().GetItemText(0, 4), QStringLiteral(" 1701.59"));  // PMT(3.25%/12, 240, 300000)

    ClickTab(CTessvaleDlg::PART_COMMERCIAL);
    EXPECT_EQ(Edit(IDC_LOAN_AMOUNT)->text(), QStringLiteral("700000"));
    EXPECT_EQ(Edit(IDC_TERM_MONTHS)->text(), QStringLiteral("360"));
    EXPECT_EQ(Schedule().GetItemCount(), 360);
    EXPECT_EQ(Schedule().GetItemText(0, 4), QStringLiteral(" 3715.09"));  // PMT(4.9%/12, 360, 700000)
    EXPECT_EQ(Combo(IDC_REPAY_METHOD)->currentIndex(), 1) << "the method is the whole plan's";
    EXPECT_EQ(Picker(IDC_FIRST_PAY_DATE)->date(), QDate(2025, 1, 15));

    ClickTab(CTessvaleDlg::PART_FUND);
    EXPECT_EQ(Edit(IDC_LOAN_AMOUNT)->text(), QStringLiteral("300000"));
    // The combined page runs for the longer part, which is the commercial part's 360 months.
    EXPECT_EQ(Dlg().CombinedPage()->m_list.GetItemCount(), 360);
    // The sum is of unrounded payments: 3715.0878 + 1701.5850 = 5416.6728, shown as 5416.67.
    // Adding the rounded figures, 3715.09 + 1701.59, would give 5416.68.
    EXPECT_EQ(Dlg().CombinedPage()->m_list.GetItemText(0, 4), QStringLiteral(" 5416.67"));  // 3715.0878 + 1701.5850, the unrounded payments
    // Row 240 is month 241, the first after the 公积金 part's 240 payments. Column 3 is the 公积金
    // payment, as in the column order checked further down.
    EXPECT_EQ(Dlg().CombinedPage()->m_list.GetItemText(240, 3), QStringLiteral("    0.00")) << "the 公积金 part has ended";
}

TEST_F(CombinedLoan, CommandsActOnThePartOnScreen)
{
    EnterBothParts();
    // A prepayment booked on the 公积金 tab lands in the 公积金 part.
    SubmitPrepayment(QDate(2026, 6, 20), QStringLiteral("50000"), 1);
    // 2026-06 is slot 17 when 2025-01 is slot 0. The booking on the 20th, after that month's 15th,
    // is expected in the following slot.
    const int slot = 18;
    EXPECT_EQ(Dlg().PartPlan(CTessvaleDlg::PART_FUND).m_prepay[slot], 50000.0);
    EXPECT_EQ(Dlg().PartPlan(CTessvaleDlg::PART_COMMERCIAL).m_prepay[slot], 0.0);
    ui::Click(Button(IDC_CALCULATE));
    // The prepayment list belongs to the part on screen, which is still 公积金 here.
    EXPECT_EQ(Prepayments().GetItemCount(), 1);

    // 清空 on the commercial tab leaves the 公积金 part's booking as it was.
    ClickTab(CTessvaleDlg::PART_COMMERCIAL);
    EXPECT_EQ(Prepayments().GetItemCount(), 0);
    // 清空 is clicked while the commercial part is shown, so it must not reach the 公积金 part's
    // booking.
    ui::Click(Button(IDC_CLEAR));
    EXPECT_EQ(Dlg().PartPlan(CTessvaleDlg::PART_FUND).m_prepay[slot], 50000.0);
    ClickTab(CTessvaleDlg::PART_FUND);
    EXPECT_EQ(Prepayments().GetItemCount(), 1);
}

TEST_F(CombinedLoan, ARefusedPartIsShownWithItsValueSelectedAndNothingChanges)
{
    EnterBothParts();
    // Term 0 is typed into the 公积金 part. It is readable, so the tab switch below goes ahead, but
    // Calculate refuses the value.
    ui::Type(Edit(IDC_TERM_MONTHS), QStringLiteral("0"));
    ClickTab(CTessvaleDlg::PART_COMMERCIAL);
    // Calculate checks both parts. It brings the refused part back onto the screen, with its tab
    // and the offending text selected.
    ui::Click(Button(IDC_CALCULATE));
    // m_boxes records the message boxes shown; exactly one must have appeared.
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("还款期至少为1个月"));
    EXPECT_EQ(Dlg().CurrentPart(), CTessvaleDlg::PART_FUND);
    EXPECT_EQ(Dlg().PartBar()->currentIndex(), CTessvaleDlg::PART_FUND);
    EXPECT_EQ(Edit(IDC_TERM_MONTHS)->selectedText(), QStringLiteral("0"));
    // No calculation has succeeded yet, so both the part's schedule and the combined page stay
    // empty.
    EXPECT_EQ(Schedule().GetItemCount(), 0);
    EXPECT_EQ(Dlg().CombinedPage()->m_list.GetItemCount(), 0);

    // An unreadable field stops a switch: the tab stays and the text as typed.
    ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("三十万"));
    // The amount cannot be read as a number, so the switch is refused outright. Unlike the term-0
    // case, Calculate is not needed for this.
    ClickTab(CTessvaleDlg::PART_COMMERCIAL);
    EXPECT_EQ(Dlg().CurrentPart(), CTessvaleDlg::PART_FUND);
    EXPECT_EQ(Dlg().PartBar()->currentIndex(), CTessvaleDlg::PART_FUND);
    EXPECT_EQ(Edit(IDC_LOAN_AMOUNT)->text(), QStringLiteral("三十万"));
}

TEST_F(CombinedLoan, CombinedRowsAreThePlannersCombinedRows)
{
    EnterBothParts();
    // Mode 0 is booked on the 公积金 tab, current after EnterBothParts. This matches the
    // PREPAY_SHORTEN_TERM booking placed in fund.bookings below.
    SubmitPrepayment(QDate(2027, 3, 1), QStringLiteral("100000"), 0);
    ui::Click(Button(IDC_CALCULATE));

    // The same inputs are fed straight to the planner. The commercial part fills the request
    // itself, the 公积金 part goes in request.fund, and method index 1 corresponds to
    // EqualInstallment.
    CPlanRequest request;
    request.loanAmount = 700000;
    request.termMonths = 360;
    request.annualRate = 4.9;
    request.method = EPlanMethod::EqualInstallment;
    request.firstPayDate = {2025, 1, 15};
    CPlanFundPart fund;
    fund.loanAmount = 300000;
    fund.termMonths = 240;
    fund.annualRate = 3.25;
    CPlanBooking prepay;
    prepay.date = {2027, 3, 1};
    prepay.amount = 100000;
    prepay.mode = PREPAY_SHORTEN_TERM;
    fund.bookings.push_back(prepay);
    request.fund = fund;
    const auto planned = ComputeCombinedPlan(request);

    const CListCtrl& page = Dlg().CombinedPage()->m_list;
    // The page must have one row per planner row before the cells are compared.
    ASSERT_EQ(page.GetItemCount(), static_cast<int>(planned->combined.rows.size()));
    for (int r = 0; r < page.GetItemCount(); ++r) {
        const CCombinedRow& row = planned->combined.rows[r];
        // Cells in column order: date, payment number, commercial payment, 公积金 payment, total
        // payment, principal, interest, remaining.
        const QStringList expected = {QString::fromStdString(row.date), QString::fromStdString(PaymentNumberText(r)),
                                      QString::fromStdString(MoneyText(row.commercialPayment)),
                                      QString::fromStdString(MoneyText(row.fundPayment)),
                                      QString::fromStdString(MoneyText(row.payment)),
                                      QString::fromStdString(MoneyText(row.principal)),
                                      QString::fromStdString(MoneyText(row.interest)),
                                      QString::fromStdString(MoneyText(row.remaining))};
        // ASSERT stops at the first differing row, so one shifted row does not flood the output.
        ASSERT_EQ(ui::Rows(page)[r], expected) << "row " << r;
    }
}

TEST_F(CombinedLoan, SummaryShowsTheCombinedFiguresThenEachPartsWithTheOtherHandling)
{
    EnterBothParts();
    // A prepayment in the 公积金 part: its figures add what the other handling would give.
    SubmitPrepayment(QDate(2027, 3, 1), QStringLiteral("100000"), 0);
    ui::Click(Button(IDC_CALCULATE));
    const QStringList lines = Dlg().m_resultSheet.m_summaryPage.FigureLines();
    const CCombinedSummary& combined = Dlg().Combined().summary;
    // At least 20 lines: the combined block plus a block for each part.
    ASSERT_GE(lines.size(), 20);
    EXPECT_EQ(lines[0], QStringLiteral("组合贷款"));
    EXPECT_EQ(lines[1], QStringLiteral("首月还款：") + QString::fromStdString(MoneyFigureText(combined.paymentFirst)));
    // The same first line as a literal, pinning the figure format: thousands separator, two
    // decimals and the unit 元.
    EXPECT_EQ(lines[1], QStringLiteral("首月还款：5,416.67 元"));  // 3715.0878 + 1701.5850
    EXPECT_TRUE(lines.contains(QStringLiteral("还款期数：360个月")));
    // Each part's section is located by its heading. The commercial heading must come after the
    // combined lines and the 公积金 heading after the commercial one.
    const qsizetype commercial = lines.indexOf(QStringLiteral("商业贷款"));
    const qsizetype fund = lines.indexOf(QStringLiteral("公积金贷款"));
    ASSERT_GT(commercial, 1);
    ASSERT_GT(fund, commercial);
    EXPECT_EQ(lines[commercial + 1], QStringLiteral("每月还款：3,715.09 元"));
    EXPECT_EQ(lines[fund + 1], QStringLiteral("每月还款：1,701.59 元"));
    // The other handling is shown for the part with a prepayment only.
    auto otherHandling = [&](qsizetype from, qsizetype to) {
        int count = 0;
        for (qsizetype i = from; i < to; ++i)
            count += lines[i].startsWith(QStringLiteral("另一种处理方式")) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(otherHandling(commercial, fund), 0);
    // The 公积金 section runs to the end of the lines and holds three other-handling lines, because
    // only that part has a prepayment.
    EXPECT_EQ(otherHandling(fund, lines.size()), 3);
}

TEST_F(CombinedLoan, BothPartsSurviveSaveAndOpen)
{
    EnterBothParts();
    ui::Click(Button(IDC_CALCULATE));
    const std::vector<QStringList> combined = ui::Rows(Dlg().CombinedPage()->m_list);
    // QTemporaryDir deletes its folder when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("组合.tessvale"));
    ASSERT_TRUE(Dlg().SaveFile(path));
    // Combined mode is switched off before opening, so the file alone has to turn it back on.
    CombinedItem()->trigger();  // off: the commercial part alone
    ASSERT_FALSE(Dlg().IsCombined());
    ASSERT_TRUE(Dlg().OpenFile(path));
    EXPECT_TRUE(Dlg().IsCombined());
    EXPECT_TRUE(CombinedItem()->isChecked());
    // After opening, the commercial part is on screen, even though 公积金 was current when the file
    // was saved.
    EXPECT_EQ(Dlg().CurrentPart(), CTessvaleDlg::PART_COMMERCIAL);
    EXPECT_EQ(Edit(IDC_LOAN_AMOUNT)->text(), QStringLiteral("700000"));
    // The combined page is rebuilt after opening and must match the rows listed before saving.
    EXPECT_EQ(ui::Rows(Dlg().CombinedPage()->m_list), combined);
}

}  // namespace
