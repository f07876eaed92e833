// Rates priced as LPR + 加点 or on the 公积金 table, in the window: the 利率 menu, the pricing dialog
// driven by typing (its preview, 确定, refusals), the rate tables with added values, and the pricing
// kept in a 方案 file.
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>

#include "PricingDlg.h"
#include "RateTablesDlg.h"
#include "Resource.h"
#include "SummaryInfo.h"
#include "UiTestSupport.h"

namespace {

QSettings ProgramSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tessvale"), QStringLiteral("tessvale"));
}

/// Runs `act` on the modal dialog of type T once it is shown; closes it afterwards if `act` left it
/// open, so a failed check never leaves a test waiting.
template <typename T>
void WhenShown(std::function<void(T&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

template <typename T>
T* Child(QWidget& dialog, const char* name)
{
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

/// Chooses an item of a drop-down list with the keyboard, one step at a time.
void ChooseByKeys(QComboBox* combo, int index)
{
    combo->setFocus(Qt::TabFocusReason);
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index)
        QTest::keyClick(combo, Qt::Key_Up);
}

/// The first `count` rows of a list, each cell trimmed.
std::vector<QStringList> FirstRows(const CListCtrl& list, int count)
{
    std::vector<QStringList> rows = ui::Rows(list);
    rows.resize(std::min<std::size_t>(rows.size(), static_cast<std::size_t>(count)));
    for (QStringList& row : rows)
        for (QString& cell : row)
            cell = cell.trimmed();
    return rows;
}

class Pricing : public ui::FormTest {
protected:
    void SetUp() override
    {
        ProgramSettings().remove(QStringLiteral("rateTables"));
        FormTest::SetUp();
    }
    void TearDown() override { ProgramSettings().remove(QStringLiteral("rateTables")); }

    QAction* RateAction(const QString& text)
    {
        auto* menu = Dlg().MenuBar()->findChild<QMenu*>(QStringLiteral("rateMenu"));
        EXPECT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text().startsWith(text))
                return action;
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }

    /// A 30-year 等额本息 loan of 1,000,000 first paid on the date, its rate left at 0.
    void MakeLoan(const QDate& firstPay, const char* months = "360")
    {
        ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("1000000"));
        ui::Type(Edit(IDC_TERM_MONTHS), QString::fromLatin1(months));
        ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("0"));
        ui::Choose(Combo(IDC_REPAY_METHOD), 1);
        ui::Pick(Picker(IDC_FIRST_PAY_DATE), firstPay);
    }

    /// The rate of payment `month` (1-based) in the 年利率 list.
    QString RateOfMonth(int month) { return Rates().GetItemText(month - 1, 1).trimmed(); }
    /// The summary's 利率定价 figure as a printout shows it, or empty while it is not shown.
    QString SummaryPricing()
    {
        const QLabel* value = Dlg().m_resultSheet.m_summaryPage.Figure(QStringLiteral("利率定价"));
        return value ? QStringLiteral("利率定价：") + value->text() : QString();
    }
};

