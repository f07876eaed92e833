// The About command and the help, driven offscreen: the About item of the form's context menu, the
// system command ids that open the box, the box itself, its modality over the form, how it closes,
// and F1 and the 帮助 menu opening the help window.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>

#include "AboutDlg.h"
#include "HelpDlg.h"
#include "Resource.h"
#include "TessvaleDlg.h"
#include "UiTestSupport.h"

namespace {

/// Hands each popup menu or dialog window other than the form that opens to a callback, once, and
/// counts them. The callback runs inside the window's own loop and is expected to close it.
class WindowWatcher {
public:
    explicit WindowWatcher(std::function<void(QWidget*)> act, QWidget* form = nullptr)
        : m_act(std::move(act)), m_form(form)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    int Count() const { return m_count; }

private:
    void Poll()
    {
        QWidget* top = QApplication::activePopupWidget();
        if (!top)
            top = QApplication::activeModalWidget();
        // A box that failed to be modal is still handed over, so that a test fails and goes on.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!top && window != m_form && window->isVisible() && qobject_cast<QDialog*>(window))
                top = window;
        }
        if (!top || !top->isVisible() || top == m_last)
            return;
        m_last = top;
        ++m_count;
        m_act(top);
    }

    QTimer m_timer;
    QPointer<QWidget> m_last;
    int m_count = 0;
    std::function<void(QWidget*)> m_act;
    QWidget* m_form;
};

/// What an open About box showed.
struct AboutSeen {
    QString caption;
    QStringList labels;
    QString buttonText;
    bool buttonIsDefault = false;
    bool hasIcon = false;
    bool modal = false;
    bool activeModal = false;
    QWidget* parent = nullptr;
};

AboutSeen Look(QWidget* box)
{
    AboutSeen seen;
    seen.caption = box->windowTitle();
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            seen.hasIcon = true;
        else
            seen.labels.append(label->text());
    }
    const auto buttons = box->findChildren<QPushButton*>();
    if (buttons.size() == 1) {
        seen.buttonText = buttons[0]->text();
        seen.buttonIsDefault = buttons[0]->isDefault();
    }
    seen.modal = box->isModal();
    seen.activeModal = QApplication::activeModalWidget() == box;
    seen.parent = box->parentWidget();
    return seen;
}

QPushButton* OkButton(QWidget* box)
{
    return box->findChild<QPushButton*>(QString::number(1));
}

/// Clicks at a point of a window through the window system, where modality is enforced.
void ClickWindow(QWidget& window, QWidget* child, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint at = child ? child->mapTo(&window, child->rect().center()) : QPoint(3, 3);
    QTest::mouseClick(window.windowHandle(), button, {}, at);
}

class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    QLineEdit* Edit(int id) { return ui::Find<QLineEdit>(dlg, id); }

    CTessvaleDlg dlg;
};

void ExpectAboutBox(const AboutSeen& seen, QWidget* owner)
{
    EXPECT_EQ(seen.caption, "关于 Tessvale");
    ASSERT_EQ(seen.labels.size(), 3);
    EXPECT_EQ(seen.labels[0], "Tessvale 1.0 版");
    EXPECT_TRUE(seen.labels[1].contains("版权所有") || seen.labels[1].contains("(C)") || seen.labels[1].contains("©"))
        << seen.labels[1].toStdString();
    EXPECT_EQ(seen.labels[2], "LPR与公积金利率表核对于 2026-12-15") << "the day the built-in rate tables were checked";
    EXPECT_EQ(seen.buttonText, "确定");
    EXPECT_TRUE(seen.buttonIsDefault);
    EXPECT_TRUE(seen.hasIcon);
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.activeModal);
    EXPECT_EQ(seen.parent, owner);
}

// A right click on the form's background opens a menu with the About item; choosing it opens the
// About box, and "确定" closes it.
TEST_F(AboutTest, RightClickMenuOpensTheAboutBox)
{
    QStringList menuItems;
    AboutSeen seen;
    WindowWatcher watcher([&](QWidget* top) {
        if (auto* menu = qobject_cast<QMenu*>(top)) {
            for (QAction* action : menu->actions())
                menuItems.append(action->text());
            ASSERT_FALSE(menu->actions().isEmpty());
            QAction* about = menu->actions().back();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(about).center());
            return;
        }
        seen = Look(top);
        QTest::mouseClick(OkButton(top), Qt::LeftButton);
    }, &dlg);

    ClickWindow(dlg, nullptr, Qt::RightButton);

    EXPECT_EQ(watcher.Count(), 2);
    EXPECT_EQ(menuItems, QStringList{"关于 Tessvale(&A)..."});
    ExpectAboutBox(seen, &dlg);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(dlg.findChildren<CAboutDlg*>().isEmpty());
}

