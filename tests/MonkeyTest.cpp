// Monkey test of the main form: a long seeded random sequence of what a person can do to the
// window (typing good and bad text, choosing items, picking far dates, toggling, pressing every
// button and key, answering every box), with the plan table and the three lists checked after
// each action against what the engine says the command must have done.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <string>

#include "CellText.h"
#include "DataExchange.h"
#include "PaymentCalendar.h"
#include "PlanTable.h"
#include "Resource.h"
#include "TessvaleDlg.h"
#include "UiTestSupport.h"

namespace {

/// Seed and length of the sequence; TESSVALE_MONKEY_SEED and TESSVALE_MONKEY_ACTIONS replace them
/// (to replay a failure, or to run a longer walk by hand).
constexpr unsigned kDefaultSeed = 20240515u;
constexpr int kDefaultActions = 4000;

unsigned long EnvNumber(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

const int kEdits[] = {IDC_LOAN_AMOUNT, IDC_TERM_MONTHS, IDC_ANNUAL_RATE, IDC_NEW_RATE,
                      IDC_PREPAY_AMOUNT, IDC_REDUCE_MONTHS, IDC_LAST_PAY_DATE};
const int kCombos[] = {IDC_REPAY_METHOD, IDC_PREPAY_MODE};
const int kPickers[] = {IDC_FIRST_PAY_DATE, IDC_PREPAY_DATE, IDC_RATE_CHANGE_DATE};
const int kButtons[] = {IDC_CALCULATE, IDC_CLEAR, IDC_SUBMIT_PREPAY, IDC_SUBMIT_RATE};

/// Texts that a person might type, the readable and the unreadable ones.
const char* const kOddTexts[] = {
    "", "nan", "NaN", "inf", "-inf", "1e400", "-1e400", "-5", "99999999999", "-99999999999", "12abc",
    "abc", " 3.5e2", "7.9", "0", "-0", "2147483647", "-2147483648", "2147483648", "1e308", "-1e308",
    "1.7976931348623157e308", "1e-320", "0x1A", "0x", "+12", "  ", "360", "361", "359", "1", "-1",
    "1e2", ".5", "-.5e1", "3,5", "１２３", "五十", "1000000", "4.9", "12", "120", "100",
};

bool SameColumns(const CPlanTable& a, const CPlanTable& b)
{
    const auto same = [](const auto& x, const auto& y) { return std::memcmp(x.data(), y.data(), sizeof x) == 0; };
    return same(a.m_prepay, b.m_prepay) && same(a.m_prepayModeAt, b.m_prepayModeAt) &&
           same(a.m_reduceMonthsAt, b.m_reduceMonthsAt) && same(a.m_autoAdjustAt, b.m_autoAdjustAt) &&
           same(a.m_rate, b.m_rate) && same(a.m_payment, b.m_payment) && same(a.m_principal, b.m_principal) &&
           same(a.m_interest, b.m_interest) && same(a.m_paidPrincipal, b.m_paidPrincipal) &&
           same(a.m_paidInterest, b.m_paidInterest) && same(a.m_paidTotal, b.m_paidTotal) &&
           same(a.m_remaining, b.m_remaining);
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

/// The rows that each list must show for a plan and a term, from the engine's cell texts; the
/// schedule's dated from the first payment date.
std::vector<QStringList> ScheduleRows(const CPlanTable& p, const CTime& firstPayDate)
{
    std::vector<QStringList> rows;
    for (int k = 0; k < p.ScheduleRowCount(); ++k)
        rows.push_back({Q(ComputeLastPayDate(firstPayDate, k + 1)), Q(PaymentNumberText(k)), Q(MoneyText(p.m_principal[k])), Q(MoneyText(p.m_interest[k])),
                        Q(MoneyText(p.m_payment[k])), Q(MoneyText(p.m_paidPrincipal[k])),
                        Q(MoneyText(p.m_paidInterest[k])), Q(MoneyText(p.m_paidTotal[k])),
                        Q(MoneyText(p.m_remaining[k])), Q(PrepayRemarkText(p.m_prepay[k], p.m_prepayModeAt[k]))});
    return rows;
}

std::vector<QStringList> PrepayRows(const CPlanTable& p, int term)
{
    std::vector<QStringList> rows;
    for (int k = 0; k < p.ListSlotCount(term); ++k) {
        if (p.m_prepayModeAt[k] != PREPAY_NONE)
            rows.push_back({Q(PaymentNumberText(k)), Q(MoneyText(p.m_prepay[k])), Q(PrepayModeText(p.m_prepayModeAt[k])),
                            Q(MonthsText(p.m_reduceMonthsAt[k]))});
    }
    return rows;
}

std::vector<QStringList> RateRows(const CPlanTable& p, int term)
{
    std::vector<QStringList> rows;
    for (int k = 0; k < p.ListSlotCount(term); ++k)
        rows.push_back({Q(PaymentNumberText(k)), Q(MoneyText(p.m_rate[k]))});
    return rows;
}

/// Counts every change of a list's rows or cells, so that a list that no command refreshed can be
/// shown to be untouched without reading it.
class ListWatch {
public:
    explicit ListWatch(CListCtrl& list)
    {
        QAbstractItemModel* model = list.model();
        const auto bump = [this] { ++m_changes; };
        QObject::connect(model, &QAbstractItemModel::modelReset, &m_context, bump);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &m_context, bump);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &m_context, bump);
        QObject::connect(model, &QAbstractItemModel::dataChanged, &m_context, bump);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &m_context, bump);
    }
    long Changes() const { return m_changes; }

private:
    QObject m_context;
    long m_changes = 0;
};

