// The prepayment group of the main form, driven offscreen: booking at the slot of a date, the
// message that names the slot, loading a slot back when the date changes, and the rules that make
// edit 1015 read-only and check box 1017 enabled.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <functional>

#include "PlanTable.h"
#include "Resource.h"
#include "TessvaleDlg.h"
#include "UiTestSupport.h"

namespace {

const QDate kFirstPayDate(2010, 5, 20);

/// A handling as the user leaves combo box 1016: an item chosen with the mouse, or none.
enum class Handling { None = -1, Shorten = 0, Lower = 1 };

/// The main form with a first payment date of 2010-05-20, driven as a person would.
class Form {
public:
    Form()
    {
        dlg.show();
        ui::Pick(Picker(IDC_FIRST_PAY_DATE), kFirstPayDate);
    }

    QLineEdit* Edit(int id) { return ui::Find<QLineEdit>(dlg, id); }
    CComboBox* Combo(int id) { return ui::Find<CComboBox>(dlg, id); }
    CDateTimeCtrl* Picker(int id) { return ui::Find<CDateTimeCtrl>(dlg, id); }
    QCheckBox* AutoAdjust() { return ui::Find<QCheckBox>(dlg, IDC_AUTO_ADJUST); }
    QLineEdit* ReduceMonths() { return Edit(IDC_REDUCE_MONTHS); }
    const CPlanTable& Plan() const { return dlg.Plan(); }

    /// Loan terms as typed and chosen by the user (method item 0 equal principal, 1 installment).
    void EnterLoan(const QString& loan, const QString& term, const QString& rate, int method)
    {
        ui::Type(Edit(IDC_LOAN_AMOUNT), loan);
        ui::Type(Edit(IDC_TERM_MONTHS), term);
        ui::Type(Edit(IDC_ANNUAL_RATE), rate);
        ui::Choose(Combo(IDC_REPAY_METHOD), method);
    }

    /// Clicks a button and answers every message box that it shows; returns them. `whileOpen`
    /// runs while a box is still open.
    std::vector<ui::ShownBox> Press(int id, std::function<void(QMessageBox*)> whileOpen = {})
    {
        ui::BoxAnswerer answerer;
        if (whileOpen)
            answerer.WhileOpen(std::move(whileOpen));
        ui::Click(ui::Find<QPushButton>(dlg, id));
        return answerer.Boxes();
    }

    /// Fills the prepayment group (the date first, since a new date loads its slot into the group)
    /// and presses its "提交"; returns the boxes shown. A null `months` leaves edit 1015 alone.
    std::vector<ui::ShownBox> Book(const QDate& date, const QString& amount, Handling handling,
                                   const QString& months = QString(), bool autoAdjust = false,
                                   std::function<void(QMessageBox*)> whileOpen = {})
    {
        ui::Pick(Picker(IDC_PREPAY_DATE), date);
        ui::Type(Edit(IDC_PREPAY_AMOUNT), amount);
        if (handling == Handling::Shorten)
            ui::Choose(Combo(IDC_PREPAY_MODE), 0);
        if (!months.isNull())
            ui::Type(ReduceMonths(), months);
        if (autoAdjust != AutoAdjust()->isChecked())
            ui::Click(AutoAdjust());
        // Handling 1 last: it makes edit 1015 read-only and disables the check box.
        if (handling == Handling::Lower)
            ui::Choose(Combo(IDC_PREPAY_MODE), 1);
        return Press(IDC_SUBMIT_PREPAY, std::move(whileOpen));
    }

    std::vector<QStringList> PrepayRows() { return ui::Rows(dlg.m_resultSheet.m_prepayPage.m_list); }
    std::vector<QStringList> ScheduleRows() { return ui::Rows(dlg.m_resultSheet.m_repayPage.m_list); }

    /// Number of slots whose four booking values are not all initial.
    int BookedSlots() const
    {
        int count = 0;
        for (int s = 0; s < PLAN_SLOTS; ++s) {
            if (Plan().m_prepay[s] != 0.0 || Plan().m_prepayModeAt[s] != PREPAY_NONE ||
                Plan().m_reduceMonthsAt[s] != 0 || Plan().m_autoAdjustAt[s] != 0)
                ++count;
        }
        return count;
    }

