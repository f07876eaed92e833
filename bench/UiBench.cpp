// Benchmarks of the main form on Qt's offscreen platform: one Calculate of a full 360-month plan
// from the click to both lists and the summary refreshed and painted, against the anchor of a
// list that formats its cells only when they are shown, and the form from construction to its
// first paint.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "CellText.h"
#include "ComboBox.h"
#include "DialogUnits.h"
#include "Resource.h"
#include "TessvaleDlg.h"

namespace {

/// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

/// The form shown, with 1,000,000 over 360 months at 4.9 % entered by the method of the argument.
std::unique_ptr<CTessvaleDlg> FormWithFullPlan(int method)
{
    auto dlg = std::make_unique<CTessvaleDlg>();
    dlg->show();
    (void)QTest::qWaitForWindowExposed(dlg.get());
    dlg->findChild<QLineEdit*>(QString::number(IDC_LOAN_AMOUNT))->setText(QStringLiteral("1000000"));
    dlg->findChild<QLineEdit*>(QString::number(IDC_TERM_MONTHS))->setText(QStringLiteral("360"));
    dlg->findChild<QLineEdit*>(QString::number(IDC_ANNUAL_RATE))->setText(QStringLiteral("4.9"));
    dlg->findChild<CComboBox*>(QString::number(IDC_REPAY_METHOD))->SetCurSel(method);
    return dlg;
}

/// The anchor: the schedule's nine columns over a calculated plan table, each cell formatted from
/// the table only when the view asks for it.
class LazyPlanModel : public QAbstractTableModel {
public:
    explicit LazyPlanModel(const CPlanTable& plan) : m_plan(plan) {}
    void Reset(int rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& = {}) const override { return m_rows; }
    int columnCount(const QModelIndex& = {}) const override { return 9; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
        if (role != Qt::DisplayRole)
            return {};
        const int k = index.row();
        const double* columns[] = {nullptr, m_plan.m_principal.data(), m_plan.m_interest.data(),
                                   m_plan.m_payment.data(), m_plan.m_paidPrincipal.data(),
                                   m_plan.m_paidInterest.data(), m_plan.m_paidTotal.data(),
                                   m_plan.m_remaining.data()};
        switch (index.column()) {
        case 0:
            return QString::fromStdString(PaymentNumberText(k));
        case 8:
            return QString::fromStdString(PrepayRemarkText(m_plan.m_prepay[k], m_plan.m_prepayModeAt[k]));
        default:
            return QString::fromStdString(MoneyText(columns[index.column()][k]));
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const titles[] = {"月份", "还款本金", "还款利息", "月还款额", "已还本金(含本月)",
                                             "已还利息(含本月)", "已还总额(含本月)", "剩余本金", "备注"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QString::fromUtf8(titles[section]);
        return {};
    }

private:
    const CPlanTable& m_plan;
    int m_rows = 0;
};

/// Resetting the anchor's 360 rows until its view has painted them, in a view of the schedule
/// list's size, font, columns and styles.
void BM_AnchorLazyListRepaint(benchmark::State& state)
{
    auto dlg = FormWithFullPlan(static_cast<int>(state.range(0)));
    QTest::mouseClick(dlg->findChild<QPushButton*>(QString::number(IDC_CALCULATE)), Qt::LeftButton);
    const CListCtrl& list = dlg->m_resultSheet.m_repayPage.m_list;
    LazyPlanModel model(dlg->Plan());
    QTableView view;
    view.setModel(&model);
    view.setFont(list.font());
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setShowGrid(true);
    view.setWordWrap(false);
    view.setSortingEnabled(false);
    view.setTabKeyNavigation(false);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(list.verticalHeader()->defaultSectionSize());
    view.horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view.horizontalHeader()->setStretchLastSection(false);
    view.horizontalHeader()->setSectionsClickable(true);
    view.horizontalHeader()->setHighlightSections(false);
    model.Reset(360);
    for (int c = 0; c < 9; ++c)
        view.setColumnWidth(c, list.columnWidth(c));
    view.resize(list.size());
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    QApplication::processEvents();
    for (auto _ : state) {
        const int before = counter.paints;
        model.Reset(360);
        while (counter.paints == before)
            QApplication::processEvents();
    }
}
BENCHMARK(BM_AnchorLazyListRepaint)->ArgName("method")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// Click on "计算" until Calculate has refilled the schedule and rate lists (360 rows each).
void BM_CalculateClick(benchmark::State& state)
{
    auto dlg = FormWithFullPlan(static_cast<int>(state.range(0)));
    auto* calculate = dlg->findChild<QPushButton*>(QString::number(IDC_CALCULATE));
    QApplication::processEvents();
    for (auto _ : state) {
        QTest::mouseClick(calculate, Qt::LeftButton);
        benchmark::DoNotOptimize(dlg->m_resultSheet.m_ratePage.m_list.GetItemCount());
    }
    if (dlg->m_resultSheet.m_repayPage.m_list.GetItemCount() != 360 ||
        dlg->m_resultSheet.m_ratePage.m_list.GetItemCount() != 360)
        state.SkipWithError("the lists do not hold the 360-month plan");
}
BENCHMARK(BM_CalculateClick)->ArgName("method")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The same, and then the events that follow until the visible list has been repainted: both lists
/// and the summary page are refreshed by then.
void BM_CalculateClickAndRepaint(benchmark::State& state)
{
    auto dlg = FormWithFullPlan(static_cast<int>(state.range(0)));
    auto* calculate = dlg->findChild<QPushButton*>(QString::number(IDC_CALCULATE));
    PaintCounter counter;
    dlg->m_resultSheet.m_repayPage.m_list.viewport()->installEventFilter(&counter);
    QApplication::processEvents();
    for (auto _ : state) {
        const int before = counter.paints;
        QTest::mouseClick(calculate, Qt::LeftButton);
        while (counter.paints == before)
            QApplication::processEvents();
    }
}
BENCHMARK(BM_CalculateClickAndRepaint)->ArgName("method")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// Construction, window initialisation and show, up to the form's first paint.
void BM_ConstructAndShowUntilFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        PaintCounter counter;
        auto dlg = std::make_unique<CTessvaleDlg>();
        dlg->installEventFilter(&counter);
        dlg->show();
        while (counter.paints == 0)
            QApplication::processEvents();
        state.PauseTiming();
        dlg.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConstructAndShowUntilFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
