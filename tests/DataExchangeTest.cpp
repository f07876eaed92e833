// Tests of the data exchange on the real controls: amounts and rates as a buyer writes them on a
// form of their own; on the main form, how texts are read and written, where a failing exchange
// stops and what it tells the user, selections, dates and check states, and that writing the
// fields into the controls starts no handler.
#include "TessvaleDlg.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <clocale>
#include <memory>
#include <optional>
#include <string>
#include <ostream>

#include "ComboBox.h"
#include "DataExchange.h"
#include "DateTimeCtrl.h"
#include "FormDialog.h"
#include "Resource.h"
#include "UiTestSupport.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Amounts and rates as a buyer writes them, on a form of their own

/// A form with an amount edit and a rate edit after it, exchanged as an amount and a rate.
class CAmountRateForm : public CFormDialog {
public:
    // The two edits are given the form as parent, so the form owns and deletes them; the amount
    // edit is created first, matching its place before the rate in the exchange.
    CAmountRateForm()
    {
        m_amountEdit = new QLineEdit(this);
        m_amountEdit->setGeometry(10, 10, 160, 24);
        m_rateEdit = new QLineEdit(this);
        m_rateEdit->setGeometry(10, 40, 160, 24);
        resize(180, 80);
    }

    QLineEdit* m_amountEdit;
    QLineEdit* m_rateEdit;
    // A starting value no case types, so a refused case can show whether the exchange wrote the
    // amount: a refused amount must leave 111.0 here.
    double m_amount = 111.0;
    // Stays 2.5 in every refused case, since either the rate itself was refused or a refused
    // amount stopped the exchange before the rate was read.
    double m_rate = 2.5;

protected:
    // Amount before rate is the order the refused cases rely on: when the amount text is refused,
    // the rate is never read and keeps its old value.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Amount(pDX, m_amountEdit, m_amount);
        DDX_Rate(pDX, m_rateEdit, m_rate);
    }
};

// One typed text and what the exchange must make of it, run once per entry of the case table.
struct WrittenCase {
    const char* name;
    bool rate;  // typed into the rate edit, else the amount edit
    const char* text;
    std::optional<double> value;  // the field as read; none when the text is refused
    // Checked only when a value is expected; refused cases leave it empty.
    const char* writtenBack;      // the edit's text once the field is written back
};

// Lets googletest name the case in failure output instead of dumping the struct's bytes.
void PrintTo(const WrittenCase& c, std::ostream* os) { *os << c.name; }

class AmountAndRateTexts : public ::testing::TestWithParam<WrittenCase> {
protected:
    // An active window is needed for the focus and selection checks of the refused cases; ASSERT
    // here ends the test if the form never becomes active.
    void SetUp() override
    {
        m_form.show();
        m_form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    }

    // googletest builds a new fixture for each case, so every case starts from the form's own
    // field values, 111.0 and 2.5.
    CAmountRateForm m_form;
    // Collects the message boxes shown while the test runs, so their count and the last one's
    // text, icon, caption, buttons and owner can be checked.
    ui::BoxAnswerer m_boxes;
};

TEST_P(AmountAndRateTexts, AreReadAsTheNumberMeantOrRefused)
{
    const WrittenCase& c = GetParam();
    // The edit the case is about; its field is the one compared below.
    QLineEdit* edit = c.rate ? m_form.m_rateEdit : m_form.m_amountEdit;
    // Both edits first get plain valid numbers, so the edit the case does not touch still reads:
    // for a refused rate, the amount must have been read as 5.0 before the exchange stopped.
    ui::Type(m_form.m_amountEdit, QStringLiteral("5"));
    ui::Type(m_form.m_rateEdit, QStringLiteral("3"));
    const QString typed = QString::fromUtf8(c.text);
    // Replaces what was typed just above in the same edit; for RatePercent the amount reads 5 and
    // the rate "4.9%" reads 4.9.
    ui::Type(edit, typed);

    // Reads the controls into the fields in exchange order and returns false at the first text it
    // refuses.
    const bool read = m_form.UpdateData(true);

    if (c.value) {
        EXPECT_TRUE(read);
        EXPECT_EQ(m_boxes.Count(), 0);
        EXPECT_EQ(c.rate ? m_form.m_rate : m_form.m_amount, *c.value);
        // Writing the field back shows the normalised number, e.g. "1,000万" is read as 1000 times
        // 10000 and written back as "10000000".
        m_form.UpdateData(false);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.writtenBack)) << "written back as the plain number";
        return;
    }
    EXPECT_FALSE(read);
    ASSERT_EQ(m_boxes.Count(), 1);
    const ui::ShownBox& box = m_boxes.Last();
    EXPECT_EQ(box.text, QStringLiteral("请输入一个数字。"));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.caption, QCoreApplication::applicationName());
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The box belongs to the form that ran the exchange.
    EXPECT_EQ(box.owner, &m_form);
    // The field keeps its value; a refused amount stops the exchange before the rate.
    EXPECT_EQ(m_form.m_amount, c.rate ? 5.0 : 111.0);
    EXPECT_EQ(m_form.m_rate, 2.5);
    EXPECT_EQ(edit->text(), typed) << "the edit keeps what was typed";
    // The refused edit has the form's focus; the form is then activated again so the
    // application-wide focus and the full selection of the typed text can be checked.
    EXPECT_EQ(m_form.focusWidget(), edit);
    ASSERT_TRUE(ui::Reactivate(m_form));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), typed);
}

