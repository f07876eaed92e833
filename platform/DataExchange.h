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

/// Number: "%.15g" out; in, the whole text must be one number (ScanNumber), else the message
/// NUMBER_REQUIRED_TEXT, the focus and the whole text selected on the edit, and the exchange fails.
void DDX_Text(CDataExchange* pDX, QLineEdit* edit, double& value);
/// Amount of money: "%.15g" out (the plain number); in, the number may also carry grouping commas,
/// 万 and 元 ("1,000,000", "1.5万", "800000元"; ScanAmount). Fails as the number does.
void DDX_Amount(CDataExchange* pDX, QLineEdit* edit, double& value);
/// Rate in percent: "%.15g" out; in, the number may also carry a trailing "%" ("4.9%";
/// ScanRate). Fails as the number does.
void DDX_Rate(CDataExchange* pDX, QLineEdit* edit, double& value);
/// Integer: "%d" out; in, the whole text must be one integer, else INTEGER_REQUIRED_TEXT and the
/// exchange fails as for a number.
void DDX_Text(CDataExchange* pDX, QLineEdit* edit, int& value);
/// Text, whole, in both directions.
void DDX_Text(CDataExchange* pDX, QLineEdit* edit, QString& value);
/// Selection index of a pick list; -1 is no selected item. Written, -1 or an index beyond the list
/// selects none and the box shows nothing.
void DDX_CBIndex(CDataExchange* pDX, CComboBox* combo, int& index);
/// Local date and time of day; a date before 1900 reads as the epoch. Read, a date being typed whole
/// into the picker is ended first (CDateTimeCtrl::CommitTypedDate).
void DDX_DateTimeCtrl(CDataExchange* pDX, CDateTimeCtrl* picker, CTime& value);
/// Check state 0, 1 or 2; any other value is written as 0.
void DDX_Check(CDataExchange* pDX, QCheckBox* check, int& value);
/// Binds the control object on the first exchange.
void DDX_Control(CDataExchange* pDX, QLineEdit* edit, CEdit& object);
void DDX_Control(CDataExchange* pDX, QAbstractButton* button, CButton& object);

/// The message of a number, amount or rate edit whose text is no number.
inline constexpr const char* NUMBER_REQUIRED_TEXT = "请输入一个数字。";
/// The message of an integer edit whose text is no integer of 32 bits.
inline constexpr const char* INTEGER_REQUIRED_TEXT = "请输入一个整数。";
/// The text the exchange shows for a picked date that the time value cannot hold.
inline constexpr const char* INVALID_PARAMETER_TEXT = "The parameter is incorrect.";
/// Latest time a date field holds: 3000-12-31 23:59:59 UTC.
inline constexpr std::int64_t MAX_DATE_TIME = 32535215999LL;
