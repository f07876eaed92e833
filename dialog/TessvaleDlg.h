// CTessvaleDlg: the main form, a view of the plan model: its layout, its data exchange, the commands
// that calculate, clear and book prepayments and rate changes, the parts on screen, and the pages
// refreshed when the plan changes.
#pragma once

#include <QIcon>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "FormDialog.h"
#include "InfoSheet.h"
#include "DocumentController.h"
#include "PlanModel.h"
#include "PlanTable.h"
#include "Time.h"

class QCheckBox;
class QLineEdit;
class QContextMenuEvent;
class QMenu;
class CPricingController;
class CInterestController;
class QMenuBar;
class QTabBar;
class CCombinedInfo;
class CComboBox;
class CDateTimeCtrl;

class CTessvaleDlg : public CFormDialog {
    Q_OBJECT
public:
    CTessvaleDlg();
    ~CTessvaleDlg() override;

    /// The plan table the lists of the part on screen show: the bookings as submitted since the
    /// last 计算 over what that 计算 worked out.
    const CPlanTable& Plan() const { return m_shown[m_currentPart]; }
    /// The same for either part.
    const CPlanTable& PartPlan(int part) const { return m_shown[part]; }
    /// The plan model the form is a view of.
    const CPlanModel& Model() const { return m_model; }

    /// System command of the window menu; ids 16 to 31 open the About box.
    void OnSysCommand(unsigned id);

    /// The client area: the window below its menu bar, where the form and the sheet are laid out.
    QRect ClientRect() const;
    QMenuBar* MenuBar() const { return m_menuBar; }
    const CPlanDocument& Document() const { return m_documentController->Document(); }

    /// Opens the 方案 at `path` (see CDocumentController::OpenFile).
    bool OpenFile(const QString& path) { return m_documentController->OpenFile(path); }
    /// Reads the form (an unreadable field stops it) and writes the plan to `path`.
    bool SaveFile(const QString& path) { return m_documentController->SaveFile(path); }
    /// The plan as a 方案: the fields as last read and the bookings as submitted.
    CScenario CurrentScenario() const { return m_model.Plan(); }
    /// The pricing rule of the part on screen (kind None when none).
    const CPricingRule& Pricing() const { return m_model.Part(m_currentPart).pricing; }

    // 组合贷款: a commercial part and a 公积金 part, the form showing one of them.
    static constexpr int PART_COMMERCIAL = ::PART_COMMERCIAL;
    static constexpr int PART_FUND = ::PART_FUND;
    bool IsCombined() const { return m_model.Plan().combined; }
    /// Turns the 公积金 part on or off, as the 贷款 menu's check item does; turning it off shows
    /// the commercial part and, where the 公积金 part holds values, asks first (false, and nothing
    /// changes, when the form cannot be read or the question is declined).
    bool SetCombined(bool on);
    /// The part the form, the three lists and the commands show and act on.
    int CurrentPart() const { return m_currentPart; }
    /// Reads the form into the part on screen, then shows the other part (false, and nothing
    /// changes, when a field cannot be read).
    bool SwitchToPart(int part);
    /// The month-by-month sum of both parts as the last 计算 left it.
    const CCombinedPlan& Combined() const { return m_model.Calculation().combinedPlan; }
    /// The tabs choosing the part on screen, made when first needed.
    QTabBar* PartBar();
    CCombinedInfo* CombinedPage() const { return m_combinedPage; }

    using FileChooser = CDocumentController::FileChooser;
    void SetFileChooser(FileChooser chooser) { m_documentController->SetFileChooser(std::move(chooser)); }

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

    /// Number of payments of the part on screen as the last 计算 worked it out.
    int m_resultingTerm = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    /// Enter away from a push button: the "提交" of the booking group whose field has the focus,
    /// elsewhere Calculate.
    void OnOK() override;
    bool OnInitDialog();
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// Esc, the close box and 退出: asks to save a changed plan first.
    void OnCancel() override;
    /// F1: the help window at the section of the control F1 was pressed on.
    void OnHelp() override;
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
    void OnExportCsv();
    void OnPrint();
    void OnHelpContents();
    void OnFieldEdited();
    void OnPartTabChanged(int index);

private:
    void CreateControls();
    /// Shows the part's tab as chosen, without switching parts (nothing before the tabs exist).
    void ShowPartTab(int part);
    void CreateMenuBar();
    /// The template's controls at their dialog-unit places within the client area.
    void PlaceForm();
    /// The list of the page on screen (the schedule's while the summary is shown).
    CListCtrl& CurrentList();
    /// The part's fields as the form holds them (the fields as last read).
    CPartFields FormFields() const;
    void SetFormFields(const CPartFields& fields);
    /// Reads the form like a command and hands what it holds to the model: the fields of the part
    /// on screen, the method and the first payment date. False after a field could not be read.
    bool ReadForm();
    /// The form shows a part of the model: its fields, the method and first payment date, and its
    /// lists.
    void ShowPart(int part);
    /// The model tells what changed; the form and the pages follow.
    void OnPlanChanged(CPlanModel::EChange change);
    /// The lists of the bookings, and each part's shown table, follow the bookings submitted.
    void ShowBookings();
    /// Every page shows the part on screen as the last 计算 worked it out.
    void ShowCalculation();
    /// Refills every page of the part on screen, and 组合还款.
    void FillPages();
    /// Tells the user why the plan is refused, on the refused part, with the field focused.
    void ShowRefusal(const CPlanRefusal& refusal);
    /// Shows or hides the tab bar and the 组合还款 page.
    void ShowCombined(bool combined);
    /// What the part on screen's lists are calculated from: the fields as last read.
    CPlanInputs PlanInputs() const;
    /// 汇总: the combined plan where the last 计算 made one, else the part on screen.
    void RefreshSummary();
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
    /// The enable rules of 自动调整还款期 and 减少还款期 for the handling shown.
    void ApplyPrepayModeRules();
    /// Tells the user why a value is refused, then puts the focus on its control (an edit's text
    /// selected).
    void RefuseEntry(int controlId, const char* message);

    CPlanModel m_model;
    std::array<CPlanTable, 2> m_shown;  // what each part's lists show
    std::array<CPlanTable::Column<double>, 2> m_calculatedRates{};  // each part's rates as the last 计算 or 清空 left them
    CDocumentController* m_documentController = nullptr;
    CPricingController* m_pricingController = nullptr;
    CInterestController* m_interestController = nullptr;
    QWidget* m_lastTabStop = nullptr;
    QMenuBar* m_menuBar = nullptr;
    std::vector<std::pair<QWidget*, QRect>> m_templateControls;  // each at its place in the client area
    QTabBar* m_partBar = nullptr;
    QAction* m_combinedAction = nullptr;
    CCombinedInfo* m_combinedPage = nullptr;
    int m_currentPart = PART_COMMERCIAL;
    bool m_holdBookingRefresh = false;  // a submit refills its list after its message
};