// 万 multiplies by ten thousand and 元 may follow an amount; commas are accepted only in groups of
// three; % is taken only on a rate, and a rate refuses 万, 元 and commas.
const WrittenCase kWrittenCases[] = {
    {"PlainAmount", false, "250000", 250000.0, "250000"},
    {"GroupedAmount", false, "1,000,000", 1000000.0, "1000000"},
    {"GroupedWithDecimals", false, "1,234.5", 1234.5, "1234.5"},
    {"HanUnit", false, "100万", 1000000.0, "1000000"},
    {"HanUnitWithDecimals", false, "1.5万", 15000.0, "15000"},
    {"GroupedHanUnit", false, "1,000万", 10000000.0, "10000000"},
    {"Yuan", false, "800000元", 800000.0, "800000"},
    {"HanUnitAndYuan", false, "1.5万元", 15000.0, "15000"},
    {"BlankBeforeHanUnit", false, "100 万", 1000000.0, "1000000"},
    {"BlanksAroundGroupedYuan", false, " 1,000 元 ", 1000.0, "1000"},
    // 0.57 × 10000 in doubles is 5699.999999999999; the point moves in the text instead.
    {"HanUnitIsExact", false, "0.57万", 5700.0, "5700"},
    {"PlainRate", true, "4.9", 4.9, "4.9"},
    {"RatePercent", true, "4.9%", 4.9, "4.9"},
    {"RateBlankPercent", true, " 3.25 % ", 3.25, "3.25"},
    {"IndianGrouping", false, "1,00,000", std::nullopt, ""},
    {"GroupOfFour", false, "1,0000", std::nullopt, ""},
    {"CommaFirst", false, ",100", std::nullopt, ""},
    {"HanUnitTwice", false, "1万万", std::nullopt, ""},
    {"HanUnitAlone", false, "万", std::nullopt, ""},
    {"YuanAlone", false, "元", std::nullopt, ""},
    {"PercentOnAnAmount", false, "100%", std::nullopt, ""},
    {"TextAfterTheHanUnit", false, "100万块", std::nullopt, ""},
    {"HexadecimalAmount", false, "0x10", std::nullopt, ""},
    {"NotANumberAmount", false, "nan", std::nullopt, ""},
    {"InfiniteAmount", false, "inf元", std::nullopt, ""},
    {"HanUnitOnARate", true, "4.9万", std::nullopt, ""},
    {"YuanOnARate", true, "4.9元", std::nullopt, ""},
    {"GroupingOnARate", true, "1,000", std::nullopt, ""},
    {"PercentTwice", true, "4.9%%", std::nullopt, ""},
    {"PercentAlone", true, "%", std::nullopt, ""},
};

