// Benchmarks of the main form on Qt's offscreen platform: one Calculate of a full 360-month plan
// from the click to both lists refreshed, and the form from construction to its first paint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "ComboBox.h"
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

/// The same, and then the events that follow until the visible list has been repainted.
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
BENCHMARK(BM_CalculateClickAndRepaint)->ArgName("method")->Arg(1)->Unit(benchmark::kMillisecond);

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
