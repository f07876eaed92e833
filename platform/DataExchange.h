// Data exchange between a dialog's controls and its fields, in either direction.
#pragma once

#include <QString>

#include "Time.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QWidget;
class CComboBox;
class CDateTimeCtrl;

/// A control object: a handle to a control, bound on the first exchange.
class CEdit {
public:
    void Attach(QLineEdit* edit) { m_edit = edit; }
    QLineEdit* Control() const { return m_edit; }
    /// Read-only keeps the edit enabled and showing its text, but it cannot be typed into.
    void SetReadOnly(bool readOnly);

private:
    QLineEdit* m_edit = nullptr;
};

class CButton {
public:
    void Attach(QAbstractButton* button) { m_button = button; }
    QAbstractButton* Control() const { return m_button; }
    void EnableWindow(bool enable);

private:
    QAbstractButton* m_button = nullptr;
};

/// One run of a dialog's exchanges. Once an exchange fails, the ones after it do nothing.
class CDataExchange {
public:
    CDataExchange(QWidget* dialog, bool saveAndValidate) : m_dialog(dialog), m_bSaveAndValidate(saveAndValidate) {}

    QWidget* Dialog() const { return m_dialog; }
    /// True: controls into fields, with validation. False: fields into controls.
    bool SaveAndValidate() const { return m_bSaveAndValidate; }
    bool Failed() const { return m_failed; }
    /// Ends the exchange at this control: shows nothing itself.
    void Fail() { m_failed = true; }
    /// True when the exchanges of this run still take place.
    bool Active() const { return !m_failed; }

private:
    QWidget* m_dialog;
    bool m_bSaveAndValidate;
    bool m_failed = false;
};

/// Number: "%.15g" out; in, the whole text must be one number, else "Please enter a number.".
void DDX_Text(CDataExchange* pDX, QLineEdit* edit, double& value);
/// Integer: "%d" out; in, the whole text must be one integer, else "Please enter an integer.".
void DDX_Text(CDataExchange* pDX, QLineEdit* edit, int& value);
/// Text, whole, in both directions.
void DDX_Text(CDataExchange* pDX, QLineEdit* edit, QString& value);
/// Selection index; -1 is no selected item. Written, -1 also empties the text part, while an index
/// beyond the list selects nothing but keeps the text.
void DDX_CBIndex(CDataExchange* pDX, CComboBox* combo, int& index);
/// Local date and time of day; a date before 1900 reads as the epoch.
void DDX_DateTimeCtrl(CDataExchange* pDX, CDateTimeCtrl* picker, CTime& value);
/// Check state 0, 1 or 2; any other value is written as 0.
void DDX_Check(CDataExchange* pDX, QCheckBox* check, int& value);
/// Binds the control object on the first exchange.
void DDX_Control(CDataExchange* pDX, QLineEdit* edit, CEdit& object);
void DDX_Control(CDataExchange* pDX, QAbstractButton* button, CButton& object);

/// The text the exchange shows for a picked date that the time value cannot hold.
inline constexpr const char* INVALID_PARAMETER_TEXT = "The parameter is incorrect.";
/// Latest time a date field holds: 3000-12-31 23:59:59 UTC.
inline constexpr std::int64_t MAX_DATE_TIME = 32535215999LL;
