// Benchmarks of the main form on Qt's offscreen platform (or the platform QT_QPA_PLATFORM names):
// one Calculate of a full 360-month plan from the click to both lists and the summary refreshed
// and painted, against the anchor of a list that formats its cells only when they are shown; a
// 方案 with 360 bookings opened beside a Calculate of the same plan, and saved; a 组合贷款's
// Calculate beside the single loan's; and the form from construction to its first paint, and a
// fresh process up to its first paint with its peak resident memory, each beside a minimal dialog
// of the same size.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BookedScenario.h"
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

/// Processes events until the counter has counted a paint more than `before`; false when none
/// came within 10 s (a window that is never painted would otherwise hang the benchmark).
bool WaitForPaint(const PaintCounter& counter, int before)
{
    QElapsedTimer waited;
    waited.start();
    while (counter.paints == before) {
        if (waited.hasExpired(10000))
            return false;
        QApplication::processEvents();
    }
    return true;
}

/// Closes every modal window that opens while it lives and keeps the text of the last: a command
/// that shows a message box puts the benchmark in error instead of waiting for an answer.
class BoxGuard {
public:
    BoxGuard()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal)
                return;
            auto* box = qobject_cast<QMessageBox*>(modal);
            m_shown = box ? box->text() : modal->windowTitle();
            modal->done(0);
        });
        m_timer.start();
    }
    QString Shown() const { return m_shown; }

private:
    QTimer m_timer;
    QString m_shown;
};

/// A 方案 written by the engine into a folder of its own, removed with it.
class PlanFile {
public:
    explicit PlanFile(const CScenario& scenario) : m_path(m_dir.filePath(QStringLiteral("bench.tessvale")))
    {
        const std::string text = WriteScenario(scenario);
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.data(), static_cast<qint64>(text.size()));
    }
    QString Path() const { return m_path; }
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

/// The form shown with the 方案 opened; null, with the benchmark in error, when opening failed or
/// showed a message box (a plan of valid bookings shows none).
std::unique_ptr<CTessvaleDlg> FormWithPlanFile(benchmark::State& state, const QString& path)
{
    auto dlg = std::make_unique<CTessvaleDlg>();
    dlg->show();
    (void)QTest::qWaitForWindowExposed(dlg.get());
    BoxGuard guard;
    const bool opened = dlg->OpenFile(path);
    QApplication::processEvents();
    if (!opened || !guard.Shown().isEmpty()) {
        state.SkipWithError(("opening the plan showed: " + guard.Shown().toStdString()).c_str());
        return nullptr;
    }
    return dlg;
}

/// The minimal dialog the form's start-up is measured against: the form's caption and one button,
/// at the form's size.
std::unique_ptr<QDialog> MinimalDialog(const QSize& size)
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setWindowTitle(QStringLiteral("房屋贷款还款计算器"));
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QPushButton(QStringLiteral("确定")));
    dialog->resize(size);
    return dialog;
}

/// Shows the window until its first paint; false after 10 s.
bool ShowUntilFirstPaint(QWidget& window)
{
    PaintCounter counter;
    window.installEventFilter(&counter);
    window.show();
    const bool painted = WaitForPaint(counter, 0);
    window.removeEventFilter(&counter);
    return painted;
}

/// Opening the 方案 with 360 bookings through the window (CTessvaleDlg::OpenFile: the file read
/// and checked, the form and the bookings filled, the prepayment and rate lists refilled,
/// Calculate, the recent files stored in the settings) until the schedule list has been
/// repainted; beside it in each iteration, a click on "计算" for the same plan measured the same
/// way. The time is the opening's; "ratio" is opening / Calculate.
void BM_OpenPlanFileAgainstCalculate(benchmark::State& state)
{
    const PlanFile file(bench::ScenarioWith360Bookings(static_cast<int>(state.range(0))));
    const auto dlg = FormWithPlanFile(state, file.Path());
    if (!dlg)
        return;
    if (dlg->m_resultSheet.m_repayPage.m_list.GetItemCount() == 0 ||
        dlg->m_resultSheet.m_prepayPage.m_list.GetItemCount() != 300) {
        state.SkipWithError("the opened plan does not show its schedule and 300 prepayments");
        return;
    }
    auto* calculate = dlg->findChild<QPushButton*>(QString::number(IDC_CALCULATE));
    PaintCounter counter;
    dlg->m_resultSheet.m_repayPage.m_list.viewport()->installEventFilter(&counter);
    QApplication::processEvents();
    bench::CPairTimer timer;
    bool painted = true;
    for (auto _ : state) {
        const bench::CTimes open = bench::CPairTimer::Measure([&] {
            const int before = counter.paints;
            painted = dlg->OpenFile(file.Path()) && WaitForPaint(counter, before) && painted;
        });
        const bench::CTimes click = bench::CPairTimer::Measure([&] {
            const int before = counter.paints;
            QTest::mouseClick(calculate, Qt::LeftButton);
            painted = WaitForPaint(counter, before) && painted;
        });
        timer.Add(state, open, click);
    }
    if (!painted)
        state.SkipWithError("the schedule list was not repainted");
    timer.Report(state, "open", "calculate", "ms", 1e3);
}
BENCHMARK(BM_OpenPlanFileAgainstCalculate)
    ->ArgName("method")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// Saving that plan through the window (CTessvaleDlg::SaveFile: the form read, the plan written
