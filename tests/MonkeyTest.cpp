// Monkey test of the main form: a long seeded random sequence of what a person can do to the
// window (typing good and bad text, choosing items, picking far dates, toggling, pressing every
// button and key, answering every box), with the plan table, the three lists, the messages and the
// bookings checked after each action against a plan model given the same commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <string>

#include "CellText.h"
#include "DataExchange.h"
#include "PaymentCalendar.h"
#include "PlanModel.h"
#include "PlanTable.h"
#include "RateTablesDlg.h"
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

/// Texts that a person might type, the readable and the unreadable ones (amounts with grouping
/// commas, 万 and 元, rates with %, and their broken forms among them).
const char* const kOddTexts[] = {
    "", "nan", "NaN", "inf", "-inf", "1e400", "-1e400", "-5", "99999999999", "-99999999999", "12abc",
    "abc", " 3.5e2", "7.9", "0", "-0", "2147483647", "-2147483648", "2147483648", "1e308", "-1e308",
    "1.7976931348623157e308", "1e-320", "0x1A", "0x", "+12", "  ", "360", "361", "359", "1", "-1",
    "1e2", ".5", "-.5e1", "3,5", "１２３", "五十", "1000000", "4.9", "12", "120", "100",
    "1,000,000", "100万", "1.5万元", "800000元", "100 万", "1,000万", "-1万", "4.9%", " 4.9 % ", "%", "万",
    "元", "1,00", "1,0000", "100万%", "4.9%%", "1e400万",
};

/// From this day on a picked date may lie beyond the latest time the form's date fields hold
/// (3000-12-31 23:59:59 UTC), as the time of day and the time zone have it.
const QDate kTooLateFrom(3000, 12, 31);

/// Texts typed at a pick list: the first characters of its items, and text that starts none.
const char* const kComboTexts[] = {"等额本金", "等额本息", "等额", "缩短还款期", "减少月还款额", "缩", "减",
                                   "x", "0", "1", "", " "};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

/// A value of a column as a failure names it.
std::string ValueText(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}
std::string ValueText(std::int32_t value)
{
    return std::to_string(value);
}
std::string ValueText(bool value)
{
    return value ? "true" : "false";
}

/// The first column and slot where two plan tables differ, with both values, or empty where every
/// column holds the same bits in every slot and both keep the same resulting term.
std::string FirstDifference(const CPlanTable& shown, const CPlanTable& expected)
{
    std::string where;
    const auto column = [&where](const char* name, const auto& a, const auto& b) {
        for (int k = 0; k < PLAN_SLOTS && where.empty(); ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0)
                where = std::string(name) + "[" + std::to_string(k) + "] is " + ValueText(a[i]) + ", expected " +
                        ValueText(b[i]);
        }
    };
    column("m_prepay", shown.m_prepay, expected.m_prepay);
    column("m_prepayModeAt", shown.m_prepayModeAt, expected.m_prepayModeAt);
    column("m_reduceMonthsAt", shown.m_reduceMonthsAt, expected.m_reduceMonthsAt);
    column("m_autoAdjustAt", shown.m_autoAdjustAt, expected.m_autoAdjustAt);
    column("m_rate", shown.m_rate, expected.m_rate);
    column("m_rateChangedAt", shown.m_rateChangedAt, expected.m_rateChangedAt);
    column("m_payment", shown.m_payment, expected.m_payment);
    column("m_principal", shown.m_principal, expected.m_principal);
    column("m_interest", shown.m_interest, expected.m_interest);
    column("m_paidPrincipal", shown.m_paidPrincipal, expected.m_paidPrincipal);
    column("m_paidInterest", shown.m_paidInterest, expected.m_paidInterest);
    column("m_paidTotal", shown.m_paidTotal, expected.m_paidTotal);
    column("m_remaining", shown.m_remaining, expected.m_remaining);
    if (where.empty() && shown.ResultingTerm() != expected.ResultingTerm())
        where = "the resulting term is " + std::to_string(shown.ResultingTerm()) + ", expected " +
                std::to_string(expected.ResultingTerm());
    return where;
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