/// Qt's warnings since the walk began. The offscreen platform's notes about what it cannot do
/// (thousands of them, for every popup and box) and the run-time directory are not warnings about
/// the program.
std::vector<std::string>& QtWarnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

void RecordQtWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")) ||
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type != QtDebugMsg && type != QtInfoMsg)
        QtWarnings().push_back(message.toStdString());
}

/// Which lists a command refreshes.
enum Refresh : unsigned { kNone = 0, kSchedule = 1, kPrepay = 2, kRate = 4 };

class Monkey {
public:
    explicit Monkey(unsigned seed)
        : m_random(seed),
          m_scheduleWatch(m_dlg.m_resultSheet.m_repayPage.m_list),
          m_prepayWatch(m_dlg.m_resultSheet.m_prepayPage.m_list),
          m_rateWatch(m_dlg.m_resultSheet.m_ratePage.m_list)
    {
        m_dlg.show();
    }

    /// Runs one random action and checks its outcome; false after the first failed check.
    bool Step()
    {
        const CPlanTable before = m_dlg.Plan();
        const long scheduleBefore = m_scheduleWatch.Changes();
        const long prepayBefore = m_prepayWatch.Changes();
        const long rateBefore = m_rateWatch.Changes();
        const int boxesBefore = m_answerer.Count();
        m_boxesBefore = boxesBefore;

        CPlanTable expected = before;
        unsigned refreshed = kNone;
        Act(expected, refreshed);

        // The command has returned, no box is left open and Qt saw nothing wrong; a closed window
        // is opened again.
        if (QApplication::activeModalWidget() != nullptr)
            return Fail("a modal window is still open");
        if (!QtWarnings().empty())
            return Fail("Qt warned: " + QtWarnings().front());
        if (!m_dlg.isVisible()) {
            m_dlg.show();
            Note("(the form closed; shown again)");
        }

        if (!SameColumns(m_dlg.Plan(), expected))
            return Fail("the plan table differs from what the engine gives for this command");
        const int term = m_dlg.m_termMonths;
        if (!CheckList(m_dlg.m_resultSheet.m_repayPage.m_list, refreshed & kSchedule, m_scheduleWatch, scheduleBefore,
                       ScheduleRows(m_dlg.Plan(), m_dlg.m_firstPayDate), "schedule"))
            return false;
        if (!CheckList(m_dlg.m_resultSheet.m_prepayPage.m_list, refreshed & kPrepay, m_prepayWatch, prepayBefore,
                       PrepayRows(m_dlg.Plan(), term), "prepayment"))
            return false;
        if (!CheckList(m_dlg.m_resultSheet.m_ratePage.m_list, refreshed & kRate, m_rateWatch, rateBefore,
                       RateRows(m_dlg.Plan(), term), "rate"))
            return false;
        if (m_expectBox && m_answerer.Count() == boxesBefore)
            return Fail("the command showed no message box");
        if (m_expectBox && m_answerer.Last().text != m_expectedBoxText)
            return Fail("last message box was \"" + m_answerer.Last().text.toStdString() + "\", expected \"" +
                        m_expectedBoxText.toStdString() + "\"");
        if (m_calculated && ui::Find<QLineEdit>(m_dlg, IDC_LAST_PAY_DATE)->text() != Q(m_expectedLastPayDate))
            return Fail("edit 1009 shows " + ui::Find<QLineEdit>(m_dlg, IDC_LAST_PAY_DATE)->text().toStdString() +
                        ", the last payment date is " + m_expectedLastPayDate);
        return true;
    }

