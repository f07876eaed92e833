// Helpers for driving the real main form offscreen as a person would: finding controls by id,
// typing, choosing items and dates, and answering the message boxes that commands show.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "ComboBox.h"
#include "DateTimeCtrl.h"
#include "ListCtrl.h"
#include "Resource.h"
#include "TessvaleDlg.h"

/// Lets test failures print texts readably.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace ui {

/// The control with that id (its object name is the id in decimal).
template <typename T>
T* Find(QWidget& dialog, int id)
{
    return dialog.findChild<T*>(QString::number(id));
}

/// Every column of both tables holds the same bits in every slot.
inline bool SamePlan(const CPlanTable& a, const CPlanTable& b)
{
    auto same = [](const auto& x, const auto& y) { return std::memcmp(x.data(), y.data(), sizeof x) == 0; };
    return same(a.m_prepay, b.m_prepay) && same(a.m_prepayModeAt, b.m_prepayModeAt) &&
           same(a.m_reduceMonthsAt, b.m_reduceMonthsAt) && same(a.m_autoAdjustAt, b.m_autoAdjustAt) &&
           same(a.m_rate, b.m_rate) && same(a.m_rateChangedAt, b.m_rateChangedAt) && same(a.m_payment, b.m_payment) &&
           same(a.m_principal, b.m_principal) && same(a.m_interest, b.m_interest) &&
           same(a.m_paidPrincipal, b.m_paidPrincipal) && same(a.m_paidInterest, b.m_paidInterest) &&
           same(a.m_paidTotal, b.m_paidTotal) && same(a.m_remaining, b.m_remaining);
}

/// A message box as it was shown.
struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QWidget* owner;
};

/// Answers every message box that opens while it lives with OK, and records what it showed.
/// Use it around any action that may show a box; the action returns once the box is closed.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    /// Runs a callback while the box is still open, before it is answered (e.g. to look at focus).
    void WhileOpen(std::function<void(QMessageBox*)> callback) { m_whileOpen = std::move(callback); }

    const std::vector<ShownBox>& Boxes() const { return m_boxes; }
    int Count() const { return static_cast<int>(m_boxes.size()); }
    const ShownBox& Last() const { return m_boxes.back(); }

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        m_boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->parentWidget()});
        if (m_whileOpen)
            m_whileOpen(box);
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok)
            ok->click();
        else
            box->done(0);
    }

    QTimer m_timer;
    std::vector<ShownBox> m_boxes;
    std::function<void(QMessageBox*)> m_whileOpen;
};

/// Gives the activation back to a window after a box over it has closed, as a window manager does
/// (the offscreen platform activates no window when one closes). False if it did not happen.
inline bool Reactivate(QWidget& window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

/// Key presses and releases that carry any text (Han characters too), one for each character.
inline void SendText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

/// Replaces an edit's text by typing.
inline void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
        return;
    }
    SendText(edit, text);
}

/// Types at a pick list, as a person picks an item by its first characters: the box shows the item
/// whose text starts with what was typed, or stays as it was when none does.
inline void Type(CComboBox* combo, const QString& text)
{
    combo->setFocus(Qt::MouseFocusReason);
    // Typing after a pause starts a new search; the list is told so rather than waited for.
    combo->view()->keyboardSearch(QString());
    SendText(combo, text);
}

/// Chooses an item from the dropped list with the mouse.
inline void Choose(CComboBox* combo, int index)
{
    combo->setFocus(Qt::MouseFocusReason);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QApplication::processEvents();
}

/// Picks a date as the user would; the picker keeps its time of day.
inline void Pick(CDateTimeCtrl* picker, const QDate& date)
{
    picker->setFocus(Qt::MouseFocusReason);
    picker->setDate(date);
}

/// Clicks a push button or check box with the mouse.
inline void Click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

/// All cell texts of a list, row by row.
inline std::vector<QStringList> Rows(const CListCtrl& list)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            cells.append(list.GetItemText(r, c));
        rows.push_back(cells);
    }
    return rows;
}

/// The main form shown and active, with every message box answered and recorded.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dlg = std::make_unique<CTessvaleDlg>();
        m_dlg->show();
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    }

    CTessvaleDlg& Dlg() { return *m_dlg; }
    QLineEdit* Edit(int id) { return Find<QLineEdit>(*m_dlg, id); }
    CComboBox* Combo(int id) { return Find<CComboBox>(*m_dlg, id); }
    CDateTimeCtrl* Picker(int id) { return Find<CDateTimeCtrl>(*m_dlg, id); }
    QPushButton* Button(int id) { return Find<QPushButton>(*m_dlg, id); }
    const CListCtrl& Schedule() { return m_dlg->m_resultSheet.m_repayPage.m_list; }
    const CListCtrl& Prepayments() { return m_dlg->m_resultSheet.m_prepayPage.m_list; }
    const CListCtrl& Rates() { return m_dlg->m_resultSheet.m_ratePage.m_list; }

    /// Books a prepayment as a person would: its date, amount and handling, then 提交.
    void SubmitPrepayment(const QDate& date, const QString& amount, int handling)
    {
        Pick(Picker(IDC_PREPAY_DATE), date);
        Type(Edit(IDC_PREPAY_AMOUNT), amount);
        Choose(Combo(IDC_PREPAY_MODE), handling);
        Click(Button(IDC_SUBMIT_PREPAY));
    }

    BoxAnswerer m_boxes;
    std::unique_ptr<CTessvaleDlg> m_dlg;
};

}  // namespace ui