// Each instantiation is named after its case, e.g.
// Exchange/AmountAndRateTexts.AreReadAsTheNumberMeantOrRefused/HanUnit.
INSTANTIATE_TEST_SUITE_P(Exchange, AmountAndRateTexts, ::testing::ValuesIn(kWrittenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The main-form fixture: Dlg, Edit, Combo, Picker, m_dlg and m_boxes come from ui::FormTest.
class Exchange : public ui::FormTest {
protected:
    // Looks the check box up by its id on each call.
    QCheckBox* Check() { return ui::Find<QCheckBox>(*m_dlg, IDC_AUTO_ADJUST); }
};

/// A local date and time of day as the time value the exchange reads it into.
CTime Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // Every date expectation goes through this conversion, so the tests follow the local time zone
    // of the machine they run on.
    return CTime::FromLocal(year, month, day, hour, minute, second);
}

// ---------------------------------------------------------------------------------------------
// Numbers and integers read from the edits

struct ReadCase {
    const char* name;
    int id;
    const char* text;
    double field;  // the field as read (integers compare exactly as doubles)
    // The edit's text after the field is written back, e.g. trailing zeros dropped.
    const char* writtenBack;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ExchangeReads : public Exchange, public ::testing::WithParamInterface<ReadCase> {
protected:
    // Widens integer fields to double so one table holds both kinds; int converts to double
    // exactly.
    double Field(int id)
    {
        switch (id) {
        case IDC_LOAN_AMOUNT: return Dlg().m_loanAmount;
        case IDC_TERM_MONTHS: return Dlg().m_termMonths;
        case IDC_ANNUAL_RATE: return Dlg().m_annualRate;
        case IDC_PREPAY_AMOUNT: return Dlg().m_prepayAmount;
        case IDC_REDUCE_MONTHS: return Dlg().m_reduceMonths;
        case IDC_NEW_RATE: return Dlg().m_newRate;
        // An id without a field records a non-fatal failure and returns 0 so the test can go on.
        default: ADD_FAILURE() << "no field for " << id; return 0;
        }
    }
};

TEST_P(ExchangeReads, TheWholeTextAsANumberAndWritesItBack)
{
    const ReadCase& c = GetParam();
    ui::Type(Edit(c.id), QString::fromUtf8(c.text));
    // Only the case's edit is changed; every other control keeps what the form started with, and
    // that must read without a message box.
    EXPECT_TRUE(Dlg().UpdateData(true));
    EXPECT_EQ(m_boxes.Count(), 0);
    // An exact comparison: the read must give the same double as the C++ literal, e.g.
    // 0.33333333333333333333.
    EXPECT_EQ(Field(c.id), c.field);
    Dlg().UpdateData(false);
    EXPECT_EQ(Edit(c.id)->text(), QString::fromUtf8(c.writtenBack));
}

// Written numbers keep at most fifteen significant digits, and a large one is written in exponent
// form: 12345678901234567 has seventeen digits and comes back as 1.23456789012346e+16. -2147483648
// is the smallest int and is read, while -2147483649 is refused with the failing cases.
const ReadCase kReadCases[] = {
    {"BlanksAroundTheTerm", IDC_TERM_MONTHS, " 12  ", 12, "12"},
    {"BlankThenExponent", IDC_LOAN_AMOUNT, " 3.5e2", 350, "350"},
    {"BlanksAroundTheAmount", IDC_PREPAY_AMOUNT, "  250000  ", 250000, "250000"},
    {"NegativeTerm", IDC_TERM_MONTHS, "-5", -5, "-5"},
    {"SmallestInteger", IDC_TERM_MONTHS, "-2147483648", -2147483648.0, "-2147483648"},
    {"FullStopWhateverTheLocale", IDC_NEW_RATE, "5.94", 5.94, "5.94"},
    {"FifteenSignificantDigits", IDC_PREPAY_AMOUNT, "0.33333333333333333333", 0.33333333333333333333,
     "0.333333333333333"},
    {"TrailingZerosDropped", IDC_LOAN_AMOUNT, "1000000.000", 1000000, "1000000"},
    {"LargeAmountInExponentForm", IDC_LOAN_AMOUNT, "12345678901234567", 12345678901234567.0,
     "1.23456789012346e+16"},
};

INSTANTIATE_TEST_SUITE_P(Exchange, ExchangeReads, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Writing only: 1/3 comes out with fifteen threes, 5.94 unchanged and 0.0 as "0".
TEST_F(Exchange, OneThirdIsWrittenWithFifteenDigits)
{
    Dlg().m_loanAmount = 1.0 / 3.0;
    Dlg().m_annualRate = 5.94;
    Dlg().m_newRate = 0.0;
    Dlg().UpdateData(false);
    EXPECT_EQ(Edit(IDC_LOAN_AMOUNT)->text(), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(Edit(IDC_ANNUAL_RATE)->text(), QStringLiteral("5.94"));
    EXPECT_EQ(Edit(IDC_NEW_RATE)->text(), QStringLiteral("0"));
}

TEST_F(Exchange, FullStopUnderADecimalCommaLocale)
{
    // The C library of the running program may follow a locale with a decimal comma.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // setlocale's returned name is copied into a std::string above, since a later setlocale call
    // may overwrite it; when neither spelling of the German locale exists, setlocale returns null,
    // the locale stays as it was and the test is skipped.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no de_DE locale on this machine";
    ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("5.94"));
    ui::Type(Edit(IDC_NEW_RATE), QStringLiteral("3,25"));
    // The annual rate "5.94" comes before the new rate "3,25" in the exchange, so the read gets
    // through the full stop and stops at the comma.
    const bool read = Dlg().UpdateData(true);
    Dlg().m_prepayAmount = 1234.5;
    // Writes under the same locale, to check the written text still uses a full stop.
    Dlg().UpdateData(false);
    // Restored before any assertion, because a failing ASSERT below would return early and leave
    // the German locale for the tests after it.
    std::setlocale(LC_ALL, previous.c_str());

    EXPECT_FALSE(read) << "a decimal comma is no number, whatever the locale";
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("请输入一个数字。"));
    EXPECT_EQ(Dlg().m_annualRate, 5.94);
    // The new rate keeps its old value of 0.0 because its text was refused.
    EXPECT_EQ(Dlg().m_newRate, 0.0);
    EXPECT_EQ(Edit(IDC_ANNUAL_RATE)->text(), QStringLiteral("5.94"));
    EXPECT_EQ(Edit(IDC_PREPAY_AMOUNT)->text(), QStringLiteral("1234.5"));
}

// ---------------------------------------------------------------------------------------------
// A failing exchange: the message, where it stops, the focus

/// Every field of the form, in exchange order, to compare what an exchange changed.
struct Fields {
    // Dates are kept as their time values, so equality compares them to the second; the last pay
    // date is kept as text because it is exchanged as text.
    double loanAmount;
    int termMonths;
    double annualRate;
    int repayMethod;
    std::int64_t firstPayDate;
    QString lastPayDate;
    double prepayAmount;
    std::int64_t prepayDate;
    int prepayMode;
    int autoAdjust;
    int reduceMonths;
    std::int64_t rateChangeDate;
    double newRate;

    // Snapshot of the dialog's fields in exchange order, to compare before and after a failing
    // exchange.
    static Fields Of(const CTessvaleDlg& d)
    {
        return {d.m_loanAmount,  d.m_termMonths,         d.m_annualRate,           d.m_repayMethod,
                d.m_firstPayDate.GetTime(), d.m_lastPayDate, d.m_prepayAmount,   d.m_prepayDate.GetTime(),
                d.m_prepayMode,  d.m_autoAdjust,         d.m_reduceMonths,         d.m_rateChangeDate.GetTime(),
                d.m_newRate};
    }
    // Member-wise equality, used by the EXPECT_EQ on whole snapshots; PrintTo below prints every
    // member so a mismatch shows which field differs.
    bool operator==(const Fields&) const = default;
};

void PrintTo(const Fields& f, std::ostream* os)
{
    *os << "{" << f.loanAmount << ", " << f.termMonths << ", " << f.annualRate << ", " << f.repayMethod << ", "
        << f.firstPayDate << ", \"" << f.lastPayDate.toStdString() << "\", " << f.prepayAmount << ", "
        << f.prepayDate << ", " << f.prepayMode << ", " << f.autoAdjust << ", " << f.reduceMonths << ", "
        << f.rateChangeDate << ", " << f.newRate << "}";
}

/// The new values that the controls are given, field by field in exchange order.
const Fields kNewValues = {111.5, 222, 3.25, 1, Local(2030, 5, 6, 10, 20, 30).GetTime(), QStringLiteral("2040-01-01"),
                           44, Local(2031, 7, 8, 9, 10, 11).GetTime(), 1, 1, 9,
                           Local(2032, 9, 10, 11, 12, 13).GetTime(), 5.5};

/// The fields as an exchange that stopped at the control of `failingField` (index in exchange
/// order of the fields above) leaves them: the ones before it new, the rest old.
Fields StoppedAt(const Fields& oldValues, int failingField)
{
    // The failing field itself keeps its old value, because a refused text is not stored.
    Fields f = oldValues;
    const Fields& n = kNewValues;
    const int i = failingField;
    // Example: failingField 2, the annual rate, takes only the loan amount 111.5 and the term 222
    // from the new values; every later field stays old.
    if (i > 0) f.loanAmount = n.loanAmount;
    if (i > 1) f.termMonths = n.termMonths;
    if (i > 2) f.annualRate = n.annualRate;
    if (i > 3) f.repayMethod = n.repayMethod;
    if (i > 4) f.firstPayDate = n.firstPayDate;
    if (i > 5) f.lastPayDate = n.lastPayDate;
    if (i > 6) f.prepayAmount = n.prepayAmount;
    if (i > 7) f.prepayDate = n.prepayDate;
    if (i > 8) f.prepayMode = n.prepayMode;
    if (i > 9) f.autoAdjust = n.autoAdjust;
    if (i > 10) f.reduceMonths = n.reduceMonths;
    if (i > 11) f.rateChangeDate = n.rateChangeDate;
    if (i > 12) f.newRate = n.newRate;
    return f;
}

struct FailCase {
    const char* name;
    int id;
    // Only edits fail here: loan 0, term 1, annual rate 2, prepayment 6, months 10 and new rate
    // 12.
    int fieldIndex;  // position of the edit's field in the exchange order
    const char* text;
    // The warning text the single message box must show.
    const char* message;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class ExchangeFails : public Exchange, public ::testing::WithParamInterface<FailCase> {
protected:
    /// Gives every control a new value without starting any handler, as typing and picking would
    /// leave them.
    void EnterNewValues()
    {
        // The typed texts must stay in step with kNewValues: 111.5, 222, 3.25, 44, 9 and 5.5.
        const Fields& n = kNewValues;
        ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("111.5"));
        ui::Type(Edit(IDC_TERM_MONTHS), QStringLiteral("222"));
        ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("3.25"));
        ui::Choose(Combo(IDC_REPAY_METHOD), n.repayMethod);
        Picker(IDC_FIRST_PAY_DATE)->SetTime(CTime(n.firstPayDate));
        // Set directly rather than typed, since this edit is read-only.
        Edit(IDC_LAST_PAY_DATE)->setText(n.lastPayDate);
        ui::Type(Edit(IDC_PREPAY_AMOUNT), QStringLiteral("44"));
        Picker(IDC_PREPAY_DATE)->SetTime(CTime(n.prepayDate));
        // SetCurSel sends no SelChange, so the handling handler does not run and the reduce-months
        // edit is not made read-only before the months are typed into it below.
        Combo(IDC_PREPAY_MODE)->SetCurSel(n.prepayMode);
        {
            // Ticking the box reads the form; here it must only show the new state.
            const QSignalBlocker quiet(Check());
            Check()->setChecked(true);
        }
        ui::Type(Edit(IDC_REDUCE_MONTHS), QStringLiteral("9"));
        Picker(IDC_RATE_CHANGE_DATE)->SetTime(CTime(n.rateChangeDate));
        ui::Type(Edit(IDC_NEW_RATE), QStringLiteral("5.5"));
    }
};

TEST_P(ExchangeFails, AtTheEditWithTheMessageFocusAndSelection)
{
    const FailCase& c = GetParam();
    // Taken before any control changes, so StoppedAt can tell old values from new ones.
    const Fields before = Fields::Of(Dlg());
    EnterNewValues();
    // One box here would mean entering a value had already started an exchange.
    ASSERT_EQ(m_boxes.Count(), 0) << "entering values ran no exchange";
    const QString badText = QString::fromUtf8(c.text);
    // Overwrites the valid new value in that one edit with the bad text.
    ui::Type(Edit(c.id), badText);

    EXPECT_FALSE(Dlg().UpdateData(true));

    ASSERT_EQ(m_boxes.Count(), 1);
    const ui::ShownBox& box = m_boxes.Last();
    EXPECT_EQ(box.text, QString::fromUtf8(c.message));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.caption, QCoreApplication::applicationName());
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.owner, m_dlg.get());

    // Every field before the failing edit holds its new value and every field from it on its old
    // one; for TermBeyond32Bits only the loan amount becomes 111.5.
    EXPECT_EQ(Fields::Of(Dlg()), StoppedAt(before, c.fieldIndex));

    EXPECT_EQ(Edit(c.id)->text(), badText) << "the edit keeps what was typed";
    EXPECT_EQ(Dlg().focusWidget(), Edit(c.id));
    // Brings the dialog back to the front so the application-wide focus and the full selection of
    // the bad text can be checked.
    ASSERT_TRUE(ui::Reactivate(Dlg()));
    EXPECT_EQ(QApplication::focusWidget(), Edit(c.id));
    EXPECT_EQ(Edit(c.id)->selectedText(), badText);
}

