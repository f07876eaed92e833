// CTessvaleDlg: the main form. It holds the form fields, the plan table and the results sheet, and
// runs the commands that calculate, clear and book prepayments and rate changes.
#pragma once

#include <QIcon>
#include <QString>

#include "FormDialog.h"
#include "InfoSheet.h"
#include "PlanTable.h"
#include "Time.h"

class QCheckBox;
class QLineEdit;
class QContextMenuEvent;
class CComboBox;
class CDateTimeCtrl;

class CTessvaleDlg : public CFormDialog {
    Q_OBJECT
public:
    CTessvaleDlg();
    ~CTessvaleDlg() override;

    const CPlanTable& Plan() const { return m_plan; }

    /// System command of the window menu; ids 16 to 31 open the About box.
    void OnSysCommand(unsigned id);

    CInfoSheet m_resultSheet;
    QIcon m_hIcon;

    // Form fields.
    double m_loanAmount;
    int m_termMonths;
    double m_annualRate;
    int m_repayMethod;
    CTime m_firstPayDate;
    QString m_lastPayDate;
    double m_prepayAmount;
    CTime m_prepayDate;
    int m_prepayMode;
    CEdit m_reduceMonthsEdit;
    CButton m_autoAdjustButton;
    int m_autoAdjust;
    int m_reduceMonths;
    CTime m_rateChangeDate;
    double m_newRate;

    /// Number of payments of the last calculated plan, as Calculate's schedule returned it.
    int m_resultingTerm = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    /// Enter away from a push button: the "提交" of the booking group whose field has the focus,
    /// elsewhere Calculate.
    void OnOK() override;
    bool OnInitDialog();
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnChangeLoanAmount();
    void OnCalculate();
    void OnSubmitPrepayment();
    void OnPrepayModeChanged();
    void OnAutoAdjustClicked();
    void OnClear();
    void OnPrepayDateChanged();
    void OnSubmitRateChange();

private:
    void CreateControls();
    /// The results sheet takes the client area below the form at its pixel offsets.
    void PlaceResultSheet();
    void MapMessages();
    template <typename T>
    T* Control(int id) const;
    /// Id of the form's control that holds the focus, or -1.
    int FocusedControlId() const;
    /// Text of the months edit that cannot be read goes back to the months last read.
    void PutBackUnreadableReduceMonths();
    /// Makes the months edit read-only (its unreadable text put back first) or editable.
    void SetReduceMonthsReadOnly(bool readOnly);
    void ShowSlotMessage(const CTime& date, int slot);
    /// Tells the user why a value is refused, then puts the focus on its edit with the text selected.
    void RefuseEntry(int editId, const char* message);

    CPlanTable m_plan;
    QWidget* m_lastTabStop = nullptr;
};
