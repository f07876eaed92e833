// CFormDialog: a dialog with data exchange, notifications held back during an exchange, and the
// keys of a desktop dialog box (Enter runs OK, Esc cancels, F1 asks for help).
#pragma once

#include <QDialog>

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
    /// F1: no help comes with the program.
    virtual void OnHelp();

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
};

/// The text shown for F1.
inline constexpr const char* HELP_FAILED_TEXT = "Failed to launch help.";