const char* const kNumber = "请输入一个数字。";
const char* const kInteger = "请输入一个整数。";

// 2147483648 is one past the largest int, so it is refused as a term; ".5" and "7.9" are no
// integers; "５" is full width and not an ASCII digit.
const FailCase kFailCases[] = {
    {"EmptyLoanAmount", IDC_LOAN_AMOUNT, 0, "", kNumber},
    {"LettersInTheTerm", IDC_TERM_MONTHS, 1, "abc", kInteger},
    {"BlankTerm", IDC_TERM_MONTHS, 1, "   ", kInteger},
    {"TermBeyond32Bits", IDC_TERM_MONTHS, 1, "2147483648", kInteger},
    {"NotANumberRate", IDC_ANNUAL_RATE, 2, "nan", kNumber},
    {"InfinitePrepayment", IDC_PREPAY_AMOUNT, 6, "inf", kNumber},
    {"OverflowingPrepayment", IDC_PREPAY_AMOUNT, 6, "1e999", kNumber},
    {"MonthsBelow32Bits", IDC_REDUCE_MONTHS, 10, "-2147483649", kInteger},
    {"MonthsStartingWithAPoint", IDC_REDUCE_MONTHS, 10, ".5", kInteger},
    {"CommaFirstNewRate", IDC_NEW_RATE, 12, ",5", kNumber},
    {"FullWidthDigitsNewRate", IDC_NEW_RATE, 12, "５", kNumber},
    // Text after the number: refused, never read as the number before it.
    {"MisplacedCommasInTheLoan", IDC_LOAN_AMOUNT, 0, "1,00,000", kNumber},
    {"HanUnitTwiceAfterTheLoan", IDC_LOAN_AMOUNT, 0, "100万万", kNumber},
    {"PercentSignAfterTheLoan", IDC_LOAN_AMOUNT, 0, "100%", kNumber},
    {"HexadecimalLoan", IDC_LOAN_AMOUNT, 0, "0x10", kNumber},
    {"HanUnitAfterTheTerm", IDC_TERM_MONTHS, 1, "12个月", kInteger},
    {"LettersAfterTheTerm", IDC_TERM_MONTHS, 1, "12abc", kInteger},
    {"HexadecimalTerm", IDC_TERM_MONTHS, 1, "0x10", kInteger},
    {"PercentSignTwiceAfterTheRate", IDC_ANNUAL_RATE, 2, "4.9%%", kNumber},
    {"DecimalCommaInTheRate", IDC_ANNUAL_RATE, 2, "4,9", kNumber},
    {"HexPrefixAloneAsPrepayment", IDC_PREPAY_AMOUNT, 6, "0x", kNumber},
    {"DecimalsInTheMonths", IDC_REDUCE_MONTHS, 10, "7.9", kInteger},
    {"HanUnitAfterTheNewRate", IDC_NEW_RATE, 12, "3.5万", kNumber},
    {"HanUnitAloneAsPrepayment", IDC_PREPAY_AMOUNT, 6, "万", kNumber},
};

