// Tests of the date picker on its own: where its calendar drops down and the keys that drop it,
// a whole date typed over it, and that writing the value it already holds leaves a date being
// typed alone.
#include "DateTimeCtrl.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <functional>
#include <optional>

#include "DataExchange.h"
#include "FormDialog.h"

namespace {

/// A window with one picker at a given place on the screen, shown and active.
class PickerWindow {
public:
    explicit PickerWindow(QPoint topLeftOnScreen)
    {
        window.setGeometry(QRect(topLeftOnScreen, QSize(300, 60)));
        picker = new CDateTimeCtrl(&window);
        picker->setGeometry(20, 10, 98, 22);
        picker->setDate(QDate(2024, 3, 15));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        picker->setFocus(Qt::TabFocusReason);
    }
    /// The picker's rectangle on the screen.
    QRect OnScreen() const { return QRect(picker->mapToGlobal(QPoint(0, 0)), picker->size()); }

    QWidget window;
    CDateTimeCtrl* picker;
};

/// A press and release on the arrow that the picker draws at its right end.
void ClickArrow(CDateTimeCtrl* picker)
{
    QStyleOptionComboBox option;
    option.initFrom(picker);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = picker->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, picker);
    QTest::mousePress(picker, Qt::LeftButton, {}, arrow.center());
}

struct DropCase {
    const char* name;
    std::function<void(CDateTimeCtrl*)> drop;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

const DropCase kDrops[] = {
    {"F4", [](CDateTimeCtrl* p) { QTest::keyClick(p, Qt::Key_F4); }},
    {"AltDown", [](CDateTimeCtrl* p) { QTest::keyClick(p, Qt::Key_Down, Qt::AltModifier); }},
    {"ClickOnTheArrow", ClickArrow},
};

class DropDown : public ::testing::TestWithParam<DropCase> {};

// With room on the screen the calendar's right edge meets the picker's, just below it.
TEST_P(DropDown, AlignsTheCalendarToTheRightEdge)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    PickerWindow form(screen.topLeft() + QPoint(400, 100));
    GetParam().drop(form.picker);
    QWidget* calendar = form.picker->DroppedCalendar();
    ASSERT_NE(calendar, nullptr);
    const QRect dropped = calendar->geometry();
    const QRect picker = form.OnScreen();
    EXPECT_GT(dropped.width(), picker.width()) << "the test needs a calendar wider than the picker";
    EXPECT_EQ(dropped.right(), picker.right());
    EXPECT_GE(dropped.top(), picker.bottom());
    EXPECT_LE(dropped.top(), picker.bottom() + 4);
    EXPECT_EQ(form.picker->date(), QDate(2024, 3, 15)) << "dropping the calendar changes no date";
    calendar->hide();
}

INSTANTIATE_TEST_SUITE_P(DateTimeCtrl, DropDown, ::testing::ValuesIn(kDrops),
                         [](const auto& info) { return std::string(info.param.name); });

// Near the screen's left edge the calendar would leave the screen: it stops at the edge.
TEST(DateTimeCtrl, CalendarStaysOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    PickerWindow form(screen.topLeft() + QPoint(0, 100));
    QTest::keyClick(form.picker, Qt::Key_F4);
    QWidget* calendar = form.picker->DroppedCalendar();
    ASSERT_NE(calendar, nullptr);
    ASSERT_LT(form.OnScreen().right() - calendar->width(), screen.left());
    EXPECT_EQ(calendar->geometry().left(), screen.left());
    calendar->hide();
}

TEST(DateTimeCtrl, OtherKeysDropNothing)
{
    PickerWindow form(QPoint(300, 100));
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Down, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_F4, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                         std::pair{Qt::Key_Up, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        QTest::keyClick(form.picker, key, modifiers);
        EXPECT_EQ(form.picker->DroppedCalendar(), nullptr) << QKeySequence(key | modifiers).toString().toStdString();
    }
}

/// The edit inside a picker, which shows its text.
QLineEdit* TextOf(CDateTimeCtrl* picker)
{
    return picker->findChild<QLineEdit*>();
}

/// A double click on the year, which selects that part alone.
void SelectTheYear(CDateTimeCtrl* picker)
{
    QLineEdit* text = TextOf(picker);
    QTest::mouseDClick(text, Qt::LeftButton, {}, QPoint(8, text->height() / 2));
    ASSERT_EQ(text->selectedText(), text->text().section(QLatin1Char('/'), 0, 0));
}

// ---------------------------------------------------------------------------------------------
// A whole date typed over the picker

/// How the typing starts: the focus just arrived by Tab (the year selected) or Shift+Tab (the
/// day selected), or the whole date is selected (a click into the picker, then Ctrl+A).
enum class Start { TabFocus, BacktabFocus, WholeSelected };
/// What follows the keys: nothing (the date was typed completely), Enter, or Tab.
enum class End { Nothing, Enter, Tab };

