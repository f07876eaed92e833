// The exchanges of numbers, amounts, rates, integers, texts, selections, dates, check states and
// control objects.
#include "DataExchange.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include "ComboBox.h"
#include "DateTimeCtrl.h"
#include "MessageBox.h"
#include "NumberText.h"

void CEdit::SetReadOnly(bool readOnly)
{
    if (m_edit)
        m_edit->setReadOnly(readOnly);
}

void CButton::EnableWindow(bool enable)
{
    if (m_button)
        m_button->setEnabled(enable);
}

namespace {

/// Tells the user, then puts the focus on the edit with its whole text selected.
void FailEdit(CDataExchange* pDX, QLineEdit* edit, const char* message)
{
    ShowMessageBox(pDX->Dialog(), QString::fromUtf8(message), MessageIcon::Exclamation);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    pDX->Fail();
}

/// A value written with its format, or read with its scan of the edit's whole text; a failed scan
/// tells the user and ends the exchange.
template <typename T>
void ExchangeScanned(CDataExchange* pDX, QLineEdit* edit, T& value, std::string (*format)(T),
                     bool (*scan)(std::string_view, T&), const char* message)
{
    if (!pDX->Active() || !edit)
        return;
    if (!pDX->SaveAndValidate()) {
        edit->setText(QString::fromStdString(format(value)));
        return;
    }
    T scanned{};
    if (!scan(edit->text().toUtf8().toStdString(), scanned)) {
        FailEdit(pDX, edit, message);
        return;
    }
    value = scanned;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, QLineEdit* edit, double& value)
{
    ExchangeScanned(pDX, edit, value, FormatNumber, ScanNumber, NUMBER_REQUIRED_TEXT);
}

void DDX_Amount(CDataExchange* pDX, QLineEdit* edit, double& value)
{
    ExchangeScanned(pDX, edit, value, FormatNumber, ScanAmount, NUMBER_REQUIRED_TEXT);
}

void DDX_Rate(CDataExchange* pDX, QLineEdit* edit, double& value)
{
    ExchangeScanned(pDX, edit, value, FormatNumber, ScanRate, NUMBER_REQUIRED_TEXT);
}

void DDX_Text(CDataExchange* pDX, QLineEdit* edit, int& value)
{
    ExchangeScanned(pDX, edit, value, FormatInteger, ScanInteger, INTEGER_REQUIRED_TEXT);
}

void DDX_Text(CDataExchange* pDX, QLineEdit* edit, QString& value)
{
    if (!pDX->Active() || !edit)
        return;
    if (pDX->SaveAndValidate())
        value = edit->text();
    else
        edit->setText(value);
}

void DDX_CBIndex(CDataExchange* pDX, CComboBox* combo, int& index)
{
    if (!pDX->Active() || !combo)
        return;
    if (pDX->SaveAndValidate())
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, CDateTimeCtrl* picker, CTime& value)
{
    if (!pDX->Active() || !picker)
        return;
    if (!pDX->SaveAndValidate()) {
        picker->SetTime(value);  // leaves a picker that already shows the value alone
        return;
    }
    picker->CommitTypedDate();  // what the picker shows is what is read
    const QDateTime picked = picker->GetLocalDateTime();
    const QDate date = picked.date();
    const QTime time = picked.time();
    if (date.year() < 1900) {
        value = CTime(0);
        return;
    }
    const CTime local = CTime::FromLocal(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
    if (local.GetTime() < 0 || local.GetTime() > MAX_DATE_TIME) {
        ShowMessageBox(pDX->Dialog(), QString::fromLatin1(INVALID_PARAMETER_TEXT), MessageIcon::Exclamation);
        pDX->Fail();
        return;
    }
    value = local;
}

void DDX_Check(CDataExchange* pDX, QCheckBox* check, int& value)
{
    if (!pDX->Active() || !check)
        return;
    if (pDX->SaveAndValidate()) {
        switch (check->checkState()) {
        case Qt::Checked:
            value = 1;
            break;
        case Qt::PartiallyChecked:
            value = 2;
            break;
        default:
            value = 0;
        }
        return;
    }
    if (value < 0 || value > 2)
        value = 0;
    check->setTristate(value == 2);
    const Qt::CheckState state = value == 1 ? Qt::Checked : (value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    if (check->checkState() != state)  // the same state again would only repaint the box
        check->setCheckState(state);
}

void DDX_Control(CDataExchange* pDX, QLineEdit* edit, CEdit& object)
{
    if (pDX->Active() && !object.Control())
        object.Attach(edit);
}

void DDX_Control(CDataExchange* pDX, QAbstractButton* button, CButton& object)
{
    if (pDX->Active() && !object.Control())
        object.Attach(button);
}
