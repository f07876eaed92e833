// CRateTablesDlg: the 5-year LPR and the 公积金 rate tables with their dates, and the values the user
// added to them. Added values are kept in the program's settings and used by every pricing.
#pragma once

#include <QDialog>
#include <vector>

#include "RatePricing.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QComboBox;
class CDateTimeCtrl;
class CListCtrl;

class CRateTablesDlg : public QDialog {
    Q_OBJECT
public:
    /// The tables in the order the dialog's 利率表 list names them.
    enum ETable { kLpr, kFundUpTo5Years, kFundAbove5Years, kTableCount };

    explicit CRateTablesDlg(QWidget* owner, ETable shown = kLpr);

    /// The values the user added, as kept in the settings (a value that cannot be read is passed
    /// over), oldest first.
    static CRateTable AddedValues(ETable table);
    /// The tables pricing uses: the built-in values with the added ones.
    static CRateTables CurrentTables();
    /// Keeps an added value; it replaces an added value of the same date.
    static void KeepAddedValue(ETable table, const CPublishedRate& value);
    static void ForgetAddedValue(ETable table, const CLocalDate& published);

    /// "YYYY-MM-DD".
    static QString DateText(const CLocalDate& date);

private slots:
    void OnTableChosen();
    void OnAdd();
    void OnRemove();

private:
    void FillList();
    ETable Shown() const;

    QComboBox* m_tableCombo = nullptr;
    CListCtrl* m_list = nullptr;
    CDateTimeCtrl* m_date = nullptr;
    QLineEdit* m_rate = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    std::vector<CLocalDate> m_rowDates;  // the date of each row of the list
    std::vector<bool> m_rowAdded;        // whether each row is an added value
};