    CTessvaleDlg dlg;
};

/// The state of edit 1015 and check box 1017 that the rules set.
struct GroupState {
    bool monthsReadOnly;
    bool autoAdjustEnabled;
    friend bool operator==(const GroupState&, const GroupState&) = default;
    friend std::ostream& operator<<(std::ostream& out, const GroupState& s)
    {
        return out << "{edit 1015 " << (s.monthsReadOnly ? "read-only" : "editable") << ", check box 1017 "
                   << (s.autoAdjustEnabled ? "enabled" : "disabled") << "}";
    }
};

GroupState StateOf(Form& form)
{
    // Edit 1015 is made read-only, never disabled: it always stays enabled.
    EXPECT_TRUE(form.ReduceMonths()->isEnabled());
    return {form.ReduceMonths()->isReadOnly(), form.AutoAdjust()->isEnabled()};
}

void SetState(Form& form, GroupState state)
{
    form.dlg.m_reduceMonthsEdit.SetReadOnly(state.monthsReadOnly);
    form.dlg.m_autoAdjustButton.EnableWindow(state.autoAdjustEnabled);
}

QString Row(int slot)
{
    return QString::number(slot + 1).rightJustified(6);
}

const QString kShortenText = QStringLiteral("缩短还款期");
const QString kLowerText = QStringLiteral("减少月还款额");

// The payment slot of each date and the text of the message that reports it; only slots 1 to 360
// take the booking. Slots worked out by hand: 12 × years + months, plus 1 from the 20th on.
TEST(PrepaymentEntry, BooksAtTheSlotOfTheDateAndReportsIt)
{
    struct Case {
        QDate date;
        int slot;
        const char* message;
    };
    const Case cases[] = {
        {QDate(2010, 5, 20), 1, "已登记提前还款：2010-05-20，随第2期还款，1,234.50 元，缩短还款期，减少还款期 7 个月"},     {QDate(2010, 5, 19), 0, "未登记提前还款：2010-05-19 在首个还款日之前"},
        {QDate(2010, 6, 19), 1, "已登记提前还款：2010-06-19，随第2期还款，1,234.50 元，缩短还款期，减少还款期 7 个月"},     {QDate(2010, 6, 20), 2, "已登记提前还款：2010-06-20，随第3期还款，1,234.50 元，缩短还款期，减少还款期 7 个月"},
        {QDate(2011, 5, 20), 13, "已登记提前还款：2011-05-20，随第14期还款，1,234.50 元，缩短还款期，减少还款期 7 个月"},   {QDate(2009, 12, 25), -4, "未登记提前还款：2009-12-25 在首个还款日之前"},
        {QDate(2040, 5, 19), 360, "已登记提前还款：2040-05-19，在第360期之后，1,234.50 元，缩短还款期，减少还款期 7 个月"}, {QDate(2040, 5, 20), 361, "未登记提前还款：2040-05-20 超出360期"},
        {QDate(2100, 1, 1), 1076, "未登记提前还款：2100-01-01 超出360期"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Form form;  // a form of its own, so that no other case's booking is in the table
        ui::Type(form.Edit(IDC_TERM_MONTHS), QStringLiteral("360"));
        const auto boxes = form.Book(c.date, QStringLiteral("1234.5"), Handling::Shorten, QStringLiteral("7"));

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes[0].caption, QCoreApplication::applicationName());
        EXPECT_EQ(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
        EXPECT_EQ(boxes[0].owner, &form.dlg);

        const bool stored = c.slot >= 1 && c.slot <= MAX_PAYMENTS;
        EXPECT_EQ(form.BookedSlots(), stored ? 1 : 0);
        if (stored) {
            EXPECT_EQ(form.Plan().m_prepay[c.slot], 1234.5);
            EXPECT_EQ(form.Plan().m_prepayModeAt[c.slot], PREPAY_SHORTEN_TERM);
            EXPECT_EQ(form.Plan().m_reduceMonthsAt[c.slot], 7);
            EXPECT_EQ(form.Plan().m_autoAdjustAt[c.slot], 0);
        }
        // The list shows slots 0 to 359 of the term: a booking at 360 is stored, not listed.
        const auto rows = form.PrepayRows();
        if (stored && c.slot < MAX_PAYMENTS) {
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0], (QStringList{Row(c.slot), QStringLiteral(" 1234.50"), kShortenText, QStringLiteral("7")}));
        } else {
            EXPECT_TRUE(rows.empty());
        }
    }
}

TEST(PrepaymentEntry, BookingTwiceAtOneSlotKeepsTheSecond)
{
    Form form;
    form.EnterLoan("120", "12", "6", 0);
    form.Book(QDate(2010, 6, 20), "30", Handling::Shorten, "3", true);
    // 2010-07-19 lies on the same slot 2; the first booking's four values are all replaced.
    form.Book(QDate(2010, 7, 19), "45.5", Handling::Lower, "4", false);

    EXPECT_EQ(form.BookedSlots(), 1);
    EXPECT_EQ(form.Plan().m_prepay[2], 45.5);
    EXPECT_EQ(form.Plan().m_prepayModeAt[2], PREPAY_LOWER_PAYMENT);
    EXPECT_EQ(form.Plan().m_reduceMonthsAt[2], 0);
    EXPECT_EQ(form.Plan().m_autoAdjustAt[2], 0);
    const auto rows = form.PrepayRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (QStringList{Row(2), "   45.50", kLowerText, "0"}));
}