// The loan first paid on 2021-07-15 at LPR − 30BP, 加点 changed to −60 from 2023-09-25. Worked by hand
// from the built-in LPR table: the start is 2021-06-15 (LPR 4.65 since 2020-04-20); on each 1 January
// the LPR in force before it is 4.65 (2022), 4.30 (2023, since 2022-08-22), 4.20 (2024), 3.60
// (2025), 3.50 (2026 on); the change of 加点 keeps the 4.30 fixed on 2023-01-01. Slots count from
// the first payment: 2022-01-01 falls before the 15th of January, so payment 7 is the first at the
// new rate; 2023-09-25 is after the 15th of September, so payment 28.
TEST_F(Pricing, LprDialogPreviewsBooksAndTheRateListShowsThePricedMonths)
{
    MakeLoan(QDate(2021, 7, 15));
    int previewRowsWithoutChange = 0;
    WhenShown<CPricingDlg>([&](CPricingDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("按LPR定价"));
        EXPECT_TRUE(Child<QLabel>(dialog, "knownLimit")->text().contains(QStringLiteral("按天分段计息")));
        EXPECT_EQ(Child<QComboBox>(dialog, "repricingMonth")->currentText(), QStringLiteral("1月"));
        EXPECT_EQ(Child<QComboBox>(dialog, "repricingDay")->currentText(), QStringLiteral("1日"));
        EXPECT_TRUE(Child<QCheckBox>(dialog, "priceBaseRate")->isChecked()) << "a form without a rate asks for it";
        auto* preview = Child<CListCtrl>(dialog, "previewList");
        ui::Type(Child<QLineEdit>(dialog, "spreadEdit"), QStringLiteral("-30"));
        // Repricing on every 1 January from 2022 to 2051 (the last payment is 2051-06-15).
        previewRowsWithoutChange = preview->GetItemCount();
        EXPECT_EQ(FirstRows(*preview, 3),
                  (std::vector<QStringList>{{"2021-06-15", "首期", "1", "4.65", "-30", "4.35"},
                                            {"2022-01-01", "重定价", "7", "4.65", "-30", "4.35"},
                                            {"2023-01-01", "重定价", "19", "4.30", "-30", "4.00"}}));

        ui::Pick(Child<CDateTimeCtrl>(dialog, "changeDate"), QDate(2023, 9, 25));
        ui::Type(Child<QLineEdit>(dialog, "changeSpread"), QStringLiteral("-60"));
        ui::Click(Child<QPushButton>(dialog, "addSpreadChange"));
        EXPECT_EQ(Child<CListCtrl>(dialog, "spreadChangeList")->GetItemCount(), 1);
        EXPECT_EQ(preview->GetItemCount(), previewRowsWithoutChange + 1);
        EXPECT_EQ(FirstRows(*preview, 7),
                  (std::vector<QStringList>{{"2021-06-15", "首期", "1", "4.65", "-30", "4.35"},
                                            {"2022-01-01", "重定价", "7", "4.65", "-30", "4.35"},
                                            {"2023-01-01", "重定价", "19", "4.30", "-30", "4.00"},
                                            {"2023-09-25", "加点调整", "28", "4.30", "-60", "3.70"},
                                            {"2024-01-01", "重定价", "31", "4.20", "-60", "3.60"},
                                            {"2025-01-01", "重定价", "43", "3.60", "-60", "3.00"},
                                            {"2026-01-01", "重定价", "55", "3.50", "-60", "2.90"}}));
        ui::Click(Child<QPushButton>(dialog, "okButton"));
        EXPECT_FALSE(dialog.isVisible());
    });
    RateAction(QStringLiteral("按LPR定价"))->trigger();
    EXPECT_EQ(previewRowsWithoutChange, 31);
    EXPECT_EQ(m_boxes.Count(), 0);

    EXPECT_EQ(Edit(IDC_ANNUAL_RATE)->text(), QStringLiteral("4.35")) << "the base rate is priced";
    EXPECT_TRUE(Dlg().Document().BookingsChanged());
    EXPECT_TRUE(Dlg().windowTitle().endsWith('*'));
    EXPECT_EQ(Dlg().Pricing().kind, EPricingKind::Lpr);
    EXPECT_EQ(Dlg().Pricing().spreadBp, -30);

    ui::Click(Button(IDC_CALCULATE));
    ASSERT_EQ(Rates().GetItemCount(), 360);
    const std::pair<int, const char*> expected[] = {
        {1, "4.35"},  {6, "4.35"},  {7, "4.35"},  {18, "4.35"}, {19, "4.00"}, {27, "4.00"}, {28, "3.70"},
        {30, "3.70"}, {31, "3.60"}, {42, "3.60"}, {43, "3.00"}, {54, "3.00"}, {55, "2.90"}, {360, "2.90"},
    };
    for (const auto& [month, rate] : expected)
        EXPECT_EQ(RateOfMonth(month), QString::fromLatin1(rate)) << "month " << month;
    EXPECT_EQ(SummaryPricing(), QStringLiteral("利率定价：LPR 3.50% + 加点 −60BP，每年1月1日重定价"));
    EXPECT_TRUE(Dlg().m_resultSheet.m_summaryPage.FigureLines().contains(SummaryPricing()));

    // 清空 forgets the priced changes like every booking, and the pricing with them.
    ui::Click(Button(IDC_CLEAR));
    EXPECT_EQ(Dlg().Pricing().kind, EPricingKind::None);
    ui::Click(Button(IDC_CALCULATE));
    EXPECT_EQ(RateOfMonth(360), QStringLiteral("4.35"));
    EXPECT_TRUE(SummaryPricing().isEmpty());
}