/// through a temporary file renamed into place, the recent files and the caption updated).
void BM_SavePlanFile(benchmark::State& state)
{
    const PlanFile file(bench::ScenarioWith360Bookings(static_cast<int>(state.range(0))));
    const auto dlg = FormWithPlanFile(state, file.Path());
    if (!dlg)
        return;
    const QString saved = file.PathOf(QStringLiteral("saved.tessvale"));
    {
        BoxGuard guard;
        if (!dlg->SaveFile(saved) || !guard.Shown().isEmpty()) {
            state.SkipWithError(("saving showed: " + guard.Shown().toStdString()).c_str());
            return;
        }
    }
    bool savedEvery = true;
    for (auto _ : state)
        savedEvery = dlg->SaveFile(saved) && savedEvery;
    if (!savedEvery)
        state.SkipWithError("a save failed");
    state.counters["bytes"] = static_cast<double>(QFileInfo(saved).size());
}
BENCHMARK(BM_SavePlanFile)->ArgName("method")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// Counts the paint events of each page of a results sheet, of the page or anything on it (widgets
/// a page creates when it is first shown included).
class PagePaints : public QObject {
public:
    explicit PagePaints(const QTabWidget& sheet) : m_sheet(sheet) { qApp->installEventFilter(this); }
    ~PagePaints() override { qApp->removeEventFilter(this); }
    int Of(int page) const { return page < static_cast<int>(m_paints.size()) ? m_paints[page] : 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            for (auto* widget = static_cast<QWidget*>(watched); widget; widget = widget->parentWidget()) {
                const int page = m_sheet.indexOf(widget);
                if (page >= 0) {
                    if (page >= static_cast<int>(m_paints.size()))
                        m_paints.resize(page + 1);
                    ++m_paints[page];
                    break;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QTabWidget& m_sheet;
    std::vector<int> m_paints;
};

/// Processes events until the page has been painted more often than `before`; false after 10 s.
bool WaitForPagePaint(const PagePaints& paints, int page, int before)
{
    QElapsedTimer waited;
    waited.start();
    while (paints.Of(page) == before) {
        if (waited.hasExpired(10000))
            return false;
        QApplication::processEvents();
    }
    return true;
}

/// A click on "计算" until the page on screen has been repainted and, with `everyPage`, then every
/// other page of the sheet shown in turn until it has been painted. The first page is put back
/// on screen afterwards, outside the time. False when a page was not painted.
bool ClickUntilPainted(CTessvaleDlg& dlg, const PagePaints& paints, bool everyPage, bench::CTimes& times)
{
    QTabWidget& sheet = dlg.m_resultSheet;
    auto* calculate = dlg.findChild<QPushButton*>(QString::number(IDC_CALCULATE));
    bool painted = true;
    times = bench::CPairTimer::Measure([&] {
        int before = paints.Of(sheet.currentIndex());
        QTest::mouseClick(calculate, Qt::LeftButton);
        painted = WaitForPagePaint(paints, sheet.currentIndex(), before);
        for (int page = 1; painted && everyPage && page < sheet.count(); ++page) {
            before = paints.Of(page);
            sheet.setCurrentIndex(page);
            painted = WaitForPagePaint(paints, page, before);
        }
    });
    if (painted && sheet.currentIndex() != 0) {
        const int before = paints.Of(0);
        sheet.setCurrentIndex(0);
        painted = WaitForPagePaint(paints, 0, before);
    }
    return painted;
}

/// Calculate of a 组合贷款 (two 360-month parts with prepayments, opened from a 方案) from the click
/// until the page on screen, or with every_page each page of the sheet, has been painted; beside
/// it in each iteration the single loan (the commercial part alone) measured the same way in a
/// second form. Each form is on screen only for its own measurement. The time is the 组合贷款's;
/// "ratio" is 组合贷款 / single loan.
void BM_CombinedCalculateAgainstSingle(benchmark::State& state)
{
    const int method = static_cast<int>(state.range(0));
    const bool everyPage = state.range(1) != 0;
    const PlanFile singleFile(bench::CombinedScenario(method, false));
    const PlanFile combinedFile(bench::CombinedScenario(method, true));
    const auto single = FormWithPlanFile(state, singleFile.Path());
    if (!single)
        return;
    const auto combined = FormWithPlanFile(state, combinedFile.Path());
    if (!combined)
        return;
    // One form on screen at a time, at the same place: neither covers or clips the other.
    single->hide();
    combined->hide();
    QApplication::processEvents();
    if (single->IsCombined() || !combined->IsCombined() || combined->Combined().rows.size() != 360 ||
        combined->m_resultSheet.count() != single->m_resultSheet.count() + 1) {
        state.SkipWithError("the forms do not hold a single loan and a 组合贷款 of 360 months");
        return;
    }
    const PagePaints singlePaints(single->m_resultSheet);
    const PagePaints combinedPaints(combined->m_resultSheet);
    bench::CPairTimer timer;
    bool painted = true;
    for (auto _ : state) {
        bench::CTimes both;
        bench::CTimes one;
        painted = ShowUntilFirstPaint(*combined) && ClickUntilPainted(*combined, combinedPaints, everyPage, both) &&
                  painted;
        combined->hide();
        painted = ShowUntilFirstPaint(*single) && ClickUntilPainted(*single, singlePaints, everyPage, one) && painted;
        single->hide();
        timer.Add(state, both, one);
    }
    if (!painted)
        state.SkipWithError("a page was not repainted");
    timer.Report(state, "combined", "single", "ms", 1e3);
    state.counters["pages"] = combined->m_resultSheet.count();
}
BENCHMARK(BM_CombinedCalculateAgainstSingle)
    ->ArgNames({"method", "every_page"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// Construction, window initialisation and show, up to the form's first paint; beside it in each
/// iteration, a minimal dialog of the same size in the same process measured the same way. The
/// time is the form's; "ratio" is form / minimal dialog. Both are torn down outside the time.
void BM_ConstructAndShowUntilFirstPaint(benchmark::State& state)
{
    QSize size;
    {
        CTessvaleDlg probe;
        probe.show();
        (void)QTest::qWaitForWindowExposed(&probe);
        size = probe.size();
    }
    QApplication::processEvents();
    bench::CPairTimer timer;
    bool painted = true;
    for (auto _ : state) {
        std::unique_ptr<CTessvaleDlg> dlg;
        std::unique_ptr<QDialog> minimal;
        const bench::CTimes form = bench::CPairTimer::Measure([&] {
            dlg = std::make_unique<CTessvaleDlg>();
            painted = ShowUntilFirstPaint(*dlg) && painted;
        });
        const bench::CTimes reference = bench::CPairTimer::Measure([&] {
            minimal = MinimalDialog(size);
            painted = ShowUntilFirstPaint(*minimal) && painted;
        });
        timer.Add(state, form, reference);
        dlg.reset();
        minimal.reset();
        QApplication::processEvents();
    }
    if (!painted)
        state.SkipWithError("a window was not painted");
    timer.Report(state, "tessvale", "minimal", "ms", 1e3);
}
BENCHMARK(BM_ConstructAndShowUntilFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Start-up of a fresh process: this program started again in a helper mode that builds one window,
// shows it, reports its first paint on a pipe and exits. Each run is a process of its own, so the
// form and the minimal dialog share no heap, and the kernel gives each one's peak resident memory.

constexpr const char* kStartChildOption = "--start-child=";
constexpr const char* kPaintFdOption = "--paint-fd=";

/// The helper mode: "tessvale", or "minimal:WxH". Writes "W H\n" (the window's size) to the pipe
/// at the first paint. Returns the exit status.
int RunStartChild(int argc, char** argv, const std::string& mode, int paintFd)
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (mode == "tessvale") {
        window = std::make_unique<CTessvaleDlg>();
    } else {
        int width = 0;
        int height = 0;
        if (std::sscanf(mode.c_str(), "minimal:%dx%d", &width, &height) != 2)
            return 2;
        window = MinimalDialog(QSize(width, height));
    }
    if (!ShowUntilFirstPaint(*window))
        return 3;
    const std::string size = std::to_string(window->width()) + " " + std::to_string(window->height()) + "\n";
    if (write(paintFd, size.data(), size.size()) != static_cast<ssize_t>(size.size()))
        return 4;
    close(paintFd);
    return 0;
}

struct CStartRun {
    bool ok = false;
    double seconds = 0.0;  ///< from fork to the first paint reported
    double peakMiB = 0.0;  ///< the child's peak resident memory
    int width = 0;
    int height = 0;
};

/// Starts this program in the helper mode and waits for it to exit.
CStartRun RunStart(const std::string& mode)
{
    CStartRun run;
    int fds[2];
    if (pipe(fds) != 0)
        return run;
    const std::string modeArg = std::string(kStartChildOption) + mode;
    const std::string fdArg = std::string(kPaintFdOption) + std::to_string(fds[1]);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        execl("/proc/self/exe", "UiBench", modeArg.c_str(), fdArg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return run;
    }
    std::string reported;
    char buffer[64];
    for (ssize_t n; reported.find('\n') == std::string::npos && (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        reported.append(buffer, static_cast<std::size_t>(n));
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
             std::sscanf(reported.c_str(), "%d %d", &run.width, &run.height) == 2;
    return run;
}

/// A fresh process up to the form's first paint, and its peak resident memory; beside it in each
/// iteration, a fresh process up to the first paint of a minimal dialog of the form's size. The time
/// is the form's; "ratio" and "rss_ratio" are form / minimal dialog (medians).
void BM_StartUntilFirstPaint(benchmark::State& state)
{
    std::vector<double> formSeconds, minimalSeconds, formMiB, minimalMiB;
    bool ok = true;
    for (auto _ : state) {
        const CStartRun form = RunStart("tessvale");
        const CStartRun minimal =
            RunStart("minimal:" + std::to_string(form.width) + "x" + std::to_string(form.height));
        ok = ok && form.ok && minimal.ok && minimal.width == form.width && minimal.height == form.height;
        state.SetIterationTime(form.seconds);
        formSeconds.push_back(form.seconds);
        minimalSeconds.push_back(minimal.seconds);
        formMiB.push_back(form.peakMiB);
        minimalMiB.push_back(minimal.peakMiB);
    }
    if (!ok) {
        state.SkipWithError("a start did not report its first paint at the form's size");
        return;
    }
    using bench::Median;
    state.counters["tessvale_ms"] = Median(formSeconds) * 1e3;
    state.counters["minimal_ms"] = Median(minimalSeconds) * 1e3;
    state.counters["ratio"] = Median(formSeconds) / Median(minimalSeconds);
    state.counters["tessvale_peak_MiB"] = Median(formMiB);
    state.counters["minimal_peak_MiB"] = Median(minimalMiB);
    state.counters["rss_ratio"] = Median(formMiB) / Median(minimalMiB);
}
BENCHMARK(BM_StartUntilFirstPaint)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The helper mode's options, when this run is one: the mode and the pipe's descriptor.
bool StartChildOptions(int argc, char** argv, std::string& mode, int& paintFd)
{
    const std::size_t modeLength = std::strlen(kStartChildOption);
    const std::size_t fdLength = std::strlen(kPaintFdOption);
    bool isChild = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kStartChildOption, modeLength) == 0) {
            mode = argv[i] + modeLength;
            isChild = true;
        } else if (std::strncmp(argv[i], kPaintFdOption, fdLength) == 0) {
            paintFd = std::atoi(argv[i] + fdLength);
        }
    }
    return isChild;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string childMode;
    int paintFd = -1;
    if (StartChildOptions(argc, argv, childMode, paintFd))
        return RunStartChild(argc, argv, childMode, paintFd);
    // Settings the program keeps (recent files) go to a folder of this run, not the user's; the
    // started helpers inherit it.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