TEST(PrepaymentEntry, LoweringThePaymentStoresNoMonths)
{
    Form form;
    form.EnterLoan("120", "12", "6", 0);
    // 5 typed while the edit is still editable; choosing "减少月还款额" then makes it read-only.
    form.Book(QDate(2010, 6, 20), "30", Handling::Lower, "5");

    EXPECT_EQ(form.Plan().m_prepayModeAt[2], PREPAY_LOWER_PAYMENT);
    EXPECT_EQ(form.Plan().m_reduceMonthsAt[2], 0);
    EXPECT_EQ(form.dlg.m_reduceMonths, 5);
    // Submitting writes no field back: the edit still shows what was typed.
    EXPECT_EQ(form.ReduceMonths()->text(), "5");
    const auto rows = form.PrepayRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (QStringList{Row(2), "   30.00", kLowerText, "0"}));
}

// 120 over 12 months at 6 %, equal principal, 30 prepaid at slot 2 with 3 months given. By hand:
// the principal parts after slot 2 are 90 / 9 = 10 each, so 30 is reached (equality too) at the
// third: 2 months worked out, 10 payments, the last on 2011-02-20. Given months are used as they
// are while auto-adjust is clear: 9 payments, the last on 2011-01-20.
TEST(PrepaymentEntry, WorkedOutMonthsReplaceGivenOnesWhenAutoAdjustIsSet)
{
    struct Case {
        bool autoAdjust;
        int months;
        const char* lastPayDate;
    };
    for (const Case c : {Case{true, 2, "2011-02-20"}, Case{false, 3, "2011-01-20"}}) {
        SCOPED_TRACE(c.autoAdjust ? "auto-adjust set" : "auto-adjust clear");
        Form form;
        form.EnterLoan("120", "12", "6", 0);
        form.Book(QDate(2010, 6, 20), "30", Handling::Shorten, "3", c.autoAdjust);
        EXPECT_EQ(form.Plan().m_reduceMonthsAt[2], 3);
        EXPECT_EQ(form.Plan().m_autoAdjustAt[2], c.autoAdjust ? 1 : 0);

        EXPECT_TRUE(form.Press(IDC_CALCULATE).empty());
        EXPECT_EQ(form.Plan().m_reduceMonthsAt[2], c.months);
        // The form's prepayment date lies on slot 2, so edit 1015 shows that slot's months.
        EXPECT_EQ(form.ReduceMonths()->text(), QString::number(c.months));
        EXPECT_EQ(form.Edit(IDC_LAST_PAY_DATE)->text(), c.lastPayDate);
        EXPECT_EQ(static_cast<int>(form.ScheduleRows().size()), 12 - c.months);
        // Calculate refreshes the prepayment list: it shows the months the plan takes off.
        const auto rows = form.PrepayRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][3], QString::number(c.months));
    }
}

// What edit 1015 shows after Calculate when the form's prepayment date lies elsewhere: 0 on a
// slot without a booking; the typed months before the first payment and past the table's end.
TEST(PrepaymentEntry, CalculateShowsTheMonthsOfTheFormsPrepaymentDate)
{
    struct Case {
        QDate formDate;
        const char* shown;
    };
    const Case cases[] = {
        {QDate(2010, 6, 20), "2"},   // slot 2, the booking
        {QDate(2010, 8, 20), "0"},   // slot 4, empty
        {QDate(2010, 5, 19), "9"},   // slot 0
        {QDate(2040, 5, 20), "9"},   // slot 361
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formDate.toString(Qt::ISODate).toStdString());
        Form form;
        form.EnterLoan("120", "12", "6", 0);
        form.Book(QDate(2010, 6, 20), "30", Handling::Shorten, "0");
        ui::Pick(form.Picker(IDC_PREPAY_DATE), c.formDate);
        ui::Type(form.ReduceMonths(), "9");
        form.Press(IDC_CALCULATE);
        EXPECT_EQ(form.Plan().m_reduceMonthsAt[2], 2);
        EXPECT_EQ(form.ReduceMonths()->text(), c.shown);
    }
}