// The 公积金 variant: its rule is fixed (spread 0, 1 January, every year) and shown disabled; the
// table is chosen by the term. Hand-worked from the built-in 公积金 tables for a loan first paid on
// 2021-07-15: above 5 years 3.25 (since 2015-08-26), 3.10 from 2023 (2022-10-01), 2.85 from 2025
// (2024-05-18), 2.60 from 2026 (2025-05-08); up to 5 years 2.75, 2.60, 2.35, 2.10.
TEST_F(Pricing, FundDialogPricesOnTheTableOfTheTerm)
{
    struct Case {
        const char* months;
        const char* table;
        std::vector<QStringList> rows;
    };
    const Case cases[] = {
        {"360", "公积金贷款利率（5年以上）",
         {{"2021-06-15", "首期", "1", "3.25", "0", "3.25"},
          {"2022-01-01", "重定价", "7", "3.25", "0", "3.25"},
          {"2023-01-01", "重定价", "19", "3.10", "0", "3.10"},
          {"2024-01-01", "重定价", "31", "3.10", "0", "3.10"},
          {"2025-01-01", "重定价", "43", "2.85", "0", "2.85"},
          {"2026-01-01", "重定价", "55", "2.60", "0", "2.60"}}},
        {"60", "公积金贷款利率（5年及以下）",
         {{"2021-06-15", "首期", "1", "2.75", "0", "2.75"},
          {"2022-01-01", "重定价", "7", "2.75", "0", "2.75"},
          {"2023-01-01", "重定价", "19", "2.60", "0", "2.60"},
          {"2024-01-01", "重定价", "31", "2.60", "0", "2.60"},
          {"2025-01-01", "重定价", "43", "2.35", "0", "2.35"},
          {"2026-01-01", "重定价", "55", "2.10", "0", "2.10"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.months);
        ui::Click(Button(IDC_CLEAR));
        MakeLoan(QDate(2021, 7, 15), c.months);
        WhenShown<CPricingDlg>([&](CPricingDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("按公积金利率表定价"));
            EXPECT_EQ(Child<QLabel>(dialog, "pricingTable")->text(), QString::fromUtf8(c.table));
            for (const char* name : {"spreadEdit", "repricingMonth", "repricingDay", "repricingCycle"})
                EXPECT_FALSE(Child<QWidget>(dialog, name)->isEnabled()) << name;
            EXPECT_EQ(Child<QLineEdit>(dialog, "spreadEdit")->text(), QStringLiteral("0"));
            EXPECT_EQ(Child<QComboBox>(dialog, "repricingCycle")->currentText(), QStringLiteral("每年"));
            EXPECT_EQ(FirstRows(*Child<CListCtrl>(dialog, "previewList"), 6), c.rows);
            ui::Click(Child<QPushButton>(dialog, "okButton"));
        });
        RateAction(QStringLiteral("按公积金利率表定价"))->trigger();
        EXPECT_EQ(Edit(IDC_ANNUAL_RATE)->text(), c.rows[0][5]);
        ui::Click(Button(IDC_CALCULATE));
        EXPECT_EQ(RateOfMonth(18), c.rows[1][5]);
        EXPECT_EQ(RateOfMonth(19), c.rows[2][5]);
        EXPECT_EQ(RateOfMonth(55), c.rows[5][5]);
        EXPECT_EQ(SummaryPricing(), QStringLiteral("利率定价：公积金利率表，每年1月1日调整"));
        EXPECT_EQ(Dlg().Pricing().kind, EPricingKind::Fund);
    }
}

// Whatever the dialog refuses is said in a message, and nothing is booked: the plan keeps its bits,
// the form its rate, the document its state.
TEST_F(Pricing, RefusalsBookNothing)
{
    struct Case {
        const char* name;
        QDate firstPay;
        const char* action;
        std::function<void(CPricingDlg&)> fill;
        const char* message;
    };
    auto spread = [](const char* text) {
        return [text](CPricingDlg& dialog) { ui::Type(Child<QLineEdit>(dialog, "spreadEdit"), QString::fromUtf8(text)); };
    };
    const Case cases[] = {
        {"a priced rate below 0", QDate(2025, 7, 15), "按LPR定价", spread("-400"), "贷款利率不能为负数"},
        {"no LPR before the start (2019-07-15)", QDate(2019, 8, 15), "按LPR定价", spread("0"), "该日期之前没有LPR"},
        {"no 公积金 rate before the start (2015-07-01)", QDate(2015, 8, 1), "按公积金利率表定价",
         [](CPricingDlg&) {}, "该日期之前没有公积金利率"},
        {"a spread with decimals", QDate(2025, 7, 15), "按LPR定价", spread("-30.5"), "加点请输入整数（基点），如 -30"},
        {"a spread that is no number", QDate(2025, 7, 15), "按LPR定价", spread("三十"), "加点请输入整数（基点），如 -30"},
        // A rule that a saved 方案 could not be opened with.
        {"a spread above 10000 BP", QDate(2025, 7, 15), "按LPR定价", spread("20000"), "加点必须在-10000到10000基点之间"},
        {"a spread below -10000 BP", QDate(2025, 7, 15), "按LPR定价", spread("-10001"), "加点必须在-10000到10000基点之间"},
        {"a repricing day that does not exist", QDate(2025, 7, 15), "按LPR定价",
         [](CPricingDlg& dialog) {
             ChooseByKeys(Child<QComboBox>(dialog, "repricingMonth"), 1);
             ChooseByKeys(Child<QComboBox>(dialog, "repricingDay"), 29);
         },
         "重定价日不存在：2月没有30日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dlg = std::make_unique<CTessvaleDlg>();
        m_dlg->show();
        MakeLoan(c.firstPay);
        ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("4.9"));
        ui::Click(Button(IDC_CALCULATE));
        const CPlanTable before = Dlg().Plan();
        const int boxes = m_boxes.Count();
        bool stayedOpen = false;
        WhenShown<CPricingDlg>([&](CPricingDlg& dialog) {
            Child<QCheckBox>(dialog, "priceBaseRate")->setChecked(true);
            c.fill(dialog);
            ui::Click(Child<QPushButton>(dialog, "okButton"));
            stayedOpen = dialog.isVisible();
            ui::Click(Child<QPushButton>(dialog, "cancelButton"));
        });
        RateAction(QString::fromUtf8(c.action))->trigger();
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(m_boxes.Count(), boxes + 1);
        EXPECT_EQ(m_boxes.Last().text, QString::fromUtf8(c.message));
        EXPECT_TRUE(ui::SamePlan(Dlg().Plan(), before));
        EXPECT_EQ(Edit(IDC_ANNUAL_RATE)->text(), QStringLiteral("4.9"));
        EXPECT_FALSE(Dlg().Document().BookingsChanged());
        EXPECT_EQ(Dlg().Pricing().kind, EPricingKind::None);
    }
}

// A change of 加点 beyond ±10000 BP is refused when it is added, with the check's message and the
// focus on its spread; one at the limit is added.
TEST_F(Pricing, ChangeOfSpreadBeyondTheLimitIsNotAdded)
{
    MakeLoan(QDate(2021, 7, 15));
    int listedAfterRefusal = -1;
    int listedAtTheLimit = -1;
    bool focused = false;
    QString status;
    WhenShown<CPricingDlg>([&](CPricingDlg& dialog) {
        ui::Type(Child<QLineEdit>(dialog, "spreadEdit"), QStringLiteral("-30"));
        auto* changeSpread = Child<QLineEdit>(dialog, "changeSpread");
        ui::Pick(Child<CDateTimeCtrl>(dialog, "changeDate"), QDate(2023, 9, 25));
        ui::Type(changeSpread, QStringLiteral("20000"));
        ui::Click(Child<QPushButton>(dialog, "addSpreadChange"));
        listedAfterRefusal = Child<CListCtrl>(dialog, "spreadChangeList")->GetItemCount();
        focused = dialog.focusWidget() == changeSpread && changeSpread->selectedText() == QStringLiteral("20000");
        ui::Type(changeSpread, QStringLiteral("10000"));
        ui::Click(Child<QPushButton>(dialog, "addSpreadChange"));
        listedAtTheLimit = Child<CListCtrl>(dialog, "spreadChangeList")->GetItemCount();
        status = Child<QLabel>(dialog, "previewStatus")->text();
        ui::Click(Child<QPushButton>(dialog, "cancelButton"));
    });
    RateAction(QStringLiteral("按LPR定价"))->trigger();
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("加点必须在-10000到10000基点之间"));
    EXPECT_EQ(listedAfterRefusal, 0);
    EXPECT_TRUE(focused);
    EXPECT_EQ(listedAtTheLimit, 1);
    EXPECT_TRUE(status.startsWith(QStringLiteral("确定后记入"))) << status.toStdString();
    EXPECT_EQ(Dlg().Pricing().kind, EPricingKind::None) << "cancelled";
}