    std::string History() const
    {
        std::string text;
        for (const std::string& line : m_history)
            text += "  " + line + "\n";
        return text;
    }
    const std::string& Failure() const { return m_failure; }
    int Calculations() const { return m_calculations; }
    int Boxes() const { return m_answerer.Count(); }
    int ScheduleRowCount() const { return m_dlg.m_resultSheet.m_repayPage.m_list.GetItemCount(); }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    template <typename T, std::size_t N>
    T PickOf(const T (&items)[N])
    {
        return items[Pick(static_cast<int>(N))];
    }

    void Note(const std::string& line)
    {
        m_history.push_back(line);
        if (m_history.size() > 25)
            m_history.pop_front();
    }

    bool Fail(const std::string& why)
    {
        m_failure = why;
        return false;
    }

    QString RandomText(int id)
    {
        // Odd text three times in eight: an unreadable field stops every command until it is
        // typed over, so a walk needs mostly sensible values to get plans computed.
        switch (Pick(8)) {
        case 0:
            return QString::fromUtf8(PickOf(kOddTexts));
        case 1:
            return QString(Pick(3) == 0 ? 500 : 40, QChar('9'));
        case 2: {
            // Number-like scraps: signs, digits, points, exponents, hex and blanks in any order.
            static const char kPieces[] = "0123456789.eE+-x n,";
            QString text;
            for (int n = Pick(16); n > 0; --n)
                text += QChar(kPieces[Pick(static_cast<int>(sizeof kPieces) - 1)]);
            return text;
        }
        default:
            break;
        }
        // A value that makes sense for the edit, so that real plans get computed.
        switch (id) {
        case IDC_TERM_MONTHS:
            return QString::number(Pick(10) == 0 ? 300 + Pick(120) : Pick(361));
        case IDC_REDUCE_MONTHS:
            return QString::number(Pick(60) - 20);
        case IDC_ANNUAL_RATE:
        case IDC_NEW_RATE:
            return QString::number(Pick(1500) / 100.0);
        default:
            return QString::number(Pick(200000000) / 100.0, 'f', 2);
        }
    }

    QDate RandomDate()
    {
        static const QDate kFar[] = {QDate(1601, 1, 1),  QDate(1899, 12, 31), QDate(1900, 1, 1),
                                     QDate(1969, 12, 31), QDate(1970, 1, 1),   QDate(3000, 12, 31),
                                     QDate(3001, 1, 1),   QDate(9999, 12, 31), QDate(2038, 1, 19)};
        if (Pick(5) == 0)
            return PickOf(kFar);
        // Mostly dates within the plan, counted from the first payment date the picker shows.
        const QDate first = ui::Find<CDateTimeCtrl>(m_dlg, IDC_FIRST_PAY_DATE)->date();
        return first.addMonths(Pick(400) - 20).addDays(Pick(5) - 2);
    }

