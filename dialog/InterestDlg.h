// CInterestDlg: 计息方式 of the whole plan: the formula's monthly interest or the bank's day count,
// and the 放款日 the days are counted from.
#pragma once

#include <QDialog>

#include "Scenario.h"

class QRadioButton;
class CDateTimeCtrl;

class CInterestDlg : public QDialog {
    Q_OBJECT
public:
    /// Shows `setting` for a plan whose first payment is on `firstPayDate`.
    CInterestDlg(QWidget* owner, const CInterestSetting& setting, const CLocalDate& firstPayDate);

    /// After 确定: the setting chosen. A 放款日 other than the one that follows the first payment
    /// date counts as set by hand.
    const CInterestSetting& Setting() const { return m_setting; }

    /// 确定: a 放款日 of 按日计息 must lie 1 to 62 days before the first payment date; otherwise the
    /// refusal is shown, the focus goes to 放款日 and the dialog stays open.
    void accept() override;

    QRadioButton* MonthlyButton() const { return m_monthly; }
    QRadioButton* DailyButton() const { return m_daily; }
    CDateTimeCtrl* DisbursedPicker() const { return m_disbursed; }

private:
    void UpdateEnabled();

    CLocalDate m_firstPayDate;
    CInterestSetting m_setting;
    QRadioButton* m_monthly = nullptr;
    QRadioButton* m_daily = nullptr;
    CDateTimeCtrl* m_disbursed = nullptr;
};