INSTANTIATE_TEST_SUITE_P(Exchange, ExchangeFails, ::testing::ValuesIn(kFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Exchange, CommandStopsWhereAFieldCannotBeRead)
{
    ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("120"));
    ui::Type(Edit(IDC_TERM_MONTHS), QStringLiteral("12"));
    ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("6"));
    ui::Click(ui::Find<QPushButton>(Dlg(), IDC_CALCULATE));
    ASSERT_EQ(Dlg().m_termMonths, 12);
    // A copy of the computed plan, to show afterwards that the failed command changed nothing.
    const CPlanTable before = Dlg().Plan();

    // A bad term between a new loan and a new rate: the message, and nothing computed or lost.
    ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("240"));
    ui::Type(Edit(IDC_TERM_MONTHS), QStringLiteral("x"));
    ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("12"));
    // The command reads the form first: the loan 240 is read, then the term "x" stops it before
    // the rate and before any computing.
    ui::Click(ui::Find<QPushButton>(Dlg(), IDC_CALCULATE));

    // The first calculation showed no box, so this one is the refused term's.
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("请输入一个整数。"));
    const CListCtrl& schedule = Dlg().m_resultSheet.m_repayPage.m_list;
    ASSERT_EQ(schedule.GetItemCount(), 12);
    EXPECT_EQ(schedule.GetItemText(0, 2), QStringLiteral("   10.00")) << "the plan of 120 stays";
    // Compares the payment storage byte for byte with the copy, so any change in it, even one
    // equal as a number, fails.
    EXPECT_EQ(std::memcmp(&Dlg().Plan().m_payment, &before.m_payment, sizeof before.m_payment), 0);
    // What was typed stays, the unreadable text focused and selected for correction.
    EXPECT_EQ(Edit(IDC_LOAN_AMOUNT)->text(), QStringLiteral("240"));
    EXPECT_EQ(Edit(IDC_TERM_MONTHS)->text(), QStringLiteral("x"));
    EXPECT_EQ(Edit(IDC_ANNUAL_RATE)->text(), QStringLiteral("12"));
    EXPECT_EQ(Dlg().focusWidget(), Edit(IDC_TERM_MONTHS));
    EXPECT_EQ(Edit(IDC_TERM_MONTHS)->selectedText(), QStringLiteral("x"));
}

