// CPricingDlg: a part's rate priced as the 5-year LPR + 加点 with repricing, or on the 公积金 rate
// table: the rule's fields, a preview of the rate changes it books, and 确定 once it can be priced.
#pragma once

#include <QDialog>
#include <vector>

#include "RatePricing.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CDateTimeCtrl;
class CListCtrl;

class CPricingDlg : public QDialog {
    Q_OBJECT
public:
    /// A dialog for `rule.kind` (Lpr or Fund; None counts as Lpr), showing `rule`, for a part whose
    /// first payment date and term are given. The tables are the built-in ones with the added values.
    CPricingDlg(QWidget* owner, const CPricingRule& rule, const CLocalDate& firstPayDate, int termMonths);

    /// After 确定: the rule as read and what it priced (never a refusal).
    const CPricingRule& Rule() const { return m_rule; }
    const CPricedRates& Priced() const { return m_priced; }

    /// 确定: reads the fields and prices; bad input or a refusal is shown and the dialog stays.
    void accept() override;

private slots:
    void UpdatePreview();
    void OnAddSpreadChange();
    void OnRemoveSpreadChange();
    void OnShowTables();

private:
    /// The rule the fields describe; false with the fault and its field when one cannot be read.
    bool ReadRule(CPricingRule& rule, QString& fault, QWidget*& field) const;
    void FillSpreadChanges();
    bool IsFund() const { return m_kind == EPricingKind::Fund; }

    EPricingKind m_kind;
    CLocalDate m_firstPayDate;
    int m_termMonths;
    CRateTables m_tables;
    std::vector<CSpreadChange> m_spreadChanges;  // in date order, one per date
    CPricingRule m_rule;
    CPricedRates m_priced;

    QLineEdit* m_spread = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_day = nullptr;
    QComboBox* m_cycle = nullptr;
    CDateTimeCtrl* m_changeDate = nullptr;
    QLineEdit* m_changeSpread = nullptr;
    CListCtrl* m_changeList = nullptr;
    QCheckBox* m_priceBase = nullptr;
    CListCtrl* m_preview = nullptr;
    QLabel* m_status = nullptr;
};