// A value added in the tables dialog is listed as added, kept in the settings and used by the
// preview: an LPR of 3.30 published 2026-06-20 prices 2027-01-01 at 3.30 − 0.30 = 3.00 where the
// built-in table alone holds 3.50 − 0.30 = 3.20.
TEST_F(Pricing, AddedTableValueIsKeptAndPriced)
{
    MakeLoan(QDate(2025, 7, 15));
    auto previewRowOf2027 = [&]() {
        QStringList row;
        WhenShown<CPricingDlg>([&](CPricingDlg& dialog) {
            ui::Type(Child<QLineEdit>(dialog, "spreadEdit"), QStringLiteral("-30"));
            row = FirstRows(*Child<CListCtrl>(dialog, "previewList"), 3).back();
        });
        RateAction(QStringLiteral("按LPR定价"))->trigger();
        return row;
    };
    EXPECT_EQ(previewRowOf2027(), (QStringList{"2027-01-01", "重定价", "19", "3.50", "-30", "3.20"}));

    WhenShown<CRateTablesDlg>([&](CRateTablesDlg& dialog) {
        EXPECT_TRUE(Child<QLabel>(dialog, "tablesChecked")->text().contains(QStringLiteral("2026-12-15")));
        auto* list = Child<CListCtrl>(dialog, "tableList");
        const int builtIn = list->GetItemCount();
        EXPECT_EQ(FirstRows(*list, 1).front(), (QStringList{"2019-08-20", "4.85", "内置"}));
        ui::Pick(Child<CDateTimeCtrl>(dialog, "addedDate"), QDate(2026, 6, 20));
        ui::Type(Child<QLineEdit>(dialog, "addedRate"), QStringLiteral("3.305"));
        ui::Click(Child<QPushButton>(dialog, "addButton"));
        EXPECT_EQ(m_boxes.Last().text, QStringLiteral("利率最多两位小数"));
        EXPECT_EQ(list->GetItemCount(), builtIn);
        ui::Type(Child<QLineEdit>(dialog, "addedRate"), QStringLiteral("3.3"));
        ui::Click(Child<QPushButton>(dialog, "addButton"));
        ASSERT_EQ(list->GetItemCount(), builtIn + 1);
        EXPECT_EQ(FirstRows(*list, builtIn + 1).back(), (QStringList{"2026-06-20", "3.30", "添加"}));
        ui::Click(Child<QPushButton>(dialog, "closeButton"));
    });
    RateAction(QStringLiteral("LPR与公积金利率表"))->trigger();
    EXPECT_EQ(ProgramSettings().value(QStringLiteral("rateTables/lpr")).toStringList(),
              QStringList{QStringLiteral("2026-06-20=330")});

    EXPECT_EQ(previewRowOf2027(), (QStringList{"2027-01-01", "重定价", "19", "3.30", "-30", "3.00"}));
}

