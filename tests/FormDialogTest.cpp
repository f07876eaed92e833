// F1 in a form dialog, driven offscreen: it reaches the dialog's help hook with the control it was
// pressed on, never with Shift, Ctrl or Alt; a dialog without help shows nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "ComboBox.h"
#include "DateTimeCtrl.h"
#include "FormDialog.h"
#include "UiTestSupport.h"

namespace {

constexpr int kEditId = 1000;
constexpr int kComboId = 1007;
constexpr int kPickerId = 1008;
constexpr int kButtonId = 1013;

/// A form with a few controls; its help hook records the control it was asked about.
class CHelpProbe : public CFormDialog {
public:
    CHelpProbe()
    {
        m_edit = Add<QLineEdit>(kEditId);
        m_combo = Add<CComboBox>(kComboId);
        m_picker = Add<CDateTimeCtrl>(kPickerId);
        m_button = Add<QPushButton>(kButtonId);
        m_unnamed = new QLineEdit(this);
        m_unnamed->move(0, 150);
        InstallKeyHandling();
    }

    using CFormDialog::HelpControlId;

    std::vector<int> m_asked;
    QLineEdit* m_edit;
    CComboBox* m_combo;
    CDateTimeCtrl* m_picker;
    QPushButton* m_button;
    QLineEdit* m_unnamed;

protected:
    void DoDataExchange(CDataExchange*) override {}
    void OnHelp() override { m_asked.push_back(HelpControlId()); }

private:
    template <typename T>
    T* Add(int id)
    {
        auto* control = new T(this);
        control->setObjectName(QString::number(id));
        control->move(0, 30 * static_cast<int>(children().size()));
        return control;
    }
};

/// A form dialog that offers no help of its own.
class CNoHelp : public CFormDialog {
public:
    CNoHelp()
    {
        m_edit = new QLineEdit(this);
        m_edit->setObjectName(QString::number(kEditId));
        InstallKeyHandling();
    }
    QLineEdit* m_edit;

protected:
    void DoDataExchange(CDataExchange*) override {}
};

class FormDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_form.show();
        m_form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    }
    CHelpProbe m_form;
};

// F1 on each kind of control asks for help on that control: a part of a control (the line edit
// inside a date picker or an editable combo box) counts as the control; a control without an
// id gives -1.
TEST_F(FormDialogTest, F1AsksForHelpOnTheControl)
{
    m_form.m_combo->setEditable(true);
    QWidget* pickerPart = m_form.m_picker->findChild<QLineEdit*>();
    ASSERT_NE(pickerPart, nullptr);
    struct Case {
        const char* name;
        QWidget* focus;
        QWidget* target;
        int expected;
    };
    const Case cases[] = {
        {"edit", m_form.m_edit, m_form.m_edit, kEditId},
        {"combo box text", m_form.m_combo, m_form.m_combo->lineEdit(), kComboId},
        {"date picker", m_form.m_picker, m_form.m_picker, kPickerId},
        {"date picker's line edit", m_form.m_picker, pickerPart, kPickerId},
        {"button", m_form.m_button, m_form.m_button, kButtonId},
        {"control without id", m_form.m_unnamed, m_form.m_unnamed, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.focus->setFocus(Qt::TabFocusReason);
        m_form.m_asked.clear();
        ui::BoxAnswerer boxes;
        QTest::keyClick(c.target, Qt::Key_F1);
        EXPECT_EQ(m_form.m_asked, std::vector<int>{c.expected});
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_TRUE(m_form.isVisible());
    }
}

// F1 on a control that has not the focus asks about that control; outside F1 the control with
// the focus is the one help is for (the 帮助 menu asks this way).
TEST_F(FormDialogTest, HelpIsForTheKeysTargetElseTheFocus)
{
    m_form.m_edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m_form.m_button, Qt::Key_F1);
    EXPECT_EQ(m_form.m_asked, std::vector<int>{kButtonId});
    EXPECT_EQ(m_form.HelpControlId(), kEditId);
    m_form.m_picker->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m_form.HelpControlId(), kPickerId);
}

// Shift, Ctrl or Alt with F1 ask for nothing.
TEST_F(FormDialogTest, F1WithAModifierAsksNothing)
{
    for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        SCOPED_TRACE(modifier);
        m_form.m_edit->setFocus(Qt::TabFocusReason);
        m_form.m_asked.clear();
        QTest::keyClick(m_form.m_edit, Qt::Key_F1, modifier);
        EXPECT_TRUE(m_form.m_asked.empty());
    }
}

// A form dialog without help of its own shows nothing on F1 (no failure message) and stays open.
TEST(FormDialogWithoutHelp, F1ShowsNothing)
{
    CNoHelp form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.m_edit->setFocus(Qt::TabFocusReason);
    ui::BoxAnswerer boxes;
    QTest::keyClick(form.m_edit, Qt::Key_F1);
    QTest::qWait(20);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