// A new prepayment date loads its slot into the group and applies the date handler's rule; a date
// on slot 0 or less, or past the table, changes nothing. Each case starts from the state opposite
// to the one expected, so that every rule shows.
TEST(PrepaymentEntry, DateChangeLoadsTheSlotAndAppliesTheDateRule)
{
    Form form;
    form.EnterLoan("1000", "360", "6", 1);
    form.Book(QDate(2010, 6, 20), "100", Handling::Lower, "5");          // slot 2
    form.Book(QDate(2010, 7, 20), "200", Handling::Shorten, "4", true);  // slot 3
    form.Book(QDate(2010, 8, 20), "300", Handling::Shorten, "6");        // slot 4
    form.Book(QDate(2010, 9, 20), "0", Handling::None, "8", true);       // slot 5, no handling
    form.Book(QDate(2010, 10, 20), "500", Handling::Lower, QString(), true);    // slot 6
    form.Book(QDate(2040, 5, 19), "600", Handling::Lower);               // slot 360
    ASSERT_EQ(form.BookedSlots(), 6);
    ASSERT_EQ(form.Plan().m_prepayModeAt[5], PREPAY_NONE);
    ASSERT_EQ(form.Plan().m_autoAdjustAt[5], 1);
    ASSERT_EQ(form.Plan().m_reduceMonthsAt[5], 0);
    ASSERT_EQ(form.Plan().m_autoAdjustAt[6], 1);

    const GroupState readOnlyDisabled{true, false}, readOnlyEnabled{true, true};
    const GroupState editableEnabled{false, true}, editableDisabled{false, false};
    struct Case {
        QDate date;
        GroupState before;
        bool loads;
        const char* amount;  // edit 1010 afterwards
        int mode;            // selection of combo box 1016 afterwards
        const char* months;  // edit 1015 afterwards
        bool checked;        // check box 1017 afterwards
        GroupState after;
    };
    const Case cases[] = {
        {QDate(2010, 6, 20), editableEnabled, true, "100", 1, "0", false, readOnlyDisabled},
        {QDate(2010, 7, 20), editableDisabled, true, "200", 0, "4", true, readOnlyEnabled},
        {QDate(2010, 8, 20), readOnlyDisabled, true, "300", 0, "6", false, editableEnabled},
        // Handling -1 with the flag set: the date handler enables the check box.
        {QDate(2010, 9, 20), editableDisabled, true, "0", -1, "0", true, readOnlyEnabled},
        {QDate(2010, 10, 20), editableEnabled, true, "500", 1, "0", true, readOnlyDisabled},
        // A slot without a booking clears the group, whatever was typed there.
        {QDate(2010, 11, 20), readOnlyDisabled, true, "0", -1, "0", false, editableEnabled},
        {QDate(2040, 5, 19), editableEnabled, true, "600", 1, "0", false, readOnlyDisabled},
        // Slots 0, -4 and 361: nothing is loaded and no rule applies.
        {QDate(2010, 5, 19), readOnlyDisabled, false, "77", 0, "13", true, readOnlyDisabled},
        {QDate(2009, 12, 25), editableEnabled, false, "77", 0, "13", true, editableEnabled},
        {QDate(2040, 5, 20), readOnlyEnabled, false, "77", 0, "13", true, readOnlyEnabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        // Something else in the group first, which a load must replace.
        SetState(form, editableEnabled);
        ui::Type(form.Edit(IDC_PREPAY_AMOUNT), "77");
        ui::Choose(form.Combo(IDC_PREPAY_MODE), 0);
        ui::Type(form.ReduceMonths(), "13");
        form.AutoAdjust()->setChecked(true);
        SetState(form, c.before);

        ui::Pick(form.Picker(IDC_PREPAY_DATE), c.date);

        EXPECT_EQ(form.Edit(IDC_PREPAY_AMOUNT)->text(), c.amount);
        EXPECT_EQ(form.Combo(IDC_PREPAY_MODE)->GetCurSel(), c.mode);
        if (c.mode == -1) {
            EXPECT_TRUE(form.Combo(IDC_PREPAY_MODE)->currentText().isEmpty());
        }
        EXPECT_EQ(form.ReduceMonths()->text(), c.months);
        EXPECT_EQ(form.AutoAdjust()->isChecked(), c.checked);
        EXPECT_EQ(StateOf(form), c.after);
        EXPECT_EQ(form.dlg.m_prepayAmount, QString(c.amount).toDouble());
    }
    EXPECT_EQ(form.BookedSlots(), 6);
}

// The handling box's rule, with handlings chosen with the mouse and each case starting from a
// state that the rule must change or, where the rule says so, leave as it is.
TEST(PrepaymentEntry, HandlingChangeAppliesTheComboRule)
{
    struct Case {
        int item;
        bool checked;
        GroupState before;
        GroupState after;
    };
    const Case cases[] = {
        {1, false, {false, true}, {true, false}},
        {1, true, {false, true}, {true, false}},
        {0, false, {true, false}, {false, true}},
        // Handling 0 with the flag set leaves the edit as it was and enables the check box.
        {0, true, {false, false}, {false, true}},
        {0, true, {true, false}, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << (c.checked ? ", checked" : ", clear") << ", from "
                                        << c.before);
        Form form;
        ui::Type(form.Edit(IDC_PREPAY_AMOUNT), "55");
        ui::Type(form.ReduceMonths(), "4");
        form.AutoAdjust()->setChecked(c.checked);
        SetState(form, c.before);

        ui::Choose(form.Combo(IDC_PREPAY_MODE), c.item);

        EXPECT_EQ(StateOf(form), c.after);
        // Beyond reading the form the handler changes no field and nothing in the table.
        EXPECT_EQ(form.dlg.m_prepayMode, c.item);
        EXPECT_EQ(form.dlg.m_prepayAmount, 55.0);
        EXPECT_EQ(form.Edit(IDC_PREPAY_AMOUNT)->text(), "55");
        EXPECT_EQ(form.ReduceMonths()->text(), "4");
        EXPECT_EQ(form.AutoAdjust()->isChecked(), c.checked);
        EXPECT_EQ(form.BookedSlots(), 0);
    }
}

// The handling box's rule meets handling -1 when its exchange stops before combo box 1016: the
// field keeps the -1 that a date change to an empty slot loaded, and -1 is "not 0" to this rule
// (edit read-only, check box disabled), where the date handler enabled both for the same -1.
TEST(PrepaymentEntry, HandlingRuleForNoHandlingDiffersFromTheDateRule)
{
    Form form;
    ui::Pick(form.Picker(IDC_PREPAY_DATE), QDate(2010, 8, 20));
    ASSERT_EQ(form.dlg.m_prepayMode, PREPAY_NONE);
    ASSERT_EQ(StateOf(form), (GroupState{false, true}));

    ui::Type(form.Edit(IDC_LOAN_AMOUNT), "x");
    ui::BoxAnswerer answerer;
    ui::Choose(form.Combo(IDC_PREPAY_MODE), 0);
    ASSERT_EQ(answerer.Count(), 1);
    EXPECT_EQ(answerer.Last().text, "请输入一个数字。");
    EXPECT_EQ(form.dlg.m_prepayMode, PREPAY_NONE);
    EXPECT_EQ(StateOf(form), (GroupState{true, false}));

    // With the form readable again, the same choice reads item 0.
    ui::Type(form.Edit(IDC_LOAN_AMOUNT), "1000");
    ui::Choose(form.Combo(IDC_PREPAY_MODE), 0);
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_EQ(form.dlg.m_prepayMode, PREPAY_SHORTEN_TERM);
    EXPECT_EQ(StateOf(form), (GroupState{false, true}));
}

// The rules through a sequence of clicks, as a person would meet them.
TEST(PrepaymentEntry, RulesThroughHandlingChoicesAndCheckBoxClicks)
{
    Form form;
    EXPECT_EQ(StateOf(form), (GroupState{false, true}));  // as the form opens
    ui::Click(form.AutoAdjust());
    EXPECT_TRUE(form.AutoAdjust()->isChecked());
    EXPECT_EQ(StateOf(form), (GroupState{true, true}));
    ui::Choose(form.Combo(IDC_PREPAY_MODE), 1);
    EXPECT_EQ(StateOf(form), (GroupState{true, false}));
    // Back to item 0 with auto-adjust set: the edit stays read-only, the check box is enabled.
    ui::Choose(form.Combo(IDC_PREPAY_MODE), 0);
    EXPECT_EQ(StateOf(form), (GroupState{true, true}));
    ui::Click(form.AutoAdjust());
    EXPECT_FALSE(form.AutoAdjust()->isChecked());
    EXPECT_EQ(StateOf(form), (GroupState{false, true}));
    // A disabled check box takes no click.
    ui::Choose(form.Combo(IDC_PREPAY_MODE), 1);
    ui::Click(form.AutoAdjust());
    EXPECT_FALSE(form.AutoAdjust()->isChecked());
    EXPECT_EQ(StateOf(form), (GroupState{true, false}));
    // Typed months reach the field through the next exchange.
    ui::Choose(form.Combo(IDC_PREPAY_MODE), 0);
    ui::Type(form.ReduceMonths(), "6");
    ui::Click(form.AutoAdjust());
    EXPECT_EQ(form.dlg.m_reduceMonths, 6);
    EXPECT_EQ(form.dlg.m_autoAdjust, 1);
}

// Every way of ticking 自动调整还款期 runs its handler once, and only once: with an unreadable new
// rate (the last control of the exchange) each run of the handler shows one exchange message, and
// the handler sets edit 1015 from the state it read.
TEST(PrepaymentEntry, EveryWayOfTickingTheBoxRunsTheHandlerOnce)
{
    struct Way {
        const char* name;
        std::function<void(QCheckBox*)> tick;
    };
    const auto accessibleAction = [](QString action) {
        return [action](QCheckBox* box) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(iface, nullptr);
            QAccessibleActionInterface* actions = iface->actionInterface();
            ASSERT_NE(actions, nullptr);
            ASSERT_TRUE(actions->actionNames().contains(action)) << actions->actionNames().join(',').toStdString();
            actions->doAction(action);
        };
    };
    const Way ways[] = {
        {"mouse", [](QCheckBox* box) { ui::Click(box); }},
        {"Space", [](QCheckBox* box) {
             box->setFocus(Qt::TabFocusReason);
             QTest::keyClick(box, Qt::Key_Space);
         }},
        // What an assistive tool offers for a check box: Toggle, which ticks it without a click.
        {"accessible Toggle", accessibleAction(QAccessibleActionInterface::toggleAction())},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Form form;
        ui::Type(form.Edit(IDC_NEW_RATE), "x");
        ui::BoxAnswerer answerer;
        ASSERT_FALSE(form.AutoAdjust()->isChecked());
        ASSERT_FALSE(form.ReduceMonths()->isReadOnly());

        way.tick(form.AutoAdjust());
        ASSERT_TRUE(form.AutoAdjust()->isChecked());
        EXPECT_EQ(answerer.Count(), 1) << "the handler ran once";
        EXPECT_EQ(form.dlg.m_autoAdjust, 1);
        EXPECT_TRUE(form.ReduceMonths()->isReadOnly());

        way.tick(form.AutoAdjust());
        ASSERT_FALSE(form.AutoAdjust()->isChecked());
        EXPECT_EQ(answerer.Count(), 2);
        EXPECT_EQ(form.dlg.m_autoAdjust, 0);
        EXPECT_FALSE(form.ReduceMonths()->isReadOnly());
        for (const ui::ShownBox& box : answerer.Boxes())
            EXPECT_EQ(box.text, "请输入一个数字。");
    }
}