// The pricing rule goes into the 方案 and comes back on opening; 新建 forgets it.
TEST_F(Pricing, PricingSurvivesSaveAndOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MakeLoan(QDate(2021, 7, 15));
    WhenShown<CPricingDlg>([&](CPricingDlg& dialog) {
        ui::Type(Child<QLineEdit>(dialog, "spreadEdit"), QStringLiteral("-45"));
        ChooseByKeys(Child<QComboBox>(dialog, "repricingMonth"), 6);  // 7月
        ChooseByKeys(Child<QComboBox>(dialog, "repricingDay"), 14);   // 15日
        ChooseByKeys(Child<QComboBox>(dialog, "repricingCycle"), 1);  // 每半年
        ui::Pick(Child<CDateTimeCtrl>(dialog, "changeDate"), QDate(2024, 10, 25));
        ui::Type(Child<QLineEdit>(dialog, "changeSpread"), QStringLiteral("-70"));
        ui::Click(Child<QPushButton>(dialog, "addSpreadChange"));
        ui::Click(Child<QPushButton>(dialog, "okButton"));
    });
    RateAction(QStringLiteral("按LPR定价"))->trigger();
    ui::Click(Button(IDC_CALCULATE));
    const QString pricing = SummaryPricing();
    EXPECT_TRUE(pricing.contains(QStringLiteral("每半年（1月15日、7月15日）重定价"))) << pricing.toStdString();
    const std::vector<QStringList> rates = ui::Rows(Rates());

    const QString path = dir.filePath(QStringLiteral("定价.tessvale"));
    ASSERT_TRUE(Dlg().SaveFile(path));
    Dlg().findChild<QMenu*>(QStringLiteral("fileMenu"))->actions().front()->trigger();  // 新建
    EXPECT_EQ(Dlg().Pricing().kind, EPricingKind::None);
    EXPECT_TRUE(SummaryPricing().isEmpty());

    ASSERT_TRUE(Dlg().OpenFile(path));
    const CPricingRule& rule = Dlg().Pricing();
    EXPECT_EQ(rule.kind, EPricingKind::Lpr);
    EXPECT_EQ(rule.spreadBp, -45);
    EXPECT_EQ(rule.repricingMonth, 7);
    EXPECT_EQ(rule.repricingDay, 15);
    EXPECT_EQ(rule.repricingCycleMonths, 6);
    ASSERT_EQ(rule.spreadChanges.size(), 1u);
    EXPECT_EQ(rule.spreadChanges[0].spreadBp, -70);
    EXPECT_TRUE(rule.priceBaseRate);
    EXPECT_EQ(ui::Rows(Rates()), rates);
    EXPECT_EQ(SummaryPricing(), pricing);

    // The dialog opens on the rule the file brought.
    WhenShown<CPricingDlg>([&](CPricingDlg& dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "spreadEdit")->text(), QStringLiteral("-45"));
        EXPECT_EQ(Child<QComboBox>(dialog, "repricingCycle")->currentText(), QStringLiteral("每半年"));
        EXPECT_EQ(Child<CListCtrl>(dialog, "spreadChangeList")->GetItemCount(), 1);
    });
    RateAction(QStringLiteral("按LPR定价"))->trigger();
}

}  // namespace
