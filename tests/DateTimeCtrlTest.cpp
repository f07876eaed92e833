// Tests of the date picker on its own: where its calendar drops down and the keys that drop it,
// and that writing the value it already holds leaves a date being typed alone.
#include "DateTimeCtrl.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <functional>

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

// Writing the value the picker holds while a date is half typed keeps the typed text and the
// cursor, so the rest of the date goes where the user means it; another value does replace it.
TEST(DateTimeCtrl, WritingTheSameValueLeavesATypedDateAlone)
{
    PickerWindow form(QPoint(300, 100));
    const QDateTime held(QDate(2024, 3, 15), QTime(9, 30), Qt::LocalTime);
    form.picker->setDateTime(held);
    form.window.setFocus();
    form.picker->setFocus(Qt::TabFocusReason);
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

}  // namespace