// Three unreadable edits, yet the exchange stops at the first one, the loan amount, so only its
// number message is shown, never the term's integer message.
TEST_F(Exchange, OnlyTheFirstFailureIsReported)
{
    ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("a"));
    ui::Type(Edit(IDC_TERM_MONTHS), QStringLiteral("b"));
    ui::Type(Edit(IDC_NEW_RATE), QStringLiteral("c"));
    EXPECT_FALSE(Dlg().UpdateData(true));
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("请输入一个数字。"));
    EXPECT_EQ(Dlg().focusWidget(), Edit(IDC_LOAN_AMOUNT));
}

// No check at all: any text, even one that is no date, is read as it stands.
TEST_F(Exchange, ReadOnlyLastDateIsReadBackAsText)
{
    Edit(IDC_LAST_PAY_DATE)->setText(QStringLiteral("随便"));
    EXPECT_TRUE(Dlg().UpdateData(true));
    EXPECT_EQ(Dlg().m_lastPayDate, QStringLiteral("随便"));
}

// ---------------------------------------------------------------------------------------------
// Selection indexes

TEST_F(Exchange, WhatAPickListShowsIsWhatIsRead)
{
    // Both pick lists of the main form follow the same rules.
    for (int id : {IDC_REPAY_METHOD, IDC_PREPAY_MODE}) {
        SCOPED_TRACE(id);
        CComboBox* combo = Combo(id);
        EXPECT_FALSE(combo->isEditable());
        EXPECT_EQ(combo->lineEdit(), nullptr) << "no text part to type into";
        ui::Choose(combo, 1);
        // Text that starts no item picks nothing and leaves the item shown.
        ui::Type(combo, QStringLiteral("其他"));
        EXPECT_EQ(combo->GetCurSel(), 1);
        EXPECT_EQ(combo->currentText(), combo->itemText(1));
        // Up from item 1 goes to item 0, and the box shows that item's text.
        QTest::keyClick(combo, Qt::Key_Up);
        EXPECT_EQ(combo->GetCurSel(), 0);
        EXPECT_EQ(combo->currentText(), combo->itemText(0));
    }
    EXPECT_TRUE(Dlg().UpdateData(true));
    EXPECT_EQ(Dlg().m_repayMethod, 0);
    EXPECT_EQ(Dlg().m_prepayMode, 0);

    // Typing an item's first characters picks it, as a choice does.
    ui::Type(Combo(IDC_REPAY_METHOD), QStringLiteral("等额本息"));
    // The read's result is not checked here; only the picked index is.
    Dlg().UpdateData(true);
    EXPECT_EQ(Dlg().m_repayMethod, 1);
}