/// An amount of fen written with its whole yuan grouped in threes: "1,234,567.89".
QString Grouped(int fen)
{
    QString whole = QString::number(fen / 100);
    for (auto at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    return whole + QStringLiteral(".%1").arg(fen % 100, 2, 10, QLatin1Char('0'));
}

CLocalDate LocalDateOf(const CTime& time)
{
    CLocalDate date;
    time.GetLocalDate(date);
    return date;
}

/// What the form must hold: a plan model given the commands the form was given (the fields as the
/// form read them, the submits, 清空 and 计算), and the plan table the form's lists show.
class FormOracle {
public:
    explicit FormOracle(const CTime& today) : m_tables(CRateTablesDlg::CurrentTables())
    {
        m_model.SetPlan(NewPlan(today));
    }

    /// A command read the form: the fields of the part on screen, the method and the first payment
    /// date reach the plan.
    void Read(const CTessvaleDlg& d)
    {
        CPartFields fields;
        fields.loanAmount = d.m_loanAmount;
        fields.termMonths = d.m_termMonths;
        fields.annualRate = d.m_annualRate;
        fields.prepayAmount = d.m_prepayAmount;
        fields.prepayDate = LocalDateOf(d.m_prepayDate);
        fields.prepayMode = d.m_prepayMode;
        fields.autoAdjust = d.m_autoAdjust;
        fields.reduceMonths = d.m_reduceMonths;
        fields.rateChangeDate = LocalDateOf(d.m_rateChangeDate);
        fields.newRate = d.m_newRate;
        m_model.SetShared(d.m_repayMethod, LocalDateOf(d.m_firstPayDate));
        m_model.SetFields(PART_COMMERCIAL, fields);
    }

    /// 计算: on success the lists show the table it worked out.
    std::optional<CPlanRefusal> Calculate()
    {
        auto refusal = m_model.Calculate(m_tables);
        if (!refusal) {
            m_calculated = Calculated().table;
            m_shown = m_calculated;
        }
        return refusal;
    }
    /// 提前还款 "提交": the slot its date landed in.
    int SubmitPrepayment(const CPrepaymentBooking& booking)
    {
        const int slot = m_model.SubmitPrepayment(PART_COMMERCIAL, booking);
        ShowBookings();
        return slot;
    }
    /// 利率调整 "提交": the slot its date landed in.
    int SubmitRateChange(const CRateBooking& booking)
    {
        const int slot = m_model.SubmitRateChange(PART_COMMERCIAL, booking);
        ShowBookings();
        return slot;
    }
    /// 清空: the bookings are forgotten and the shown table is cleared entirely.
    void Clear()
    {
        m_model.ClearPart(PART_COMMERCIAL);
        m_calculated.Clear();
        m_shown.Clear();
    }

    const CPlanModel& Model() const { return m_model; }
    const CScenarioPart& Part() const { return m_model.Part(PART_COMMERCIAL); }
    const CPartResult& Calculated() const { return m_model.Calculation().parts[PART_COMMERCIAL]; }
    /// The table that Plan() must be.
    const CPlanTable& Shown() const { return m_shown; }

private:
    /// Between two calculations the lists show the last calculation's table (a cleared one after
    /// 清空) with the booking columns of the bookings booked afresh on the fields last read: their
    /// prepayments, the slots their rate changes write and the rates of those slots. Every other
    /// rate stays as the calculation left it.
    void ShowBookings()
    {
        const CPlanTable booked = m_model.BookedTable(PART_COMMERCIAL, m_tables);
        m_shown = m_calculated;
        m_shown.m_prepay = booked.m_prepay;
        m_shown.m_prepayModeAt = booked.m_prepayModeAt;
        m_shown.m_reduceMonthsAt = booked.m_reduceMonthsAt;
        m_shown.m_autoAdjustAt = booked.m_autoAdjustAt;
        m_shown.m_rateChangedAt = booked.m_rateChangedAt;
        for (std::size_t k = 0; k < booked.m_rate.size(); ++k) {
            if (booked.m_rateChangedAt[k])
                m_shown.m_rate[k] = booked.m_rate[k];
        }
    }

    CRateTables m_tables;
    CPlanModel m_model;
    CPlanTable m_calculated;  // the table of the last 计算, cleared by 清空
    CPlanTable m_shown;
};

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
        : m_oracle(m_dlg.m_firstPayDate),
          m_random(seed),
          m_scheduleWatch(m_dlg.m_resultSheet.m_repayPage.m_list),
          m_prepayWatch(m_dlg.m_resultSheet.m_prepayPage.m_list),
          m_rateWatch(m_dlg.m_resultSheet.m_ratePage.m_list)
    {
        QObject::connect(ui::Find<CDateTimeCtrl>(m_dlg, IDC_PREPAY_DATE), &CDateTimeCtrl::DateTimeChange, &m_context,
                         [this] { ++m_prepayDateChanges; });
        m_dlg.show();
    }

    /// Runs one random action and checks its outcome; false after the first failed check.
    bool Step()
    {
        const long scheduleBefore = m_scheduleWatch.Changes();
        const long prepayBefore = m_prepayWatch.Changes();
        const long rateBefore = m_rateWatch.Changes();
        const int boxesBefore = m_answerer.Count();
        m_boxesBefore = boxesBefore;
        const long prepayDateChangesBefore = m_prepayDateChanges;

        // The form is the active window whenever a person acts on it: a window manager gives the
        // activation back when a box over it closes, the offscreen platform does not, or late.
        if (!Activate())
            return Fail("the form could not be made the active window");

        unsigned refreshed = kNone;
        Act(refreshed);
        if (!m_mismatch.empty())
            return Fail(m_mismatch);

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

        // What a person sees first: the lists, the message and the last payment date; then the
        // table behind them (slots no list shows too), the bookings kept and the booking loaded.
        const int term = m_dlg.m_termMonths;
        if (!CheckList(m_dlg.m_resultSheet.m_repayPage.m_list, refreshed & kSchedule, m_scheduleWatch, scheduleBefore,
                       ScheduleRows(m_oracle.Shown(), m_dlg.m_firstPayDate), "schedule"))
            return false;
        if (!CheckList(m_dlg.m_resultSheet.m_prepayPage.m_list, refreshed & kPrepay, m_prepayWatch, prepayBefore,
                       PrepayRows(m_oracle.Shown(), term), "prepayment"))
            return false;
        if (!CheckList(m_dlg.m_resultSheet.m_ratePage.m_list, refreshed & kRate, m_rateWatch, rateBefore,
                       RateRows(m_oracle.Shown(), term), "rate"))
            return false;
        if (m_expectBox && m_answerer.Count() == boxesBefore)
            return Fail("the command showed no message box");
        if (m_expectBox && m_answerer.Last().text != m_expectedBoxText)
            return Fail("last message box was \"" + m_answerer.Last().text.toStdString() + "\", expected \"" +
                        m_expectedBoxText.toStdString() + "\"");
        if (m_expectNoBox) {
            if (const ui::ShownBox* box = OtherBox())
                return Fail("the command showed \"" + box->text.toStdString() + "\", but it shows no message");
        }
        if (m_calculated && ui::Find<QLineEdit>(m_dlg, IDC_LAST_PAY_DATE)->text() != Q(m_expectedLastPayDate))
            return Fail("edit 1009 shows " + ui::Find<QLineEdit>(m_dlg, IDC_LAST_PAY_DATE)->text().toStdString() +
                        ", the last payment date is " + m_expectedLastPayDate);
        if (const std::string where = FirstDifference(m_dlg.Plan(), m_oracle.Shown()); !where.empty())
            return Fail("the plan table differs from the bookings and the last calculation: " + where);
        const CScenarioPart& held = m_dlg.Model().Part(PART_COMMERCIAL);
        if (held.prepayments != m_oracle.Part().prepayments)
            return Fail("the plan keeps " + std::to_string(held.prepayments.size()) +
                        " prepayments unlike those submitted (" + std::to_string(m_oracle.Part().prepayments.size()) +
                        ")");
        if (held.rateChanges != m_oracle.Part().rateChanges)
            return Fail("the plan keeps " + std::to_string(held.rateChanges.size()) +
                        " rate changes unlike those submitted (" +
                        std::to_string(m_oracle.Part().rateChanges.size()) + ")");
        if (m_checkLoadedBooking && m_prepayDateChanges != prepayDateChangesBefore && !ExchangeMessage())
            return CheckLoadedBooking();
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
    int Bookings() const { return m_bookings; }
    int Boxes() const { return m_answerer.Count(); }
    int ScheduleRowCount() const { return m_dlg.m_resultSheet.m_repayPage.m_list.GetItemCount(); }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    template <typename T, std::size_t N>
    T PickOf(const T (&items)[N])
    {
        return items[Pick(static_cast<int>(N))];
    }

    /// Makes the form the active window, without the pauses of a wait: the offscreen platform
    /// activates it once its events are processed.
    bool Activate()
    {
        if (m_dlg.isActiveWindow())
            return true;
        m_dlg.activateWindow();
        for (int pass = 0; pass < 100 && !m_dlg.isActiveWindow(); ++pass)
            QCoreApplication::processEvents();
        return m_dlg.isActiveWindow();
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
            return SensibleText(id);
        }
    }

    /// A value that makes sense for the edit, so that real plans get computed; amounts and rates
    /// now and then in the forms a person writes them ("1,234,567.89", "12.5万", "元", "%").
    QString SensibleText(int id)
    {
        switch (id) {
        case IDC_TERM_MONTHS:
            return QString::number(Pick(10) == 0 ? 300 + Pick(120) : Pick(361));
        case IDC_REDUCE_MONTHS:
            // Now and then beyond the months a prepayment may take off or add.
            return QString::number(Pick(8) == 0 ? Pick(901) - 450 : Pick(60) - 20);
        case IDC_ANNUAL_RATE:
        case IDC_NEW_RATE: {
            const QString rate = QString::number(Pick(1500) / 100.0);
            return Pick(4) == 0 ? rate + QStringLiteral("%") : rate;
        }
        default:
            break;
        }
        const int fen = Pick(200000000);
        switch (Pick(6)) {
        case 0:
            return Grouped(fen);
        case 1:
            return QString::number(fen / 1000000.0) + QStringLiteral("万");
        case 2:
            return QString::number(fen / 100.0, 'f', 2) + QStringLiteral("元");
        default:
            return QString::number(fen / 100.0, 'f', 2);
        }
    }

    /// After the exchange's message a person mends what it complains about: types a value into
    /// the edit it put the focus on, or picks a date again in a picker showing a date the
    /// form cannot hold. False where the last message was another or nothing is left to mend.
    bool Mend()
    {
        if (m_answerer.Count() == 0 || !IsExchangeMessage(m_answerer.Last().text))
            return false;
        auto* edit = qobject_cast<QLineEdit*>(m_dlg.focusWidget());
        if (edit && edit->parentWidget() == &m_dlg && !edit->isReadOnly()) {
            const QString text = SensibleText(edit->objectName().toInt());
            Note("type \"" + text.toStdString() + "\" into edit " + edit->objectName().toStdString() + " after the message");
            ui::Type(edit, text);
            return true;
        }
        const QDate first = ui::Find<CDateTimeCtrl>(m_dlg, IDC_FIRST_PAY_DATE)->date();
        const QDate base = first < kTooLateFrom ? first : QDate(2025, 1, 15);
        for (int id : kPickers) {
            auto* picker = ui::Find<CDateTimeCtrl>(m_dlg, id);
            if (picker->date() >= kTooLateFrom) {
                const QDate date = base.addMonths(Pick(240));
                Note("pick " + date.toString(Qt::ISODate).toStdString() + " again in date picker " + std::to_string(id));
                ui::Pick(picker, date);
                m_checkLoadedBooking = true;
                return true;
            }
        }
        return false;
    }

    QDate RandomDate(int id)
    {
        static const QDate kFar[] = {QDate(1601, 1, 1),  QDate(1899, 12, 31), QDate(1900, 1, 1),
                                     QDate(1969, 12, 31), QDate(1970, 1, 1),   QDate(3000, 12, 31),
                                     QDate(3001, 1, 1),   QDate(9999, 12, 31), QDate(2038, 1, 19)};
        if (Pick(5) == 0)
            return PickOf(kFar);
        // Now and then a person goes back to a booking, to look at it or to book over it: its own
        // date or a day near it.
        const CScenarioPart& part = m_oracle.Part();
        std::vector<CLocalDate> booked;
        if (id == IDC_PREPAY_DATE)
            for (const CPrepaymentBooking& prepayment : part.prepayments)
                booked.push_back(prepayment.date);
        if (id == IDC_RATE_CHANGE_DATE)
            for (const CRateBooking& change : part.rateChanges)
                booked.push_back(change.date);
        if (!booked.empty() && Pick(3) != 0) {
            const CLocalDate date = booked[static_cast<std::size_t>(Pick(static_cast<int>(booked.size())))];
            return QDate(date.year, date.month, date.day).addDays(Pick(3) == 0 ? Pick(7) - 3 : 0);
        }
        // Mostly dates within the plan, counted from the first payment date the picker shows.
        const QDate first = ui::Find<CDateTimeCtrl>(m_dlg, IDC_FIRST_PAY_DATE)->date();
        return first.addMonths(Pick(400) - 20).addDays(Pick(5) - 2);
    }

    void Act(unsigned& refreshed)
    {
        m_expectBox = false;
        m_expectNoBox = false;
        m_calculated = false;
        m_checkLoadedBooking = false;
        m_mismatch.clear();
        const int kind = Pick(100);
        if (kind < 56 && Pick(2) == 0 && Mend())
            return;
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
            const QString text = QString::fromUtf8(Pick(2) == 0 ? PickOf(kOddTexts) : PickOf(kComboTexts));
            Note("type \"" + text.toStdString() + "\" at combo box " + std::to_string(id));
            ui::Type(ui::Find<CComboBox>(m_dlg, id), text);
        } else if (kind < 56) {
            const int id = Pick(4) == 0 ? IDC_FIRST_PAY_DATE : PickOf(kPickers);
            const QDate date = RandomDate(id);
            Note("pick " + date.toString(Qt::ISODate).toStdString() + " in date picker " + std::to_string(id));
            ui::Pick(ui::Find<CDateTimeCtrl>(m_dlg, id), date);
            m_checkLoadedBooking = true;
        } else if (kind < 59) {
            TypeIntoPicker();
            m_checkLoadedBooking = true;
        } else if (kind < 61) {
            Note("click check box 1017");
            ui::Click(ui::Find<QCheckBox>(m_dlg, IDC_AUTO_ADJUST));
        } else if (kind < 90) {
            Press(PickButton(), refreshed);
        } else if (kind < 93) {
            const int tab = Pick(3);
            Note("show tab " + std::to_string(tab));
            m_dlg.m_resultSheet.setCurrentIndex(tab);
        } else {
            PressKey(refreshed);
        }
    }

    /// A push button, as often as a person presses it: 清空 now and then, so that bookings gather
    /// and live through edits of the form and calculations.
    int PickButton()
    {
        const int n = Pick(24);
        return n < 10 ? IDC_CALCULATE : n < 18 ? IDC_SUBMIT_PREPAY : n < 23 ? IDC_SUBMIT_RATE : IDC_CLEAR;
    }

    /// Clicks a push button, or presses Enter on it; works out what its command must do from the
    /// fields it read.
    void Press(int id, unsigned& refreshed)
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
        ExpectCommand(id, refreshed);
    }

    /// What the command of a button must have done, from the fields it read: the oracle is given
    /// the same command.
    void ExpectCommand(int id, unsigned& refreshed)
    {
        const CTessvaleDlg& d = m_dlg;
        // A field the exchange could not read stops every command that reads the form: the
        // exchange's message is all that happens.
        if (id != IDC_CLEAR) {
            if (const QString* message = ExchangeMessage()) {
                ExpectRefusal(message->toUtf8().constData());
                return;
            }
            m_oracle.Read(d);
        }
        switch (id) {
        case IDC_CALCULATE: {
            // Values that make no loan are refused, in this order, and nothing changes.
            const char* refusal = !(d.m_loanAmount > 0.0)         ? "贷款额必须大于0"
                                  : d.m_termMonths < 1            ? "还款期至少为1个月"
                                  : d.m_termMonths > MAX_PAYMENTS ? "还款期不能超过360个月"
                                  : d.m_annualRate < 0.0          ? "贷款利率不能为负数"
                                                                  : nullptr;
            // The plan is built afresh from the bookings and the fields just read; a plan whose
            // figures overflow is refused whole.
            const std::optional<CPlanRefusal> modelRefusal = m_oracle.Calculate();
            if (refusal) {
                if (!modelRefusal)
                    m_mismatch = std::string("the plan model calculates a loan the form refuses: ") + refusal;
                ExpectRefusal(refusal);
                break;
            }
            if (modelRefusal) {
                ExpectRefusal(modelRefusal->message.c_str());
                break;
            }
            ++m_calculations;
            m_calculated = true;
            m_expectNoBox = true;
            m_expectedLastPayDate = m_oracle.Calculated().lastPayDate;
            refreshed = kSchedule | kPrepay | kRate;
            break;
        }
        case IDC_CLEAR:
            // Clear reads nothing: the part forgets its bookings and the lists show a cleared table.
            m_oracle.Clear();
            m_expectNoBox = true;
            refreshed = kRate | kPrepay;
            break;
        case IDC_SUBMIT_PREPAY: {
            // Refused, in this order, with nothing booked.
            if (d.m_prepayAmount < 0.0) {
                ExpectRefusal("提前还款额不能为负数");
                break;
            }
            if (d.m_prepayAmount > 0.0 && d.m_prepayMode < 0) {
                ExpectRefusal("请选择处理方式");
                break;
            }
            if (d.m_reduceMonths < -MAX_PAYMENTS || d.m_reduceMonths > MAX_PAYMENTS) {
                ExpectRefusal("减少还款期须在-360到360之间");
                break;
            }
            CPrepaymentBooking booking;
            booking.date = LocalDateOf(d.m_prepayDate);
            booking.amount = d.m_prepayAmount;
            booking.mode = d.m_prepayMode;
            booking.reduceMonths = d.m_reduceMonths;
            booking.autoAdjust = d.m_autoAdjust;
            const int slot = m_oracle.SubmitPrepayment(booking);
            ExpectBookedBox(slot, d.m_prepayDate, PrepaymentBookedText(booking, slot));
            refreshed = kPrepay;
            break;
        }
        default: {
            if (d.m_newRate < 0.0) {
                ExpectRefusal("贷款利率不能为负数");
                break;
            }
            CRateBooking booking;
            booking.date = LocalDateOf(d.m_rateChangeDate);
            booking.rate = d.m_newRate;
            const int slot = m_oracle.SubmitRateChange(booking);
            ExpectBookedBox(slot, d.m_rateChangeDate, RateChangeBookedText(booking, slot));
            refreshed = kRate;
            break;
        }
        }
    }

    /// The message after a submit says in words what was booked, or why nothing was; the slot is
    /// that of the date counted from the first payment date read.
    void ExpectBookedBox(int slot, const CTime& date, const std::string& text)
    {
        if (slot != SlotOfDate(date, m_dlg.m_firstPayDate))
            m_mismatch = "the plan model booked at slot " + std::to_string(slot) + ", the date's slot is " +
                         std::to_string(SlotOfDate(date, m_dlg.m_firstPayDate));
        if (CPlanTable::IsBookableSlot(slot))
            ++m_bookings;
        m_expectBox = true;
        m_expectedBoxText = Q(text);
    }

    /// After the prepayment date changed, the form shows the prepayment submitted for the date's
    /// month, as it was submitted, or an empty one (no amount, no handling, no months, not
    /// automatic).
    bool CheckLoadedBooking()
    {
        const CTessvaleDlg& d = m_dlg;
        const int slot = SlotOfDate(d.m_prepayDate, d.m_firstPayDate);
        if (!CPlanTable::IsBookableSlot(slot))
            return true;
        m_oracle.Read(d);
        const CPrepaymentBooking* booking = m_oracle.Model().PrepaymentAtSlot(PART_COMMERCIAL, slot);
        const CPrepaymentBooking empty{{}, 0.0, PREPAY_NONE, 0, 0};
        const CPrepaymentBooking& expected = booking ? *booking : empty;
        if (d.m_prepayAmount != expected.amount || d.m_prepayMode != expected.mode ||
            d.m_reduceMonths != expected.reduceMonths || d.m_autoAdjust != expected.autoAdjust)
            return Fail("the prepayment date of slot " + std::to_string(slot) + " shows " +
                        ValueText(d.m_prepayAmount) + "/" + ValueText(d.m_prepayMode) + "/" +
                        ValueText(d.m_reduceMonths) + "/" + ValueText(d.m_autoAdjust) + ", the booking is " +
                        ValueText(expected.amount) + "/" + ValueText(expected.mode) + "/" +
                        ValueText(expected.reduceMonths) + "/" + ValueText(expected.autoAdjust));
        if (ui::Find<CComboBox>(m_dlg, IDC_PREPAY_MODE)->currentIndex() != expected.mode ||
            ui::Find<QCheckBox>(m_dlg, IDC_AUTO_ADJUST)->isChecked() != (expected.autoAdjust != 0))
            return Fail("the handling or the check box shown is not that of the booking of slot " +
                        std::to_string(slot));
        return true;
    }

    /// The exchange's message among the boxes of this action, if one was shown.
    const QString* ExchangeMessage() const
    {
        const auto& boxes = m_answerer.Boxes();
        for (std::size_t b = static_cast<std::size_t>(m_boxesBefore); b < boxes.size(); ++b) {
            if (IsExchangeMessage(boxes[b].text))
                return &boxes[b].text;
        }
        return nullptr;
    }

    /// A box of this action other than the exchange's, if one was shown. (Pressing 清空, which
    /// reads nothing, still ends a date being typed into the prepayment date picker, and the
    /// form is read for the date's booking then.)
    const ui::ShownBox* OtherBox() const
    {
        const auto& boxes = m_answerer.Boxes();
        for (std::size_t b = static_cast<std::size_t>(m_boxesBefore); b < boxes.size(); ++b) {
            if (!IsExchangeMessage(boxes[b].text))
                return &boxes[b];
        }
        return nullptr;
    }

    static bool IsExchangeMessage(const QString& text)
    {
        return text == QString::fromUtf8(NUMBER_REQUIRED_TEXT) || text == QString::fromUtf8(INTEGER_REQUIRED_TEXT) ||
               text == QLatin1String(INVALID_PARAMETER_TEXT);
    }

    void ExpectRefusal(const char* message)
    {
        m_expectBox = true;
        m_expectedBoxText = QString::fromUtf8(message);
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
    void PressKey(unsigned& refreshed)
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
            ExpectCommand(prepayGroup ? IDC_SUBMIT_PREPAY : (rateGroup ? IDC_SUBMIT_RATE : IDC_CALCULATE), refreshed);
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
    FormOracle m_oracle;
    ui::BoxAnswerer m_answerer;
    std::mt19937 m_random;
    ListWatch m_scheduleWatch, m_prepayWatch, m_rateWatch;
    QObject m_context;
    std::deque<std::string> m_history;
    std::string m_failure;
    std::string m_mismatch;  // the oracle disagreed with itself while working out a command
    bool m_expectBox = false;
    bool m_expectNoBox = false;  // the command shows no message of its own
    QString m_expectedBoxText;
    bool m_calculated = false;  // the last action calculated a plan
    bool m_checkLoadedBooking = false;  // the action may change the prepayment date and nothing else
    std::string m_expectedLastPayDate;
    int m_calculations = 0;
    int m_bookings = 0;
    int m_boxesBefore = 0;
    long m_prepayDateChanges = 0;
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
    std::printf("monkey: seed %u, %d actions, %d calculations, %d bookings kept, %d message boxes, %d schedule rows "
                "at the end\n",
                seed, actions, monkey.Calculations(), monkey.Bookings(), monkey.Boxes(), monkey.ScheduleRowCount());
    // The walk went through real work, not just refusals.
    EXPECT_GT(monkey.Calculations(), actions / 40);
    EXPECT_GT(monkey.Bookings(), actions / 100);
    EXPECT_GT(monkey.Boxes(), actions / 20);
    qInstallMessageHandler(previous);
}

}  // namespace