struct WholeDateCase {
    const char* name;
    Start start;
    const char* keys;
    End end;
    std::optional<QDate> date;  // the date set; none when the text is no date
};

void PrintTo(const WholeDateCase& c, std::ostream* os) { *os << c.name; }

class WholeDate : public ::testing::TestWithParam<WholeDateCase> {};

// The picker holds 2024-03-15 09:30; the date typed replaces it whole and keeps the time of day,
// with one notification; a text that is no date leaves the date as it was, without any.
TEST_P(WholeDate, SetsTheTypedDateOrLeavesTheDateAsItWas)
{
    const WholeDateCase& c = GetParam();
    PickerWindow form(QPoint(300, 100));
    auto* next = new QLineEdit(&form.window);
    next->setGeometry(140, 10, 80, 22);
    next->show();
    form.picker->setDateTime(QDateTime(QDate(2024, 3, 15), QTime(9, 30), Qt::LocalTime));
    QLineEdit* text = TextOf(form.picker);
    if (c.start == Start::TabFocus) {
        form.window.setFocus();
        QTest::keyClick(&form.window, Qt::Key_Tab);
        ASSERT_TRUE(form.picker->hasFocus());
        ASSERT_EQ(text->selectedText(), QStringLiteral("2024")) << "Tab selects the year";
    } else if (c.start == Start::BacktabFocus) {
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, Qt::Key_Backtab);
        ASSERT_TRUE(form.picker->hasFocus());
        ASSERT_EQ(text->selectedText(), QStringLiteral("15")) << "Shift+Tab selects the day";
    } else {
        next->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() / 2, text->height() / 2));
        ASSERT_TRUE(form.picker->hasFocus());
        QTest::keyClick(form.picker, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(text->selectedText(), QStringLiteral("2024/3/15"));
    }
    QSignalSpy changes(form.picker, &CDateTimeCtrl::DateTimeChange);

    QTest::keyClicks(form.picker, c.keys);
    if (c.end == End::Enter)
        QTest::keyClick(form.picker, Qt::Key_Return);
    else if (c.end == End::Tab)
        QTest::keyClick(form.picker, Qt::Key_Tab);

    EXPECT_FALSE(form.picker->TypingDate());
    const QDate expected = c.date.value_or(QDate(2024, 3, 15));
    EXPECT_EQ(form.picker->date(), expected);
    EXPECT_EQ(form.picker->time(), QTime(9, 30)) << "the time of day stays";
    EXPECT_EQ(text->text(), expected.toString(QStringLiteral("yyyy/M/d")));
    EXPECT_EQ(changes.count(), c.date ? 1 : 0);
    if (c.end == End::Tab)
        EXPECT_TRUE(next->hasFocus());
    else
        EXPECT_EQ(text->selectedText(), text->text()) << "the date shown is selected, to be typed over again";
}