TEST_F(Exchange, PickingAnItemByKeysStartsItsHandler)
{
    // Handling 0 leaves edit 1015 editable; the handling handler makes it read-only for handling 1,
    // so it shows that a pick by the keyboard starts the handler as a pick by the mouse does.
    ui::Choose(Combo(IDC_PREPAY_MODE), 0);
    ASSERT_FALSE(Edit(IDC_REDUCE_MONTHS)->isReadOnly());
    // "减少" starts item 1 of this list.
    ui::Type(Combo(IDC_PREPAY_MODE), QStringLiteral("减少"));
    EXPECT_EQ(Combo(IDC_PREPAY_MODE)->GetCurSel(), 1);
    EXPECT_TRUE(Edit(IDC_REDUCE_MONTHS)->isReadOnly());
    QTest::keyClick(Combo(IDC_PREPAY_MODE), Qt::Key_Up);
    EXPECT_EQ(Combo(IDC_PREPAY_MODE)->GetCurSel(), 0);
    EXPECT_FALSE(Edit(IDC_REDUCE_MONTHS)->isReadOnly());
    // Leaving the list by Tab must not change what it picked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), Combo(IDC_PREPAY_MODE));
    EXPECT_TRUE(Dlg().UpdateData(true));
    EXPECT_EQ(Dlg().m_prepayMode, 0);
}

TEST_F(Exchange, IndexWithoutAnItemShowsAnEmptyBox)
{
    // 2 is already past the last item of this list, as 99 is; -2 and -1 are before the first.
    for (const int index : {-1, 2, 99, -2}) {
        SCOPED_TRACE(testing::Message() << "index " << index);
        // Item 1 is picked first, so an empty box afterwards shows the write really cleared it.
        ui::Choose(Combo(IDC_REPAY_METHOD), 1);
        Dlg().m_repayMethod = index;
        Dlg().UpdateData(false);
        EXPECT_EQ(Combo(IDC_REPAY_METHOD)->GetCurSel(), -1);
        EXPECT_EQ(Combo(IDC_REPAY_METHOD)->currentIndex(), -1);
        EXPECT_EQ(Combo(IDC_REPAY_METHOD)->currentText(), QString());
        Dlg().UpdateData(true);
        EXPECT_EQ(Dlg().m_repayMethod, -1) << "what the box shows is what is read";
    }
    // A valid index again shows its item.
    Dlg().m_repayMethod = 1;
    Dlg().UpdateData(false);
    EXPECT_EQ(Combo(IDC_REPAY_METHOD)->GetCurSel(), 1);
    EXPECT_EQ(Combo(IDC_REPAY_METHOD)->currentText(), QStringLiteral("等额本息"));
}

// ---------------------------------------------------------------------------------------------
// Check states

TEST_F(Exchange, CheckStatesInAndOut)
{
    // The field written, the state the box then shows, and the field's value both after that write
    // and after reading it back.
    struct Case {
        int field;
        Qt::CheckState shown;
        int readBack;
    };
    // The box shows three states, 2 being partly checked; example: 7 shows unchecked and the write
    // itself sets the field to 0.
    for (const Case& c : {Case{1, Qt::Checked, 1}, Case{2, Qt::PartiallyChecked, 2}, Case{0, Qt::Unchecked, 0},
                          Case{7, Qt::Unchecked, 0}, Case{-1, Qt::Unchecked, 0}}) {
        Dlg().m_autoAdjust = c.field;
        Dlg().UpdateData(false);
        EXPECT_EQ(Check()->checkState(), c.shown) << c.field;
        EXPECT_EQ(Dlg().m_autoAdjust, c.readBack) << "an unknown state is first set to 0";
        Dlg().UpdateData(true);
        EXPECT_EQ(Dlg().m_autoAdjust, c.readBack) << c.field;
    }
}

// ---------------------------------------------------------------------------------------------
// Dates

TEST_F(Exchange, PickedDateKeepsTheTimeOfDay)
{
    // Records the time of day the field already holds, to compare after a new date is picked.
    CLocalDate date;
    int hour = 0, minute = 0, second = 0;
    ASSERT_TRUE(Dlg().m_firstPayDate.GetLocalDateTime(date, hour, minute, second));

    ui::Pick(Picker(IDC_FIRST_PAY_DATE), QDate(2031, 6, 17));
    ASSERT_TRUE(Dlg().UpdateData(true));

    CLocalDate picked;
    int h = -1, m = -1, s = -1;
    ASSERT_TRUE(Dlg().m_firstPayDate.GetLocalDateTime(picked, h, m, s));
    EXPECT_EQ(picked.year, 2031);
    EXPECT_EQ(picked.month, 6);
    EXPECT_EQ(picked.day, 17);
    // Only the date changes; the time of day the field had is kept.
    EXPECT_EQ(QTime(h, m, s), QTime(hour, minute, second));
}

