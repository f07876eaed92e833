// Dialog-box behaviour over QDialog: exchange guard and keyboard handling.
#include "FormDialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include "DateTimeCtrl.h"
#include "MessageBox.h"

namespace {

/// The date picker that the key's target is or lies in, else null.
CDateTimeCtrl* PickerOf(QObject* target)
{
    // Walks up from the key's target through its parents and stops at the first window. A picker
    // in another window therefore never counts, even if it is an ancestor of the target.
    for (QObject* object = target; object; object = object->parent()) {
        if (auto* picker = qobject_cast<CDateTimeCtrl*>(object))
            return picker;
        if (object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
            break;
    }
    return nullptr;
}

}  // namespace

CFormDialog::CFormDialog(QWidget* parent) : QDialog(parent) {}

bool CFormDialog::UpdateData(bool bSaveAndValidate)
{
    // Only the outermost call clears the flag. A DoDataExchange that calls UpdateData again leaves
    // m_inExchange set until the outer call returns, so MapNotify handlers stay silent throughout.
    const bool outer = !m_inExchange;
    m_inExchange = true;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    if (outer)
        m_inExchange = false;
    return !dx.Failed();
}

void CFormDialog::OnOK()
{
    if (UpdateData(true))
        accept();
}

void CFormDialog::OnCancel()
{
    QDialog::reject();
}

void CFormDialog::OnHelp() {}

int CFormDialog::HelpControlId() const
{
    // Climbs from the F1 target, or from the focus widget, towards the dialog. The first widget
    // whose object name parses as a number gives the id. For example, an unnamed line edit inside
    // a picker named "1012" yields 1012 through its parent.
    for (const QWidget* widget = m_helpTarget ? m_helpTarget.data() : focusWidget(); widget && widget != this;
         widget = widget->parentWidget()) {
        bool isId = false;
        const int id = widget->objectName().toInt(&isId);
        if (isId)
            return id;
        if (widget->isWindow())
            break;
    }
    return -1;
}

void CFormDialog::reject()
{
    // The close box and Esc both end here.
    OnCancel();
}

void CFormDialog::InstallKeyHandling()
{
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool CFormDialog::HandleKey(QObject* target, QKeyEvent* event)
{
    // Keypad Enter carries KeypadModifier. Dropping that modifier lets keypad Enter pass the
    // no-modifier check as plain Enter.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers != Qt::NoModifier)
            return false;
        // A date typed whole into a picker counts before the command reads the form.
        if (CDateTimeCtrl* picker = PickerOf(target))
            picker->CommitTypedDate();
        // On a focused push button, Enter clicks that button instead of running OK.
        if (auto* button = qobject_cast<QPushButton*>(target)) {
            button->click();
        } else {
            OnOK();
        }
        return true;
    case Qt::Key_Escape:
        if (modifiers != Qt::NoModifier)
            return false;
        // Esc while a date is typed whole into a picker drops that typing only.
        if (CDateTimeCtrl* picker = PickerOf(target); picker && picker->TypingDate()) {
            picker->CancelTypedDate();
            return true;
        }
        OnCancel();
        return true;
    case Qt::Key_F1:
        if (modifiers != Qt::NoModifier)
            return false;
        if (auto* widget = qobject_cast<QWidget*>(target))
            m_helpTarget = widget;
        OnHelp();
        // Cleared after OnHelp, so a later HelpControlId falls back to the focus widget.
        m_helpTarget = nullptr;
        return true;
    default:
        return false;
    }
}

bool CFormDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Acts only on key presses of widgets in this dialog's own window. Returning HandleKey's
    // result keeps handled keys away from the control.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        return HandleKey(watched, static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

void CFormDialog::keyPressEvent(QKeyEvent* event)
{
    // Covers keys that reach the dialog itself, judged as if pressed on the focus widget.
    if (!HandleKey(focusWidget(), event))
        QDialog::keyPressEvent(event);
}