const WholeDateCase kWholeDates[] = {
    {"SlashesOverTheSelectedDate", Start::WholeSelected, "2023/9/25", End::Nothing, QDate(2023, 9, 25)},
    {"DashesOverTheSelectedDate", Start::WholeSelected, "2023-09-25", End::Nothing, QDate(2023, 9, 25)},
    {"PointsOverTheSelectedDate", Start::WholeSelected, "2023.9.25", End::Nothing, QDate(2023, 9, 25)},
    {"EightDigitsOverTheSelectedDate", Start::WholeSelected, "20230925", End::Nothing, QDate(2023, 9, 25)},
    {"SlashesAfterTab", Start::TabFocus, "2023/9/25", End::Nothing, QDate(2023, 9, 25)},
    {"DashesAfterTab", Start::TabFocus, "2023-09-25", End::Nothing, QDate(2023, 9, 25)},
    {"EightDigitsAfterTab", Start::TabFocus, "20230925", End::Nothing, QDate(2023, 9, 25)},
    {"SlashesAfterShiftTab", Start::BacktabFocus, "2023/9/25", End::Nothing, QDate(2023, 9, 25)},
    {"ShortDayThenEnter", Start::WholeSelected, "2023/9/5", End::Enter, QDate(2023, 9, 5)},
    {"ShortDayThenTab", Start::TabFocus, "2023.9.5", End::Tab, QDate(2023, 9, 5)},
    {"LastDayTheFieldHolds", Start::WholeSelected, "9999/12/31", End::Nothing, QDate(9999, 12, 31)},
    {"LeapDay", Start::TabFocus, "2024-02-29", End::Nothing, QDate(2024, 2, 29)},
    // No date: the date stays as it was.
    {"NoThirteenthMonth", Start::WholeSelected, "2023/13/5", End::Enter, std::nullopt},
    {"NoThirtiethOfFebruary", Start::WholeSelected, "2023/2/30", End::Nothing, std::nullopt},
    {"NoLeapDayIn2023", Start::TabFocus, "20230229", End::Nothing, std::nullopt},
    {"MixedSeparators", Start::WholeSelected, "2023/9-25", End::Enter, std::nullopt},
    {"YearAndMonthOnly", Start::TabFocus, "2023/9", End::Tab, std::nullopt},
    {"YearOnly", Start::WholeSelected, "2023", End::Enter, std::nullopt},
    {"DoubledSeparator", Start::WholeSelected, "2023//25", End::Enter, std::nullopt},
    {"LettersAfterTheYear", Start::WholeSelected, "2023ab", End::Enter, std::nullopt},
    {"BeforeTheFieldsFirstDay", Start::WholeSelected, "1600/1/1", End::Enter, std::nullopt},
    {"TwoDigitYear", Start::TabFocus, "23/9/25", End::Tab, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(DateTimeCtrl, WholeDate, ::testing::ValuesIn(kWholeDates),
                         [](const auto& info) { return std::string(info.param.name); });

// Until it ends, the typing shows what was typed; Backspace takes a character back and Esc drops
// the typing, with the date as it was.
TEST(DateTimeCtrl, WholeDateShowsItsTextAndTakesBackspaceAndEsc)
{
    PickerWindow form(QPoint(300, 100));
    form.window.setFocus();
    form.picker->setFocus(Qt::TabFocusReason);
    QSignalSpy changes(form.picker, &CDateTimeCtrl::DateTimeChange);
    QLineEdit* text = TextOf(form.picker);

    QTest::keyClicks(form.picker, "2023/8");
    EXPECT_TRUE(form.picker->TypingDate());
    EXPECT_EQ(text->text(), QStringLiteral("2023/8"));
    EXPECT_EQ(form.picker->date(), QDate(2024, 3, 15)) << "nothing set while the date is typed";
    QTest::keyClick(form.picker, Qt::Key_Backspace);
    QTest::keyClicks(form.picker, "9/2");
    EXPECT_EQ(text->text(), QStringLiteral("2023/9/2"));
    QTest::keyClick(form.picker, Qt::Key_Escape);
    EXPECT_FALSE(form.picker->TypingDate());
    EXPECT_EQ(text->text(), QStringLiteral("2024/3/15"));
    EXPECT_EQ(form.picker->date(), QDate(2024, 3, 15));
    EXPECT_EQ(changes.count(), 0);

    // The whole date is selected again: the next date typed replaces it.
    QTest::keyClicks(form.picker, "2023/9/2");
    QTest::keyClick(form.picker, Qt::Key_Backspace);
    QTest::keyClicks(form.picker, "25");
    EXPECT_EQ(form.picker->date(), QDate(2023, 9, 25));
    EXPECT_EQ(changes.count(), 1);
}

// A click elsewhere ends the typing as Tab does.
TEST(DateTimeCtrl, LeavingThePickerEndsTheTyping)
{
    PickerWindow form(QPoint(300, 100));
    auto* other = new QLineEdit(&form.window);
    other->setGeometry(140, 10, 80, 22);
    other->show();
    form.window.setFocus();
    form.picker->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.picker, "2023/9/5");
    ASSERT_TRUE(form.picker->TypingDate());
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_TRUE(other->hasFocus());
    EXPECT_FALSE(form.picker->TypingDate());
    EXPECT_EQ(form.picker->date(), QDate(2023, 9, 5));
    EXPECT_EQ(TextOf(form.picker)->text(), QStringLiteral("2023/9/5"));
}

TEST(DateTimeCtrl, ReadOnlyPickerTakesNoTypedDate)
{
    PickerWindow form(QPoint(300, 100));
    form.picker->setReadOnly(true);
    form.window.setFocus();
    form.picker->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.picker, "2023/9/25");
    EXPECT_FALSE(form.picker->TypingDate());
    EXPECT_EQ(form.picker->date(), QDate(2024, 3, 15));
    EXPECT_EQ(TextOf(form.picker)->text(), QStringLiteral("2024/3/15"));
}

// One part of the date selected by the mouse starts no whole date: the digits replace that part,
// as before.
TEST(DateTimeCtrl, DigitsOverOnePartReplaceThatPart)
{
    PickerWindow form(QPoint(300, 100));
    form.window.setFocus();
    SelectTheYear(form.picker);
    QTest::keyClicks(form.picker, "2022");
    EXPECT_FALSE(form.picker->TypingDate());
    EXPECT_EQ(form.picker->date(), QDate(2022, 3, 15));
}