TEST_F(Exchange, DateFieldIsShownAsLocalDateAndTime)
{
    Dlg().m_rateChangeDate = Local(2027, 11, 30, 23, 45, 6);
    Dlg().UpdateData(false);
    EXPECT_EQ(Picker(IDC_RATE_CHANGE_DATE)->dateTime(),
              QDateTime(QDate(2027, 11, 30), QTime(23, 45, 6), Qt::LocalTime));
    // The picker shows only the date, yet the time of day is kept in its value and read back
    // below.
    EXPECT_EQ(Picker(IDC_RATE_CHANGE_DATE)->text(), QStringLiteral("2027/11/30"));
    Dlg().UpdateData(true);
    EXPECT_EQ(Dlg().m_rateChangeDate, Local(2027, 11, 30, 23, 45, 6));
}

TEST_F(Exchange, DateBefore1900ReadsAsTheEpoch)
{
    // Set directly on the picker, a date before 1900 with a time of noon.
    Picker(IDC_RATE_CHANGE_DATE)->setDateTime(QDateTime(QDate(1899, 12, 31), QTime(12, 0), Qt::LocalTime));
    EXPECT_TRUE(Dlg().UpdateData(true));
    EXPECT_EQ(m_boxes.Count(), 0);
    // No message; the field becomes the time value 0.
    EXPECT_EQ(Dlg().m_rateChangeDate, CTime(0));
}

TEST_F(Exchange, DateTheTimeValueCannotHoldStopsTheExchange)
{
    // The new rate is exchanged after the rate-change date, so if it stays 0.0 below, the exchange
    // stopped at the date.
    ui::Type(Edit(IDC_NEW_RATE), QStringLiteral("8"));
    ui::Pick(Picker(IDC_RATE_CHANGE_DATE), QDate(1950, 6, 1));
    EXPECT_FALSE(Dlg().UpdateData(true));
    ASSERT_EQ(m_boxes.Count(), 1);
    // The message is the system's text for the failed conversion, shown with the same warning icon
    // as the number messages.
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("The parameter is incorrect."));
    EXPECT_EQ(m_boxes.Last().icon, QMessageBox::Warning);
    EXPECT_EQ(Dlg().m_newRate, 0.0) << "the exchange stopped before edit 1003";

    // A date too late for the time value fails the same way, with a second box.
    ui::Pick(Picker(IDC_RATE_CHANGE_DATE), QDate(3001, 1, 2));
    EXPECT_FALSE(Dlg().UpdateData(true));
    EXPECT_EQ(m_boxes.Count(), 2);
}

// ---------------------------------------------------------------------------------------------
// Writing fields into controls starts no handler

TEST_F(Exchange, WritingTheFormStartsNoHandler)
{
    // A booking at the slot of 2024-05-20 (first payment 2024-03-15: slot 3).
    Picker(IDC_FIRST_PAY_DATE)->SetTime(Local(2024, 3, 15, 12));
    ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2024, 5, 20));
    ui::Type(Edit(IDC_PREPAY_AMOUNT), QStringLiteral("500"));
    ui::Choose(Combo(IDC_PREPAY_MODE), 1);
    // Booking shows one message box; it is counted here so that any further box shows up later.
    ui::Click(ui::Find<QPushButton>(Dlg(), IDC_SUBMIT_PREPAY));
    ASSERT_EQ(m_boxes.Count(), 1);
    // The booking lands in slot 3 of the plan.
    ASSERT_EQ(Dlg().Plan().m_prepay[3], 500.0);

    // Back to handling 0 and an empty slot, with the edit and check box editable.
    ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2024, 9, 20));
    ui::Choose(Combo(IDC_PREPAY_MODE), 0);
    ASSERT_FALSE(Edit(IDC_REDUCE_MONTHS)->isReadOnly());
    ASSERT_TRUE(Check()->isEnabled());

    // Writing the booked slot's date and handling 1 by an exchange: had the date handler run, the
    // amount would be loaded from the booking; had the handling handler run, edit 1015 would be
    // read-only and the check box disabled.
    Dlg().m_prepayDate = Local(2024, 5, 20, 8);
    Dlg().m_prepayAmount = 0.0;
    Dlg().m_prepayMode = 1;
    Dlg().m_autoAdjust = 1;
    // The write must only set the controls, not start the date or handling handlers.
    Dlg().UpdateData(false);

    // The amount shows the written 0, not the booked 500 that the date handler would load.
    EXPECT_EQ(Edit(IDC_PREPAY_AMOUNT)->text(), QStringLiteral("0"));
    EXPECT_EQ(Dlg().m_prepayAmount, 0.0);
    EXPECT_FALSE(Edit(IDC_REDUCE_MONTHS)->isReadOnly());
    EXPECT_TRUE(Check()->isEnabled());
    EXPECT_EQ(m_boxes.Count(), 1);
    // Once the write is over, the dialog is no longer in an exchange.
    EXPECT_FALSE(Dlg().InExchange());
}

TEST_F(Exchange, TypingIntoTheLoanAmountTriggersNothing)
{
    // Typing only changes the edit; the field stays 0.0 until an exchange reads it, and no message
    // box is shown.
    ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("123"));
    EXPECT_EQ(Dlg().m_loanAmount, 0.0);
    EXPECT_EQ(m_boxes.Count(), 0);
}

}  // namespace