// A disabled check box (handling "减少月还款额") takes no Toggle either.
TEST(PrepaymentEntry, DisabledBoxTakesNoToggle)
{
    Form form;
    ui::Choose(form.Combo(IDC_PREPAY_MODE), 1);
    ASSERT_FALSE(form.AutoAdjust()->isEnabled());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(form.AutoAdjust());
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(form.AutoAdjust()->isChecked());
    EXPECT_EQ(form.dlg.m_autoAdjust, 0);
}

// After a date change to an empty slot the handling box has no selection. An amount above 0
// submitted then is refused: it would be paid but listed nowhere. The focus goes to the box and
// nothing is booked; an amount of 0 without a handling is still taken.
TEST(PrepaymentEntry, BookingWithoutHandlingIsRefused)
{
    Form form;
    form.EnterLoan("120", "12", "6", 0);
    form.Book(QDate(2010, 7, 20), "20", Handling::Lower);
    form.Press(IDC_CALCULATE);
    const CPlanTable plan = form.Plan();
    const auto schedule = form.ScheduleRows();
    const auto prepayments = form.PrepayRows();
    ASSERT_EQ(prepayments.size(), 1u);

    ui::Pick(form.Picker(IDC_PREPAY_DATE), QDate(2010, 6, 20));
    ASSERT_EQ(form.Combo(IDC_PREPAY_MODE)->GetCurSel(), -1);
    for (const char* amount : {"30", "0.01"}) {
        SCOPED_TRACE(amount);
        ui::Type(form.Edit(IDC_PREPAY_AMOUNT), amount);
        const auto boxes = form.Press(IDC_SUBMIT_PREPAY);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "请选择处理方式");
        EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes[0].caption, QCoreApplication::applicationName());
        EXPECT_EQ(boxes[0].owner, &form.dlg);
        QWidget* focus = form.dlg.focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus == form.Combo(IDC_PREPAY_MODE) || form.Combo(IDC_PREPAY_MODE)->isAncestorOf(focus));
        EXPECT_EQ(form.Plan().m_prepay, plan.m_prepay);
        EXPECT_EQ(form.Plan().m_prepayModeAt, plan.m_prepayModeAt);
        EXPECT_EQ(form.PrepayRows(), prepayments);
        EXPECT_EQ(form.ScheduleRows(), schedule);
        EXPECT_EQ(form.Edit(IDC_PREPAY_AMOUNT)->text(), amount) << "the typed amount stays";
    }

    ui::Type(form.Edit(IDC_PREPAY_AMOUNT), "0");
    const auto boxes = form.Press(IDC_SUBMIT_PREPAY);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "已登记提前还款：2010-06-20，随第3期还款，0.00 元");
    EXPECT_EQ(form.Plan().m_prepay[2], 0.0);

    // With a handling chosen, the same amount is booked and listed.
    ui::Type(form.Edit(IDC_PREPAY_AMOUNT), "30");
    ui::Choose(form.Combo(IDC_PREPAY_MODE), 1);
    ASSERT_EQ(form.Press(IDC_SUBMIT_PREPAY).size(), 1u);
    EXPECT_EQ(form.Plan().m_prepay[2], 30.0);
    EXPECT_EQ(form.PrepayRows().size(), 2u);
}

