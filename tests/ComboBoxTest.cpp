// Tests of the pick list on its own: no free text, every way a person picks an item notifies while
// the program's choice does not, an index without an item shows an empty box, and a screen
// reader learns the list's label and the item shown.
#include "ComboBox.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "UiTestSupport.h"

namespace {

/// A window with a label and, after it, a pick list of three items, shown and active.
class ListWindow {
public:
    ListWindow()
    {
        window.resize(300, 80);
        label = new QLabel(QStringLiteral("还款方式:"), &window);
        label->setGeometry(10, 10, 80, 22);
        combo = new CComboBox(&window);
        combo->setGeometry(100, 10, 160, 22);
        combo->addItems({QStringLiteral("等额本金"), QStringLiteral("等额本息"), QStringLiteral("其他方式")});
        label->setBuddy(combo);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        combo->setFocus(Qt::TabFocusReason);
    }

    QWidget window;
    QLabel* label;
    CComboBox* combo;
};

TEST(ComboBox, IsAListToPickFromWithoutATextPart)
{
    ListWindow form;
    EXPECT_FALSE(form.combo->isEditable());
    EXPECT_EQ(form.combo->lineEdit(), nullptr);
    // Text that starts no item changes nothing; the box still shows its item.
    form.combo->SetCurSel(1);
    ui::Type(form.combo, QStringLiteral("abc"));
    EXPECT_EQ(form.combo->GetCurSel(), 1);
    EXPECT_EQ(form.combo->currentText(), QStringLiteral("等额本息"));
}

struct PickCase {
    const char* name;
    int from;  // the item shown before
    std::function<void(CComboBox*)> pick;
    int picked;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class PickedByThePerson : public ::testing::TestWithParam<PickCase> {};

// Every way a person picks an item selects it and notifies once.
TEST_P(PickedByThePerson, SelectsTheItemAndNotifies)
{
    const PickCase& c = GetParam();
    ListWindow form;
    form.combo->SetCurSel(c.from);
    QSignalSpy changes(form.combo, &CComboBox::SelChange);
    c.pick(form.combo);
    EXPECT_EQ(form.combo->GetCurSel(), c.picked);
    EXPECT_EQ(form.combo->currentText(), form.combo->itemText(c.picked));
    EXPECT_EQ(changes.count(), 1);
}

void Wheel(CComboBox* combo, int delta)
{
    const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
    QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
}

const PickCase kPicks[] = {
    {"MouseInTheDroppedList", 0, [](CComboBox* c) { ui::Choose(c, 2); }, 2},
    {"DownKey", 0, [](CComboBox* c) { QTest::keyClick(c, Qt::Key_Down); }, 1},
    {"UpKey", 2, [](CComboBox* c) { QTest::keyClick(c, Qt::Key_Up); }, 1},
    {"EndKey", 0, [](CComboBox* c) { QTest::keyClick(c, Qt::Key_End); }, 2},
    {"FirstCharactersTyped", 0, [](CComboBox* c) { ui::Type(c, QStringLiteral("其")); }, 2},
    {"FirstItemFromNone", -1, [](CComboBox* c) { QTest::keyClick(c, Qt::Key_Home); }, 0},
    {"WheelDown", 0, [](CComboBox* c) { Wheel(c, -120); }, 1},
};

INSTANTIATE_TEST_SUITE_P(ComboBox, PickedByThePerson, ::testing::ValuesIn(kPicks),
                         [](const auto& info) { return std::string(info.param.name); });

// The program's choice shows the item without a notification; an index without an item shows an
// empty box, and that is what is read back.
TEST(ComboBox, SetCurSelShowsTheItemOrNothingWithoutNotifying)
{
    ListWindow form;
    QSignalSpy changes(form.combo, &CComboBox::SelChange);
    struct Case {
        int index;
        int shown;
        const char* text;
    };
    for (const Case& c : {Case{2, 2, "其他方式"}, Case{-1, -1, ""}, Case{1, 1, "等额本息"}, Case{3, -1, ""},
                          Case{0, 0, "等额本金"}, Case{-7, -1, ""}, Case{99, -1, ""}}) {
        form.combo->SetCurSel(c.index);
        EXPECT_EQ(form.combo->GetCurSel(), c.shown) << c.index;
        EXPECT_EQ(form.combo->currentIndex(), c.shown) << c.index;
        EXPECT_EQ(form.combo->currentText(), QString::fromUtf8(c.text)) << c.index;
    }
    EXPECT_EQ(changes.count(), 0);
}

// Enter and Esc on the closed list are not the list's: they go on to the window (its default
// action, its cancel).
TEST(ComboBox, EnterAndEscGoOnToTheWindow)
{
    ListWindow form;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        press.setAccepted(true);
        QApplication::sendEvent(form.combo, &press);
        EXPECT_FALSE(press.isAccepted()) << QKeySequence(key).toString().toStdString();
    }
}

// A screen reader learns the list's label from the relation and hears the item shown.
TEST(ComboBox, ScreenReaderGetsTheLabelAndTheItemShown)
{
    ListWindow form;
    form.combo->SetCurSel(1);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(form.combo);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ComboBox);
    QStringList labels;
    for (const auto& [label, relation] : iface->relations(QAccessible::Label))
        labels.append(label->text(QAccessible::Name));
    EXPECT_EQ(labels, QStringList{QStringLiteral("还款方式:")});
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("等额本息"));
    EXPECT_FALSE(iface->state().editable);
}

}  // namespace
