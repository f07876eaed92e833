// 贷款 → 计息方式: the dialog's choices and 放款日, its refusal, and the bank's schedule in the
// window's lists and 汇总 after 计算.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>

#include "DateTimeCtrl.h"
#include "InterestDlg.h"
#include "Resource.h"
#include "SummaryInfo.h"
#include "UiTestSupport.h"

namespace {

/// Clicks a radio button on its indicator, where a person clicks it (its middle may lie past its text).
void ClickRadio(QRadioButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

class InterestSetting : public ui::FormTest {
protected:
    /// Chooses 计息方式 through the 贷款 menu as a person would; `fill` acts on the dialog while it
    /// is open, then 确定 (or 取消) is pressed.
    void Choose(const std::function<void(CInterestDlg&)>& fill, bool accept = true)
    {
        // Once the dialog is the modal window on screen.
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, fill, accept] {
            auto* dialog = qobject_cast<CInterestDlg*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            fill(*dialog);
            if (accept)
                ui::Click(dialog->findChild<QPushButton*>(QStringLiteral("ok")));
            if (dialog->isVisible())
                dialog->reject();
        });
        timer->start();
        auto* menu = Dlg().MenuBar()->findChild<QMenu*>(QStringLiteral("loanMenu"));
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(QStringLiteral("计息方式"))) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no 计息方式 in the 贷款 menu";
    }
    void EnterLoan()
    {
        ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("800000"));
        ui::Type(Edit(IDC_TERM_MONTHS), QStringLiteral("360"));
        ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("3.25"));
        ui::Choose(Combo(IDC_REPAY_METHOD), METHOD_EQUAL_INSTALLMENT);
        ui::Pick(Picker(IDC_FIRST_PAY_DATE), QDate(2025, 2, 15));
    }
};

// The bank's worked example: 800,000 at 3.25 % over 360 months, first payment 2025-02-15,
// 放款日 2025-01-15: 3553.87 in month 1 (31 days, 2238.89 interest), then 3481.65.
TEST_F(InterestSetting, TheBanksScheduleShowsInTheListsAndTheSummary)
{
    EnterLoan();
    Choose([](CInterestDlg& dialog) {
        EXPECT_FALSE(dialog.DisbursedPicker()->isEnabled()) << "按月计息 is the default";
        ClickRadio(dialog.DailyButton());
        EXPECT_TRUE(dialog.DisbursedPicker()->isEnabled());
        EXPECT_EQ(dialog.DisbursedPicker()->date(), QDate(2025, 1, 15)) << "one month before the first payment";
    });
    EXPECT_EQ(Dlg().Model().Plan().interest.method, EInterestMethod::Daily);
    ui::Click(Button(IDC_CALCULATE));

    const auto rows = ui::Rows(Schedule());
    ASSERT_EQ(rows.size(), 360u);
    // 还款日期, 月份, 计息天数, 还款本金, 还款利息, 月还款额, ...
    EXPECT_EQ(rows[0][2], QStringLiteral("31"));
    EXPECT_EQ(rows[0][4].trimmed(), QStringLiteral("2238.89"));
    EXPECT_EQ(rows[0][5].trimmed(), QStringLiteral("3553.87"));
    EXPECT_TRUE(rows[0].back().contains(QStringLiteral("按31天计息"))) << rows[0].back().toStdString();
    EXPECT_EQ(rows[1][5].trimmed(), QStringLiteral("3481.65"));
    EXPECT_EQ(rows[359][5].trimmed(), QStringLiteral("3482.15"));
    EXPECT_EQ(rows[359][9].trimmed(), QStringLiteral("0.00"));
    CSummaryInfo& summary = Dlg().m_resultSheet.m_summaryPage;
    EXPECT_EQ(summary.Figure(QStringLiteral("计息方式"))->text(), QStringLiteral("按日计息，放款日 2025-01-15"));
    EXPECT_TRUE(summary.Figure(QStringLiteral("与按月计息相差"))->text().startsWith(QLatin1Char('+')));

    // Back to 按月计息: the formula's plan, and no 计息天数.
    Choose([](CInterestDlg& dialog) { ClickRadio(dialog.MonthlyButton()); });
    ui::Click(Button(IDC_CALCULATE));
    EXPECT_FALSE(Dlg().m_resultSheet.m_repayPage.HasDayCounts());
}

// A 放款日 not 1 to 62 days before the first payment is refused by 确定: the dialog stays open and
// the setting does not change.
TEST_F(InterestSetting, ADisbursementDayOutOfRangeIsRefusedAndTheDialogStays)
{
    EnterLoan();
    bool stayed = false;
    Choose([&](CInterestDlg& dialog) {
        ClickRadio(dialog.DailyButton());
        ui::Pick(dialog.DisbursedPicker(), QDate(2024, 11, 1));
        ui::Click(dialog.findChild<QPushButton*>(QStringLiteral("ok")));
        stayed = dialog.isVisible();
    }, false);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("放款日须在首个还款日之前两个月内"));
    EXPECT_EQ(Dlg().Model().Plan().interest.method, EInterestMethod::Monthly);
}

}  // namespace
