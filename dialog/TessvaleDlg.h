// CTessvaleDlg: the main form. It holds the form fields, the plan table and the results sheet, and
// runs the commands that calculate, clear and book prepayments and rate changes.
#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <vector>

#include "FormDialog.h"
#include "InfoSheet.h"
#include "PlanDocument.h"
#include "PlanTable.h"
#include "RatePricing.h"
#include "Time.h"

class QCheckBox;
class QLineEdit;
class QContextMenuEvent;
class QMenu;
class QMenuBar;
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
    /// Enter away from a push button: Calculate.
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
    void OnPriceLpr();
    void OnPriceFund();
    void OnRateTables();

private:
    void CreateControls();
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
    /// The results sheet takes the client area below the form at its pixel offsets.
    void PlaceResultSheet();
    void MapMessages();
    template <typename T>
    T* Control(int id) const;
    void ShowSlotMessage(const CTime& date, int slot);
    /// Tells the user why a value is refused, then puts the focus on its edit with the text selected.
    void RefuseEntry(int editId, const char* message);

    CPlanTable m_plan;
    QWidget* m_lastTabStop = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_recentMenu = nullptr;
    std::vector<QWidget*> m_templateControls;  // in template order
    CPlanDocument m_document;
    FileChooser m_chooseFile;

    /// Reads the form, then prices the part on screen with the pricing dialog of the kind and
    /// books what it priced.
    void PricePart(EPricingKind kind);
    /// 新建 and 清空: no pricing was used.
    void ForgetPricing();
    CPricingRule m_pricing;
    QString m_pricingText;  // the summary's line naming the pricing
};