    void Act(CPlanTable& expected, unsigned& refreshed)
    {
        m_expectBox = false;
        m_calculated = false;
        const int kind = Pick(100);
        if (kind < 30) {
            const int id = PickOf(kEdits);
            const QString text = RandomText(id);
            Note("type \"" + text.left(30).toStdString() + (text.size() > 30 ? "...\"" : "\"") + " into edit " +
                 std::to_string(id));
            ui::Type(ui::Find<QLineEdit>(m_dlg, id), text);
        } else if (kind < 38) {
            const int id = PickOf(kCombos);
            const int item = Pick(2);
            Note("choose item " + std::to_string(item) + " of combo box " + std::to_string(id));
            ui::Choose(ui::Find<CComboBox>(m_dlg, id), item);
        } else if (kind < 42) {
            const int id = PickOf(kCombos);
            const QString text = Pick(2) == 0 ? QString::fromUtf8(PickOf(kOddTexts)) : QStringLiteral("等额本金");
            Note("type \"" + text.toStdString() + "\" at combo box " + std::to_string(id));
            ui::Type(ui::Find<CComboBox>(m_dlg, id), text);
        } else if (kind < 56) {
            const int id = Pick(4) == 0 ? IDC_FIRST_PAY_DATE : PickOf(kPickers);
            const QDate date = RandomDate();
            Note("pick " + date.toString(Qt::ISODate).toStdString() + " in date picker " + std::to_string(id));
            ui::Pick(ui::Find<CDateTimeCtrl>(m_dlg, id), date);
        } else if (kind < 59) {
            TypeIntoPicker();
        } else if (kind < 61) {
            Note("click check box 1017");
            ui::Click(ui::Find<QCheckBox>(m_dlg, IDC_AUTO_ADJUST));
        } else if (kind < 90) {
            Press(Pick(3) == 0 ? IDC_CALCULATE : PickOf(kButtons), expected, refreshed);
        } else if (kind < 93) {
            const int tab = Pick(3);
            Note("show tab " + std::to_string(tab));
            m_dlg.m_resultSheet.setCurrentIndex(tab);
        } else {
            PressKey(expected, refreshed);
        }
    }

