// CTessvaleDlg: the main form. It holds the form fields, the plan table and the results sheet, and
// runs the commands that calculate, clear and book prepayments and rate changes.
#pragma once

#include <QIcon>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "FormDialog.h"
#include "CombinedPlan.h"
#include "InfoSheet.h"
#include "LoanChecks.h"
#include "PlanDocument.h"
#include "PlanTable.h"
#include "RatePricing.h"
#include "Time.h"

class QCheckBox;
class QLineEdit;
class QContextMenuEvent;
class QMenu;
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

    const CPlanTable& Plan() const { return m_plan; }

    /// System command of the window menu; ids 16 to 31 open the About box.
    void OnSysCommand(unsigned id);

    /// The client area: the window below its menu bar, where the form and the sheet are laid out.
    QRect ClientRect() const;
    QMenuBar* MenuBar() const { return m_menuBar; }
    const CPlanDocument& Document() const { return m_document; }

    /// Opens the 方案 at `path`: the form and the bookings become the file's, then Calculate runs.
    /// A file that cannot be read or is not a 方案 is refused with a message naming it and its
    /// first fault, and nothing changes. Asks nothing about unsaved changes.
    bool OpenFile(const QString& path);
    /// Reads the form (an unreadable field stops it) and writes the plan to `path`.
    bool SaveFile(const QString& path);
    /// The plan as a 方案: the fields as last read and the bookings of the plan table.
    CScenario CurrentScenario() const;
    /// The pricing rule 确定 of the pricing dialog last booked (kind None when none was).
    const CPricingRule& Pricing() const { return m_pricing; }

    // 组合贷款: a commercial part and a 公积金 part, the form showing one of them.
    static constexpr int PART_COMMERCIAL = 0;
    static constexpr int PART_FUND = 1;
    bool IsCombined() const { return m_combinedOn; }
    /// Turns the 公积金 part on or off, as the 贷款 menu's check item does; turning it off shows
    /// the commercial part (false, and nothing changes, when the form cannot be read).
    bool SetCombined(bool on);
    /// The part the form, the three lists and the commands show and act on.
    int CurrentPart() const { return m_currentPart; }
    /// Reads the form into the part on screen, then shows the other part (false, and nothing
    /// changes, when a field cannot be read).
    bool SwitchToPart(int part);
    /// The plan table of a part, on screen or not.
    const CPlanTable& PartPlan(int part) const;
    /// The month-by-month sum of both parts as the last 计算 left it.
    const CCombinedPlan& Combined() const { return m_combined; }
    /// The tabs choosing the part on screen, made when first needed.
    QTabBar* PartBar();
    CCombinedInfo* CombinedPage() const { return m_combinedPage; }

    /// Asks for the file to open (save == false) or to save to; an empty answer cancels. The file
    /// dialogs by default.
    using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& proposedPath)>;
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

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
    /// Esc, the close box and 退出: asks to save changed bookings first.
    void OnCancel() override;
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
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnExportCsv();
    void OnPrint();
    void OnHelpContents();
    void OnFieldEdited();
    void OnPartTabChanged(int index);
    void OnPriceLpr();
    void OnPriceFund();
    void OnRateTables();

private:
    void CreateControls();
    /// Shows the part's tab as chosen, without switching parts (nothing before the tabs exist).
    void ShowPartTab(int part);
    void CreateMenuBar();
    /// The template's controls at their dialog-unit places within the client area.
    void PlaceForm();
    void FillRecentMenu();
    void OpenRecentFile(const QString& path);
    /// True when the plan may be replaced or closed: nothing to save, or saved, or not wanted.
    bool MaybeSave();
    /// Saves to the document's file, or asks for a name first.
    bool Save();
    bool SaveAs();
    void UpdateCaption();
    /// The form's fields, the plan and the lists as at start-up.
    void ResetToNew();
    /// The list of the page on screen (the schedule's while the summary is shown).
    CListCtrl& CurrentList();
    QString ChooseFile(bool save);
    /// The part's fields as the form holds them (the fields as last read).
    CPartFields FormFields() const;
    void SetFormFields(const CPartFields& fields);
    /// The part not on screen, kept while the form shows the other one.
    struct CPartState {
        CPartFields fields;
        CPlanTable plan;
        int resultingTerm = 0;
        QString lastPayDate;
        CPricingRule pricing;
        QString pricingText;
    };
    /// Moves the part on screen into its state, and a part's state onto the screen.
    void StorePart(int part);
    void LoadPart(int part);
    /// Calculate's refusals of a part's loan, amount, term and rate; null when it makes a loan.
    static const char* RefusalOf(const CPartFields& fields, int& editId);
    /// Calculates the part not on screen and sums both parts up; false when the other part is
    /// refused (the form then shows it, with the refused edit focused).
    bool CheckOtherPart();
    /// Shows a part not on screen and refuses the value of one of its edits.
    void RefuseOnPart(int part, int editId, const char* refusal);
    /// The refusals of a part that a 方案 could not be opened with: those of Calculate, and a
    /// negative prepayment amount or new rate in the fields.
    static const char* SaveRefusalOf(const CPartFields& fields, int& editId);
    /// False, with the refusal shown on its part and edit, when the plan cannot be saved.
    bool CheckSavable();
    /// Shows or hides the tab bar and the 组合还款 page.
    void ShowCombined(bool combined);
    /// The commercial part on screen, whatever the form holds, with the 公积金 part on or off.
    void ShowSinglePart(bool combined);
    void CalculateCombined();
    /// What the plan on screen was calculated from: the fields as last read.
    CPlanInputs PlanInputs() const;
    /// The same for a part's fields, with the method and first payment date the parts share.
    CPlanInputs PartInputs(const CPartFields& fields) const;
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
    void ShowSlotMessage(const CTime& date, int slot);
    /// Tells the user why a value is refused, then puts the focus on its edit with the text selected.
    void RefuseEntry(int editId, const char* message);
    /// RefuseEntry with the refusal's message, when there is a refusal; true then.
    bool RefuseIf(ELoanRefusal refusal, int editId);

    CPlanTable m_plan;
    QWidget* m_lastTabStop = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_recentMenu = nullptr;
    std::vector<std::pair<QWidget*, QRect>> m_templateControls;  // each at its place in the client area
    CPlanDocument m_document;
    FileChooser m_chooseFile;
    QTabBar* m_partBar = nullptr;
    QAction* m_combinedAction = nullptr;
    CCombinedInfo* m_combinedPage = nullptr;
    bool m_combinedOn = false;
    int m_currentPart = PART_COMMERCIAL;
    std::array<CPartState, 2> m_parts;  // the slot of the part on screen is not used
    CCombinedPlan m_combined;
    CPlanTable m_otherCalculated;  // the part not on screen as this Calculate computes it
    int m_otherTerm = 0;

    /// Reads the form, then prices the part on screen with the pricing dialog of the kind and
    /// books what it priced.
    void PricePart(EPricingKind kind);
    /// 新建 and 清空: no pricing was used.
    void ForgetPricing();
    /// The summary's text naming a part's pricing, or empty for none.
    static QString PricingTextOf(const CPricingRule& rule, const CLocalDate& firstPayDate, int termMonths);
    CPricingRule m_pricing;
    QString m_pricingText;  // the summary's line naming the pricing
};