// A read-only months edit never stops a command: text there that cannot be read, typed before the
// edit was made read-only, goes back to the months last read, without a message.
TEST(PrepaymentEntry, UnreadableMonthsGoBackWhenTheEditIsMadeReadOnly)
{
    struct Way {
        const char* name;
        std::function<void(Form&)> makeReadOnly;
    };
    const Way ways[] = {
        {"ticking 自动调整还款期", [](Form& form) { ui::Click(form.AutoAdjust()); }},
        {"choosing 减少月还款额", [](Form& form) { ui::Choose(form.Combo(IDC_PREPAY_MODE), 1); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Form form;
        form.EnterLoan("120", "12", "6", 0);
        ui::Choose(form.Combo(IDC_PREPAY_MODE), 0);
        ui::Type(form.ReduceMonths(), "4");
        ui::Click(form.AutoAdjust());  // reads the form: 4 months is the value last read
        ui::Click(form.AutoAdjust());
        ASSERT_EQ(form.dlg.m_reduceMonths, 4);
        ASSERT_FALSE(form.ReduceMonths()->isReadOnly());
        ui::Type(form.ReduceMonths(), "x");

        {
            ui::BoxAnswerer answerer;
            way.makeReadOnly(form);
            EXPECT_TRUE(form.ReduceMonths()->isReadOnly());
            EXPECT_EQ(form.ReduceMonths()->text(), "4");
            EXPECT_EQ(answerer.Count(), 0);
        }

        // Every command works again.
        EXPECT_TRUE(form.Press(IDC_CALCULATE).empty());
        EXPECT_EQ(form.ScheduleRows().size(), 12u);
        const auto boxes = form.Press(IDC_SUBMIT_RATE);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text, "请输入一个整数。");
    }
    // Text that can be read stays as typed.
    Form form;
    ui::Type(form.ReduceMonths(), " 7 ");
    ui::Click(form.AutoAdjust());
    EXPECT_EQ(form.ReduceMonths()->text(), " 7 ");
    EXPECT_EQ(form.dlg.m_reduceMonths, 7);
}

// The prepayment list is refilled after the message box closes, also when nothing was stored: a
// booking at slot 13 is outside a term of 12; once the term is 24, a refused booking at slot 0
// refills the list and so shows it.
TEST(PrepaymentEntry, ListIsRefilledAfterTheBoxClosesEvenWhenNothingIsStored)
{
    Form form;
    form.EnterLoan("1200", "12", "6", 0);
    std::size_t rowsWhileOpen = 99;
    form.Book(QDate(2011, 5, 20), "100", Handling::Shorten, "1", false,
              [&](QMessageBox*) { rowsWhileOpen = form.PrepayRows().size(); });
    EXPECT_EQ(rowsWhileOpen, 0u);
    EXPECT_EQ(form.Plan().m_prepay[13], 100.0);
    EXPECT_TRUE(form.PrepayRows().empty());

    ui::Type(form.Edit(IDC_TERM_MONTHS), "24");
    rowsWhileOpen = 99;
    const auto boxes = form.Book(QDate(2010, 5, 19), "50", Handling::Shorten, "2", false,
                                 [&](QMessageBox*) { rowsWhileOpen = form.PrepayRows().size(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "未登记提前还款：2010-05-19 在首个还款日之前");
    EXPECT_EQ(rowsWhileOpen, 0u);
    EXPECT_EQ(form.BookedSlots(), 1);
    const auto rows = form.PrepayRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (QStringList{"    14", "  100.00", kShortenText, "1"}));
}

// Writing the prepayment date or a handling index into the controls by an exchange starts neither
// the date handler (which would load slot 3) nor the handling handler (which would disable the
// check box).
TEST(PrepaymentEntry, ExchangeIntoTheControlsStartsNoHandler)
{
    Form form;
    form.EnterLoan("1200", "12", "6", 0);
    form.Book(QDate(2010, 7, 20), "50", Handling::Lower);           // slot 3
    ui::Pick(form.Picker(IDC_PREPAY_DATE), QDate(2010, 8, 20));     // slot 4, empty
    ASSERT_EQ(StateOf(form), (GroupState{false, true}));
    ASSERT_EQ(form.dlg.m_prepayAmount, 0.0);

    form.dlg.m_prepayDate = CTime::FromLocal(2010, 7, 20, 12);
    form.dlg.m_prepayMode = PREPAY_LOWER_PAYMENT;
    ASSERT_TRUE(form.dlg.UpdateData(false));

    EXPECT_EQ(form.Picker(IDC_PREPAY_DATE)->date(), QDate(2010, 7, 20));
    EXPECT_EQ(form.Combo(IDC_PREPAY_MODE)->GetCurSel(), 1);
    EXPECT_EQ(form.dlg.m_prepayAmount, 0.0);
    EXPECT_EQ(form.Edit(IDC_PREPAY_AMOUNT)->text(), "0");
    EXPECT_EQ(StateOf(form), (GroupState{false, true}));

    // Calculate writes the same date and handling back into the controls: still no handler.
    EXPECT_TRUE(form.Press(IDC_CALCULATE).empty());
    EXPECT_EQ(form.Combo(IDC_PREPAY_MODE)->GetCurSel(), 1);
    EXPECT_EQ(form.Edit(IDC_PREPAY_AMOUNT)->text(), "0");
    EXPECT_EQ(StateOf(form), (GroupState{false, true}));
}

// An unreadable term stops the submit at edit 1001: the exchange's message, and no booking made
// with an amount that the person did not type (the field still holds 500, the edit shows 750).
TEST(PrepaymentEntry, UnreadableEntryBooksNothing)
{
    Form form;
    form.EnterLoan("1200", "12", "6", 0);
    ui::Pick(form.Picker(IDC_PREPAY_DATE), QDate(2010, 6, 20));
    ui::Type(form.Edit(IDC_PREPAY_AMOUNT), "500");
    ui::Choose(form.Combo(IDC_PREPAY_MODE), 1);  // reads the form: the amount field holds 500
    ui::Type(form.Edit(IDC_TERM_MONTHS), "abc");
    ui::Type(form.Edit(IDC_PREPAY_AMOUNT), "750");

    const auto boxes = form.Press(IDC_SUBMIT_PREPAY);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "请输入一个整数。");
    EXPECT_EQ(form.BookedSlots(), 0);
    EXPECT_TRUE(form.PrepayRows().empty());
    EXPECT_EQ(form.Edit(IDC_PREPAY_AMOUNT)->text(), "750");
    EXPECT_EQ(form.Edit(IDC_TERM_MONTHS)->text(), "abc");
}

// Slot 360 takes a booking that no calculation applies or lists, and Clear removes it.
TEST(PrepaymentEntry, BookingAtSlot360IsKeptOutOfThePlanAndCleared)
{
    Form form;
    form.EnterLoan("360", "360", "0", 0);
    form.Book(QDate(2040, 5, 19), "100", Handling::Shorten, "0", true);
    ASSERT_EQ(form.Plan().m_prepay[MAX_PAYMENTS], 100.0);

    form.Press(IDC_CALCULATE);
    // 360 payments of 1 at a rate of 0: the booking at slot 360 changed nothing.
    const auto rows = form.ScheduleRows();
    ASSERT_EQ(rows.size(), 360u);
    EXPECT_EQ(rows.back()[8], "    0.00");
    EXPECT_EQ(rows.back()[5], "  360.00");
    EXPECT_EQ(form.Edit(IDC_LAST_PAY_DATE)->text(), "2040-04-20");
    EXPECT_EQ(form.Plan().m_prepay[MAX_PAYMENTS], 100.0);
    EXPECT_EQ(form.Plan().m_reduceMonthsAt[MAX_PAYMENTS], 0);
    EXPECT_TRUE(form.PrepayRows().empty());

    form.Press(IDC_CLEAR);
    EXPECT_EQ(form.BookedSlots(), 0);
}

// A read-only edit 1015 is drawn on the dialog's background, as the desktop draws read-only edits,
// so that the user sees that it takes no typing; editable again, it gets its white base back.
TEST(PrepaymentEntry, ReadOnlyMonthsEditLooksReadOnly)
{
    Form form;
    QLineEdit* months = form.ReduceMonths();
    auto background = [&] {
        const QImage image = months->grab().toImage();
        return image.pixelColor(image.width() - 6, image.height() / 2);
    };
    const QColor window = form.dlg.palette().color(QPalette::Window);
    const QColor base = form.dlg.palette().color(QPalette::Base);
    ASSERT_NE(window, base);
    EXPECT_EQ(background(), base);
    ui::Click(form.AutoAdjust());
    ASSERT_TRUE(months->isReadOnly());
    EXPECT_EQ(background(), window);
    ui::Click(form.AutoAdjust());
    ASSERT_FALSE(months->isReadOnly());
    EXPECT_EQ(background(), base);
    // The last payment date's edit is read-only from the start.
    const QImage last = form.Edit(IDC_LAST_PAY_DATE)->grab().toImage();
    EXPECT_EQ(last.pixelColor(last.width() - 6, last.height() / 2), window);
}

}  // namespace