/// Presses a menu's item as a screen reader does: through the accessibility interface.
void PressAccessibly(QMenu* menu, const QString& itemName)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(iface, nullptr);
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* item = iface->child(i);
        // A screen reader hears the text without its mnemonic marker.
        if (item && item->text(QAccessible::Name) == QString(itemName).remove(u'&')) {
            ASSERT_NE(item->actionInterface(), nullptr);
            ASSERT_TRUE(item->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return;
        }
    }
    FAIL() << "no item named " << itemName.toStdString();
}

// A screen reader's Press on the About item opens the box and closes the menu, as a click does.
TEST_F(AboutTest, AccessiblePressOnTheAboutItemOpensTheBox)
{
    AboutSeen seen;
    QPointer<QMenu> menuSeen;
    bool menuOpenWithTheBox = true;
    WindowWatcher watcher([&](QWidget* top) {
        if (auto* menu = qobject_cast<QMenu*>(top)) {
            menuSeen = menu;
            PressAccessibly(menu, QString::fromUtf8(ABOUT_MENU_TEXT));
            return;
        }
        seen = Look(top);
        menuOpenWithTheBox = menuSeen && menuSeen->isVisible();
        QTest::mouseClick(OkButton(top), Qt::LeftButton);
    }, &dlg);

    ClickWindow(dlg, nullptr, Qt::RightButton);

    EXPECT_EQ(watcher.Count(), 2);
    ExpectAboutBox(seen, &dlg);
    EXPECT_FALSE(menuOpenWithTheBox) << "the menu closes first";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// While the box is open the form takes neither clicks nor keys (sent through the window system,
// where modality is enforced); once the box is closed, the same click and key reach it.
TEST_F(AboutTest, FormTakesNoInputWhileTheBoxIsOpen)
{
    QPushButton* calculate = ui::Find<QPushButton>(dlg, IDC_CALCULATE);
    QLineEdit* loan = Edit(IDC_LOAN_AMOUNT);
    Edit(IDC_TERM_MONTHS)->setText("12");
    loan->setFocus(Qt::TabFocusReason);
    loan->end(false);
    auto clickAndType = [&] {
        QTest::keyClick(dlg.windowHandle(), Qt::Key_7);
        ClickWindow(dlg, calculate);
    };
    QString lastPayDateWhileOpen = "not seen", loanWhileOpen = "not seen";
    WindowWatcher watcher([&](QWidget* top) {
        clickAndType();
        lastPayDateWhileOpen = Edit(IDC_LAST_PAY_DATE)->text();
        loanWhileOpen = loan->text();
        QTest::mouseClick(OkButton(top), Qt::LeftButton);
    }, &dlg);
    dlg.OnSysCommand(IDM_ABOUTBOX);
    EXPECT_EQ(watcher.Count(), 1);
    EXPECT_EQ(lastPayDateWhileOpen, "");
    EXPECT_EQ(loanWhileOpen, "0");

    // Control: the loan of 7 typed now is calculated over the 12 months.
    ASSERT_TRUE(ui::Reactivate(dlg));
    loan->setFocus(Qt::TabFocusReason);
    loan->end(false);
    clickAndType();
    EXPECT_FALSE(Edit(IDC_LAST_PAY_DATE)->text().isEmpty());
    EXPECT_TRUE(loan->text().endsWith("7")) << loan->text().toStdString();
}

// The context-menu key on a control without a menu of its own reaches the form's menu, where "A"
// chooses the About item; Esc closes the box.
TEST_F(AboutTest, ContextMenuKeyAndMnemonicOpenTheAboutBox)
{
    QPushButton* calculate = ui::Find<QPushButton>(dlg, IDC_CALCULATE);
    calculate->setFocus(Qt::TabFocusReason);
    AboutSeen seen;
    WindowWatcher watcher([&](QWidget* top) {
        if (qobject_cast<QMenu*>(top)) {
            QTest::keyClick(top, Qt::Key_A);
            return;
        }
        seen = Look(top);
        QTest::keyClick(top->focusWidget() ? top->focusWidget() : top, Qt::Key_Escape);
    }, &dlg);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, calculate->rect().center(),
                          calculate->mapToGlobal(calculate->rect().center()));
    QApplication::sendEvent(calculate, &key);

    EXPECT_EQ(watcher.Count(), 2);
    ExpectAboutBox(seen, &dlg);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// System command ids open the box when they equal 16 once their low four bits are cleared.
TEST_F(AboutTest, SystemCommandsSixteenToThirtyOneOpenTheBox)
{
    struct Case {
        unsigned id;
        bool opens;
    };
    const Case cases[] = {{0, false},  {15, false}, {16, true},      {17, true},       {24, true},
                          {31, true},  {32, false}, {0x110, false},  {0xF010, false},  {0xF060, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id);
        AboutSeen seen;
        WindowWatcher watcher([&](QWidget* top) {
            seen = Look(top);
            QTest::mouseClick(OkButton(top), Qt::LeftButton);
        }, &dlg);
        dlg.OnSysCommand(c.id);
        QTest::qWait(20);  // time for the watcher to see a box that should not be there
        EXPECT_EQ(watcher.Count(), c.opens ? 1 : 0);
        if (c.opens) {
            ExpectAboutBox(seen, &dlg);
        }
        EXPECT_TRUE(dlg.isVisible());
    }
}

// 确定, Enter, Esc and the close box all close the box, and it opens again after each.
TEST_F(AboutTest, ClosesEveryWayAndOpensAgain)
{
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> ways = {
        {"确定", [](QWidget* box) { QTest::mouseClick(OkButton(box), Qt::LeftButton); }},
        {"Enter", [](QWidget* box) { QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return); }},
        {"Esc", [](QWidget* box) { QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape); }},
        {"close box", [](QWidget* box) { box->close(); }},
        {"确定 again", [](QWidget* box) { QTest::mouseClick(OkButton(box), Qt::LeftButton); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        bool wasOpen = false;
        WindowWatcher watcher([&](QWidget* top) {
            wasOpen = QApplication::activeModalWidget() == top && qobject_cast<CAboutDlg*>(top) != nullptr;
            close(top);
        }, &dlg);
        dlg.OnSysCommand(IDM_ABOUTBOX);  // returns once the box is closed
        EXPECT_TRUE(wasOpen);
        EXPECT_EQ(watcher.Count(), 1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(ui::Reactivate(dlg));
    }
}

// F1 without Shift, Ctrl or Alt opens the help window at the section of the control it was pressed
// on, without a message box and without blocking the form; with one of them, nothing. The 帮助
// item of the 帮助 menu opens it at the top.
TEST_F(AboutTest, F1OpensTheHelpAtTheField)
{
    struct Case {
        QWidget* target;
        Qt::KeyboardModifiers modifiers;
        const char* section;  // null: no help opens
    };
    const Case cases[] = {
        {Edit(IDC_LOAN_AMOUNT), Qt::NoModifier, "loan-amount"},
        {ui::Find<QPushButton>(dlg, IDC_CALCULATE), Qt::NoModifier, "calculate"},
        {ui::Find<CComboBox>(dlg, IDC_PREPAY_MODE), Qt::NoModifier, "prepay-mode"},
        {ui::Find<CDateTimeCtrl>(dlg, IDC_RATE_CHANGE_DATE), Qt::NoModifier, "rate-change-date"},
        {Edit(IDC_NEW_RATE), Qt::NoModifier, "new-rate"},
        {Edit(IDC_LOAN_AMOUNT), Qt::ShiftModifier, nullptr},
        {Edit(IDC_LOAN_AMOUNT), Qt::ControlModifier, nullptr},
        {Edit(IDC_LOAN_AMOUNT), Qt::AltModifier, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target->objectName().toStdString() << " modifiers " << c.modifiers);
        if (auto* open = dlg.findChild<CHelpDlg*>())
            open->close();
        c.target->setFocus(Qt::TabFocusReason);
        ui::BoxAnswerer answerer;
        QTest::keyClick(c.target, Qt::Key_F1, c.modifiers);
        QTest::qWait(20);
        EXPECT_EQ(answerer.Count(), 0);
        CHelpDlg* help = dlg.findChild<CHelpDlg*>();
        ASSERT_EQ(help && help->isVisible(), c.section != nullptr);
        if (c.section) {
            EXPECT_EQ(help->Browser()->source().fragment(), QString::fromLatin1(c.section));
            EXPECT_EQ(help->windowTitle(), QStringLiteral("房屋贷款还款计算器 帮助"));
            EXPECT_FALSE(help->isModal());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
        EXPECT_TRUE(dlg.isVisible());
    }
    EXPECT_EQ(dlg.findChildren<CHelpDlg*>().size(), 1);

    dlg.findChild<CHelpDlg*>()->close();
    auto* menu = dlg.findChild<QMenu*>(QStringLiteral("helpMenu"));
    ASSERT_NE(menu, nullptr);
    menu->actions().at(0)->trigger();
    CHelpDlg* help = dlg.findChild<CHelpDlg*>();
    ASSERT_TRUE(help && help->isVisible());
    EXPECT_TRUE(help->Browser()->source().fragment().isEmpty());
    EXPECT_EQ(help->Browser()->verticalScrollBar()->value(), 0);
}

}  // namespace