    /// Clicks a push button, or presses Enter on it; works out what its command must do from the
    /// fields it read.
    void Press(int id, CPlanTable& expected, unsigned& refreshed)
    {
        auto* button = ui::Find<QPushButton>(m_dlg, id);
        if (Pick(4) == 0) {
            Note("key Enter on button " + std::to_string(id));
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Return);
        } else {
            Note("press button " + std::to_string(id));
            ui::Click(button);
        }
        ExpectCommand(id, expected, refreshed);
    }

    /// What the command of a button must have done, from the fields it read.
    void ExpectCommand(int id, CPlanTable& expected, unsigned& refreshed)
    {
        const CTessvaleDlg& d = m_dlg;
        // A field the exchange could not read stops every command that reads the form: the
        // exchange's message is all that happens.
        if (id != IDC_CLEAR) {
            if (const QString* message = ExchangeMessage()) {
                ExpectRefusal(message->toUtf8().constData());
                return;
            }
        }
        switch (id) {
        case IDC_CALCULATE: {
            // Values that make no loan are refused, in this order, and nothing changes.
            const char* refusal = !(d.m_loanAmount > 0.0)         ? "贷款额必须大于0"
                                  : d.m_termMonths < 1            ? "还款期至少为1个月"
                                  : d.m_termMonths > MAX_PAYMENTS ? "还款期不能超过360个月"
                                  : d.m_annualRate < 0.0          ? "贷款利率不能为负数"
                                                                  : nullptr;
            if (refusal) {
                ExpectRefusal(refusal);
                break;
            }
            // Worked out on a copy: a plan whose figures overflow is refused whole.
            CPlanTable trial = expected;
            trial.PrepareCalculation(d.m_annualRate);
            const int term = d.m_repayMethod == 0 ? trial.ComputeEqualPrincipal(d.m_loanAmount, d.m_termMonths)
                                                  : trial.ComputeEqualInstallment(d.m_loanAmount, d.m_termMonths);
            if (!trial.HasFiniteFigures(term)) {
                ExpectRefusal("数额过大，无法计算");
                break;
            }
            ++m_calculations;
            m_calculated = true;
            expected = trial;
            m_expectedLastPayDate = ComputeLastPayDate(d.m_firstPayDate, term);
            refreshed = kSchedule | kPrepay | kRate;
            break;
        }
        case IDC_CLEAR:
            expected.Clear();
            refreshed = kRate | kPrepay;
            break;
        case IDC_SUBMIT_PREPAY: {
            if (d.m_prepayAmount < 0.0) {
                ExpectRefusal("提前还款额不能为负数");
                break;
            }
            if (d.m_prepayAmount > 0.0 && d.m_prepayMode < 0) {
                ExpectRefusal("请选择处理方式");
                break;
            }
            const int slot = SlotOfDate(d.m_prepayDate, d.m_firstPayDate);
            expected.BookPrepayment(slot, d.m_prepayAmount, d.m_prepayMode, d.m_reduceMonths, d.m_autoAdjust);
            ExpectSlotBox(d.m_prepayDate, slot);
            refreshed = kPrepay;
            break;
        }
        default: {
            if (d.m_newRate < 0.0) {
                ExpectRefusal("贷款利率不能为负数");
                break;
            }
            const int slot = SlotOfDate(d.m_rateChangeDate, d.m_firstPayDate);
            expected.BookRateChange(slot, d.m_termMonths, d.m_newRate);
            ExpectSlotBox(d.m_rateChangeDate, slot);
            refreshed = kRate;
            break;
        }
        }
    }

    /// The exchange's message among the boxes of this action, if one was shown.
    const QString* ExchangeMessage() const
    {
        const auto& boxes = m_answerer.Boxes();
        for (std::size_t b = static_cast<std::size_t>(m_boxesBefore); b < boxes.size(); ++b) {
            if (boxes[b].text == QString::fromUtf8(NUMBER_REQUIRED_TEXT) ||
                boxes[b].text == QString::fromUtf8(INTEGER_REQUIRED_TEXT) ||
                boxes[b].text == QLatin1String(INVALID_PARAMETER_TEXT))
                return &boxes[b].text;
        }
        return nullptr;
    }

    void ExpectRefusal(const char* message)
    {
        m_expectBox = true;
        m_expectedBoxText = QString::fromUtf8(message);
    }

    void ExpectSlotBox(const CTime& date, int slot)
    {
        CLocalDate local;
        date.GetLocalDate(local);
        m_expectBox = true;
        m_expectedBoxText = QString::asprintf("%d-%d-%d  %d", local.year, local.month, local.day, slot);
    }

    /// Keys typed into a date picker: digits over the field under the cursor, steps up and down,
    /// moves between year, month and day.
    void TypeIntoPicker()
    {
        static const Qt::Key kKeys[] = {Qt::Key_Up,   Qt::Key_Down,      Qt::Key_PageUp, Qt::Key_PageDown,
                                        Qt::Key_Left, Qt::Key_Right,     Qt::Key_Home,   Qt::Key_End,
                                        Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_0,    Qt::Key_1,
                                        Qt::Key_3,    Qt::Key_9,         Qt::Key_Slash};
        const int id = PickOf(kPickers);
        auto* picker = ui::Find<CDateTimeCtrl>(m_dlg, id);
        picker->setFocus(Qt::TabFocusReason);
        std::string keys;
        for (int n = 1 + Pick(6); n > 0; --n) {
            const Qt::Key key = PickOf(kKeys);
            keys += QKeySequence(key).toString().toStdString() + " ";
            QTest::keyClick(picker, key);
        }
        Note("keys " + keys + "in date picker " + std::to_string(id));
    }

    /// Enter, Esc, F1 or Tab on an edit or a date picker: Enter books in the fields of a booking
    /// group and calculates elsewhere, Esc closes the form (it is shown again), F1 opens the help.
    void PressKey(CPlanTable& expected, unsigned& refreshed)
    {
        static const Qt::Key kKeys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_F1, Qt::Key_Tab, Qt::Key_Backtab};
        const Qt::Key key = PickOf(kKeys);
        QWidget* target = ui::Find<QWidget>(m_dlg, Pick(2) == 0 ? PickOf(kEdits) : PickOf(kPickers));
        Note("key " + QKeySequence(key).toString().toStdString() + " on control " + target->objectName().toStdString());
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(target, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int id = target->objectName().toInt();
            const bool prepayGroup = id == IDC_PREPAY_AMOUNT || id == IDC_REDUCE_MONTHS || id == IDC_PREPAY_DATE;
            const bool rateGroup = id == IDC_NEW_RATE || id == IDC_RATE_CHANGE_DATE;
            ExpectCommand(prepayGroup ? IDC_SUBMIT_PREPAY : (rateGroup ? IDC_SUBMIT_RATE : IDC_CALCULATE), expected,
                          refreshed);
        }
    }

    bool CheckList(const CListCtrl& list, bool refreshed, const ListWatch& watch, long changesBefore,
                   const std::vector<QStringList>& expected, const char* name)
    {
        if (!refreshed) {
            if (watch.Changes() != changesBefore)
                return Fail(std::string("the ") + name + " list changed, but this command does not refresh it");
            return true;
        }
        const std::vector<QStringList> rows = ui::Rows(list);
        if (rows.size() != expected.size())
            return Fail(std::string("the ") + name + " list has " + std::to_string(rows.size()) + " rows, the plan " +
                        std::to_string(expected.size()));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r] != expected[r])
                return Fail(std::string("row ") + std::to_string(r) + " of the " + name + " list is \"" +
                            rows[r].join('|').toStdString() + "\", the plan gives \"" +
                            expected[r].join('|').toStdString() + "\"");
        }
        return true;
    }

    CTessvaleDlg m_dlg;
    ui::BoxAnswerer m_answerer;
    std::mt19937 m_random;
    ListWatch m_scheduleWatch, m_prepayWatch, m_rateWatch;
    std::deque<std::string> m_history;
    std::string m_failure;
    bool m_expectBox = false;
    QString m_expectedBoxText;
    bool m_calculated = false;  // the last action calculated a plan
    std::string m_expectedLastPayDate;
    int m_calculations = 0;
    int m_boxesBefore = 0;
};

TEST(Monkey, LongRandomSessionKeepsThePlanAndTheListsConsistent)
{
    const QtMessageHandler previous = qInstallMessageHandler(RecordQtWarnings);
    const auto seed = static_cast<unsigned>(EnvNumber("TESSVALE_MONKEY_SEED", kDefaultSeed));
    const auto actions = static_cast<int>(EnvNumber("TESSVALE_MONKEY_ACTIONS", kDefaultActions));
    Monkey monkey(seed);
    for (int i = 0; i < actions; ++i) {
        if (!monkey.Step()) {
            FAIL() << "action " << i << " of seed " << seed << " (replay with TESSVALE_MONKEY_SEED=" << seed
                   << "): " << monkey.Failure() << "\nlast actions:\n"
                   << monkey.History();
        }
    }
    std::printf("monkey: seed %u, %d actions, %d calculations, %d message boxes, %d schedule rows at the end\n", seed,
                actions, monkey.Calculations(), monkey.Boxes(), monkey.ScheduleRowCount());
    // The walk went through real work, not just refusals.
    EXPECT_GT(monkey.Calculations(), actions / 20);
    EXPECT_GT(monkey.Boxes(), actions / 20);
    qInstallMessageHandler(previous);
}

}  // namespace