// Writing the value the picker holds while a date is half typed keeps the typed text and the
// cursor, so the rest of the date goes where the user means it; another value does replace it.
TEST(DateTimeCtrl, WritingTheSameValueLeavesATypedDateAlone)
{
    PickerWindow form(QPoint(300, 100));
    const QDateTime held(QDate(2024, 3, 15), QTime(9, 30), Qt::LocalTime);
    form.picker->setDateTime(held);
    form.window.setFocus();
    SelectTheYear(form.picker);
    QTest::keyClicks(form.picker, "20220");  // the year, and the first digit of the month
    QLineEdit* text = form.picker->findChild<QLineEdit*>();
    const QString typed = text->text();
    const int cursor = text->cursorPosition();
    ASSERT_EQ(typed, QStringLiteral("2022/0/15"));

    form.picker->SetTime(CTime::FromLocal(2022, 3, 15, 9, 30, 0));
    EXPECT_EQ(text->text(), typed);
    EXPECT_EQ(text->cursorPosition(), cursor);
    QTest::keyClicks(form.picker, "620");
    EXPECT_EQ(form.picker->date(), QDate(2022, 6, 20));

    form.picker->SetTime(CTime::FromLocal(2031, 1, 2, 9, 30, 0));
    EXPECT_EQ(form.picker->date(), QDate(2031, 1, 2));
    EXPECT_EQ(text->text(), QStringLiteral("2031/1/2"));
}

/// A dialog with one picker and a field it is exchanged with, its keys routed as a form's are.
class CDateForm : public CFormDialog {
public:
    CDateForm()
    {
        m_picker = new CDateTimeCtrl(this);
        m_picker->setGeometry(10, 10, 98, 22);
        m_picker->setDateTime(QDateTime(QDate(2024, 3, 15), QTime(9, 30), Qt::LocalTime));
        InstallKeyHandling();
    }

    CDateTimeCtrl* m_picker;
    CTime m_date;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_DateTimeCtrl(pDX, m_picker, m_date); }
};

// In a dialog, Enter after a date typed whole sets the date before the dialog reads its fields;
// Esc while a date is typed drops the typing and leaves the dialog open.
TEST(DateTimeCtrl, InADialogEnterReadsTheTypedDateAndEscDropsIt)
{
    CDateForm form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.m_picker->hasFocus()) << "the picker has the focus as the dialog opens";

    QTest::keyClicks(form.m_picker, "2023/9/5");
    QTest::keyClick(form.m_picker, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible()) << "Esc dropped the typing only";
    EXPECT_FALSE(form.m_picker->TypingDate());
    EXPECT_EQ(form.m_picker->date(), QDate(2024, 3, 15));

    QTest::keyClicks(form.m_picker, "2023/9/5");
    QTest::keyClick(form.m_picker, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.m_date, CTime::FromLocal(2023, 9, 5, 9, 30, 0));
}

// An exchange reads what the picker shows: a date being typed is ended first.
TEST(DateTimeCtrl, AnExchangeEndsTheTyping)
{
    CDateForm form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.m_picker->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.m_picker, "2023/9/5");
    ASSERT_TRUE(form.UpdateData(true));
    EXPECT_FALSE(form.m_picker->TypingDate());
    EXPECT_EQ(form.m_date, CTime::FromLocal(2023, 9, 5, 9, 30, 0));

    form.m_picker->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.m_picker, "2023/9/");
    ASSERT_TRUE(form.UpdateData(true));
    EXPECT_EQ(form.m_date, CTime::FromLocal(2023, 9, 5, 9, 30, 0)) << "no date: the date as it was";
    EXPECT_EQ(TextOf(form.m_picker)->text(), QStringLiteral("2023/9/5"));
}

// The same while a whole date is typed: the value held keeps the typing, another value ends it.
TEST(DateTimeCtrl, WritingTheSameValueLeavesAWholeDateBeingTypedAlone)
{
    PickerWindow form(QPoint(300, 100));
    form.picker->setDateTime(QDateTime(QDate(2024, 3, 15), QTime(9, 30), Qt::LocalTime));
    form.window.setFocus();
    form.picker->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.picker, "2022/0");
    QLineEdit* text = TextOf(form.picker);

    form.picker->SetTime(CTime::FromLocal(2024, 3, 15, 9, 30, 0));
    EXPECT_TRUE(form.picker->TypingDate());
    EXPECT_EQ(text->text(), QStringLiteral("2022/0"));
    EXPECT_EQ(text->cursorPosition(), 6);
    QTest::keyClicks(form.picker, "6/20");
    EXPECT_EQ(form.picker->date(), QDate(2022, 6, 20));

    QTest::keyClicks(form.picker, "2023/1");
    ASSERT_TRUE(form.picker->TypingDate());
    form.picker->SetTime(CTime::FromLocal(2031, 1, 2, 9, 30, 0));
    EXPECT_FALSE(form.picker->TypingDate());
    EXPECT_EQ(form.picker->date(), QDate(2031, 1, 2));
    EXPECT_EQ(text->text(), QStringLiteral("2031/1/2"));
}

}  // namespace
