// The 计息方式 dialog.
#include "InterestDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "BankSchedule.h"
#include "DateTimeCtrl.h"
#include "DialogUnits.h"
#include "MessageBox.h"

// m_setting starts as the setting passed in, so Setting() gives it back unchanged unless accept()
// gets past its checks. m_firstPayDate is kept for the check in accept().
CInterestDlg::CInterestDlg(QWidget* owner, const CInterestSetting& setting, const CLocalDate& firstPayDate)
    : QDialog(owner), m_firstPayDate(firstPayDate), m_setting(setting)
{
    setObjectName(QStringLiteral("interestDialog"));
    setWindowTitle(QStringLiteral("计息方式"));
    setFont(DialogFont());
    auto* layout = new QVBoxLayout(this);
    m_monthly = new QRadioButton(QStringLiteral("按月计息（公式）"), this);
    m_daily = new QRadioButton(QStringLiteral("按日计息（银行）"), this);
    m_monthly->setObjectName(QStringLiteral("monthly"));
    m_daily->setObjectName(QStringLiteral("daily"));
    layout->addWidget(m_monthly);
    layout->addWidget(m_daily);
    auto* form = new QFormLayout;
    m_disbursed = new CDateTimeCtrl(this);
    m_disbursed->setObjectName(QStringLiteral("disbursed"));
    // The picker opens on the date DisbursedDateOf gives for this setting and first payment date.
    // That date is shown even while 按月计息 is checked.
    const CLocalDate disbursed = DisbursedDateOf(setting, firstPayDate);
    m_disbursed->SetTime(CTime::FromLocal(disbursed.year, disbursed.month, disbursed.day));
    auto* label = new QLabel(QStringLiteral("放款日:"), this);
    label->setBuddy(m_disbursed);
    m_disbursed->setAccessibleName(QStringLiteral("放款日"));
    form->addRow(label, m_disbursed);
    layout->addLayout(form);
    auto* note = new QLabel(QStringLiteral("按日计息：不足或多于一个整月的期间按实际天数计息（日利率 = 年利率 ÷ 360），"
                                           "金额精确到分，与银行的还款计划一致。"),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CInterestDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    (setting.method == EInterestMethod::Daily ? m_daily : m_monthly)->setChecked(true);
    // The radio button is checked before this connection is made, so that first check never
    // reaches UpdateEnabled; the call below sets the picker's state instead. The two buttons share
    // a parent and so are exclusive: m_daily's toggled fires both when it gains the check and when
    // m_monthly takes it, and this one connection covers both ways.
    connect(m_daily, &QRadioButton::toggled, this, &CInterestDlg::UpdateEnabled);
    UpdateEnabled();
}

void CInterestDlg::UpdateEnabled()
{
    m_disbursed->setEnabled(m_daily->isChecked());
}

void CInterestDlg::accept()
{
    // The typed date is committed before date() is read, so the check below sees the picker's
    // committed date.
    m_disbursed->CommitTypedDate();
    CInterestSetting setting;
    setting.method = m_daily->isChecked() ? EInterestMethod::Daily : EInterestMethod::Monthly;
    const QDate picked = m_disbursed->date();
    const CLocalDate disbursed{picked.year(), picked.month(), picked.day()};
    // Only 按日计息 checks the date; under 按月计息 any date passes.
    if (setting.method == EInterestMethod::Daily && !IsValidDisbursedDate(disbursed, m_firstPayDate)) {
        ShowMessageBox(this, QString::fromUtf8(DISBURSED_REFUSAL_TEXT), MessageIcon::Exclamation);
        m_disbursed->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A 放款日 left as it follows the first payment date goes on following it.
    setting.disbursedByHand = disbursed != DefaultDisbursedDate(m_firstPayDate);
    // When the date equals the default, setting.disbursed keeps CInterestSetting's own default
    // value.
    if (setting.disbursedByHand)
        setting.disbursed = disbursed;
    // m_setting changes only here, after the check passes. A refused or cancelled dialog therefore
    // leaves the caller's setting as it was given.
    m_setting = setting;
    QDialog::accept();
}
