// CFormDialog: a dialog with data exchange, notifications held back during an exchange, and the
// keys of a desktop dialog box (Enter runs OK, Esc cancels, F1 asks for help on a control).
#pragma once

#include <QDialog>
#include <QPointer>

#include "DataExchange.h"

class CFormDialog : public QDialog {
    Q_OBJECT
public:
    explicit CFormDialog(QWidget* parent = nullptr);

    /// True: controls into fields with validation; false: fields into controls. False when an
    /// exchange failed; the exchanges after it did not take place.
    bool UpdateData(bool bSaveAndValidate = true);
    /// True while an exchange runs; control notifications do not reach the handlers then.
    bool InExchange() const { return m_inExchange; }

protected:
    virtual void DoDataExchange(CDataExchange* pDX) = 0;
    /// Enter outside a push button (not inside an open drop-down or calendar, which take it
    /// themselves; a date being typed whole into a picker is set first): by default a full
    /// exchange, and the dialog closes only if it succeeded.
    virtual void OnOK();
    /// Esc and the close box: closes at once, without an exchange. (Esc while a date is typed whole
    /// into a picker only drops that typing.)
    virtual void OnCancel();
    /// F1 (without Shift, Ctrl or Alt): by default nothing. A dialog with help overrides it and
    /// asks HelpControlId() which control the help is for.
    virtual void OnHelp();
    /// The control that F1 was pressed on while OnHelp runs, else the one with the focus: its id
    /// (a control's object name is its id in decimal; a part of a control, such as the line edit
    /// inside a date picker, counts as the control). -1 when it is no control with an id.
    int HelpControlId() const;

    /// Routes keys of every control of the dialog through the dialog, as a dialog box does. Call
    /// once the controls exist.
    void InstallKeyHandling();

    /// Connects a control's notification to a handler of the dialog; the handler is not called
    /// while an exchange runs.
    template <typename Sender, typename Signal, typename Dialog>
    void MapNotify(Sender* sender, Signal signal, void (Dialog::*handler)())
    {
        auto* dialog = static_cast<Dialog*>(this);
        connect(sender, signal, this, [this, dialog, handler] {
            if (!m_inExchange)
                (dialog->*handler)();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    bool HandleKey(QObject* target, QKeyEvent* event);

    bool m_inExchange = false;
    /// The widget that received F1, while OnHelp runs.
    QPointer<QWidget> m_helpTarget;
};
