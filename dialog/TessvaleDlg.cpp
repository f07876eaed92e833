// The main form: template 102 built in code, its data exchange, message map and commands.
#include "TessvaleDlg.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QCloseEvent>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "AboutDlg.h"
#include "CombinedInfo.h"
#include "LoanChecks.h"
#include "ComboBox.h"
#include "DateTimeCtrl.h"
#include "DialogUnits.h"
#include "MessageBox.h"
#include "NumberText.h"
#include "PaymentCalendar.h"
#include "PricingDlg.h"
#include "RateTablesDlg.h"
#include "Resource.h"

namespace {

using K = ControlKind;

// Template 102, in template order (also the z-order and the tab order of the tab stops).
constexpr CControlRow kTemplate[] = {
    {-1, K::Label, "总贷款额: ", 16, 23, 41, 8},
    {IDC_LOAN_AMOUNT, K::Edit, "", 63, 20, 55, 14},
    {-1, K::Label, "还款期:", 140, 23, 29, 8},
    {IDC_TERM_MONTHS, K::Edit, "", 175, 20, 40, 14},
    {-1, K::Label, "贷款利率(%):", 245, 23, 49, 8},
    {IDC_ANNUAL_RATE, K::Edit, "", 300, 20, 40, 14},
    {-1, K::Label, "首个还款日:", 124, 44, 45, 8},
    {-1, K::Label, "还款方式:", 20, 46, 37, 8},
    {IDC_REPAY_METHOD, K::ComboBox, "", 63, 43, 55, 30},
    {IDC_FIRST_PAY_DATE, K::DatePicker, "", 175, 41, 62, 15},
    {-1, K::Label, "最后还款日:", 249, 44, 45, 8},
    {IDC_LAST_PAY_DATE, K::ReadOnlyEdit, "", 300, 41, 63, 14},
    {-1, K::Label, "提前还款额:", 210, 82, 45, 8},
    {IDC_PREPAY_AMOUNT, K::Edit, "", 263, 79, 40, 14},
    {-1, K::Label, "提前还款日:", 14, 82, 45, 8},
    {IDC_PREPAY_DATE, K::DatePicker, "", 68, 79, 65, 15},
    {IDC_SUBMIT_PREPAY, K::PushButton, "提交", 374, 80, 36, 14},
    {IDC_CALCULATE, K::PushButton, "计算", 374, 20, 36, 14},
    {IDC_CLEAR, K::PushButton, "清空", 374, 37, 36, 14},
    {-1, K::Label, "减少还款期:", 210, 102, 45, 8},
    {IDC_REDUCE_MONTHS, K::Edit, "", 263, 99, 40, 14},
    {-1, K::Label, "处理方式:", 22, 102, 37, 8},
    {IDC_PREPAY_MODE, K::ComboBox, "", 68, 100, 129, 30},
    {-1, K::GroupBox, "提前还款", 7, 66, 417, 51},
    {-1, K::GroupBox, "贷款信息", 7, 7, 417, 55},
    {IDC_AUTO_ADJUST, K::CheckBox, "自动调整还款期", 316, 101, 72, 10},
    {-1, K::GroupBox, "利率调整", 7, 121, 417, 35},
    {-1, K::Label, "贷款利率(%):", 206, 140, 49, 8},
    {IDC_NEW_RATE, K::Edit, "", 263, 137, 40, 14},
    {-1, K::Label, "利率调整日:", 14, 140, 45, 8},
    {IDC_RATE_CHANGE_DATE, K::DatePicker, "", 68, 137, 65, 15},
    {IDC_SUBMIT_RATE, K::PushButton, "提交", 374, 137, 36, 14},
};
constexpr int kTemplateWidth = 431;
constexpr int kTemplateHeight = 376;

// The label that names each input control (by its row in the template) for a screen reader.
struct CLabelFor {
    int labelRow;
    int controlId;
};
constexpr CLabelFor kLabels[] = {
    {0, IDC_LOAN_AMOUNT},     {2, IDC_TERM_MONTHS},    {4, IDC_ANNUAL_RATE},       {7, IDC_REPAY_METHOD},
    {6, IDC_FIRST_PAY_DATE},  {10, IDC_LAST_PAY_DATE}, {12, IDC_PREPAY_AMOUNT},    {14, IDC_PREPAY_DATE},
    {19, IDC_REDUCE_MONTHS},  {21, IDC_PREPAY_MODE},   {27, IDC_NEW_RATE},         {29, IDC_RATE_CHANGE_DATE},
};

// The fields of the two booking groups: Enter there clicks the group's "提交".
constexpr int kPrepayGroupFields[] = {IDC_PREPAY_DATE, IDC_PREPAY_AMOUNT, IDC_PREPAY_MODE, IDC_REDUCE_MONTHS,
                                      IDC_AUTO_ADJUST};
constexpr int kRateGroupFields[] = {IDC_RATE_CHANGE_DATE, IDC_NEW_RATE};

// Items of the two combo boxes, in index order.
const char* const kRepayMethods[] = {"等额本金", "等额本息"};
const char* const kPrepayModes[] = {"缩短还款期，保持还款额基本不变", "减少月还款额"};

// Where the results sheet sits in the client area, in pixels.
constexpr int kSheetLeft = 2;
constexpr int kSheetTop = 240;
constexpr int kSheetRightMargin = 10;
constexpr int kSheetBottomMargin = 245;
// The least height of the sheet when the window is made small: its tabs and a few rows.
constexpr int kSheetMinHeight = 120;

}  // namespace

// The icons live in this library's resources, which a static library must register itself.
static void LoadResources()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(tessvale);
        return true;
    }();
    (void)loaded;
}

CTessvaleDlg::CTessvaleDlg()
    : m_loanAmount(0.0),
      m_termMonths(0),
      m_annualRate(0.0),
      m_repayMethod(0),
      m_prepayAmount(0.0),
      m_prepayMode(0),
      m_autoAdjust(0),
      m_reduceMonths(0),
      m_newRate(0.0)
{
    LoadResources();
    for (int size : {16, 32, 48})
        m_hIcon.addFile(QStringLiteral(":/res/icon%1.png").arg(size), QSize(size, size));
    m_firstPayDate = CTime::GetCurrentTime();
    m_prepayDate = CTime::GetCurrentTime();
    m_rateChangeDate = CTime::GetCurrentTime();
    // m_plan starts with every slot at its initial value; the 公积金 part starts as an empty form.
    m_parts[PART_FUND].fields = FormFields();

    CreateControls();
    OnInitDialog();
}

CTessvaleDlg::~CTessvaleDlg() = default;

template <typename T>
T* CTessvaleDlg::Control(int id) const
{
    return findChild<T*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void CTessvaleDlg::CreateControls()
{
    setObjectName(QString::number(IDD_TESSVALE_DIALOG));
    setWindowTitle(QStringLiteral("房屋贷款还款计算器"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    CreateMenuBar();
    // The template's size, and its width as the least, as far as the screen's free area allows
    // (the window's frame and title bar are kept on the screen too).
    const QSize templateSize =
        DluRect(0, 0, kTemplateWidth, kTemplateHeight).size() + QSize(0, m_menuBar->sizeHint().height());
    const QRect available = screen()->availableGeometry();
    const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
    const QSize room(std::max(available.width() - 8, 1), std::max(available.height() - frame, 1));
    setMinimumSize(std::min(templateSize.width(), room.width()),
                   std::min(m_menuBar->sizeHint().height() + kSheetTop + kSheetMinHeight +
                                (kSheetBottomMargin - kSheetTop),
                            room.height()));
    resize(templateSize.boundedTo(room));
    move(available.center() - rect().center());

    QWidget* previousTabStop = nullptr;
    std::vector<QWidget*> rows;
    for (const CControlRow& row : kTemplate) {
        QWidget* control = CreateControl(row, this);
        rows.push_back(control);
        m_templateControls.push_back({control, control->geometry()});
        if (control->focusPolicy() & Qt::TabFocus) {
            if (previousTabStop)
                setTabOrder(previousTabStop, control);
            previousTabStop = control;
        }
    }
    for (const CLabelFor& pair : kLabels) {
        auto* label = static_cast<QLabel*>(rows[pair.labelRow]);
        QWidget* control = Control<QWidget>(pair.controlId);
        label->setBuddy(control);
        control->setAccessibleName(label->text().trimmed());
    }
    // The two "提交" buttons differ only by their group; a screen reader tells which one it is.
    Control<QPushButton>(IDC_SUBMIT_PREPAY)->setAccessibleDescription(QStringLiteral("提前还款"));
    Control<QPushButton>(IDC_SUBMIT_RATE)->setAccessibleDescription(QStringLiteral("利率调整"));
    for (const char* item : kRepayMethods)
        Control<CComboBox>(IDC_REPAY_METHOD)->addItem(QString::fromUtf8(item));
    for (const char* item : kPrepayModes)
        Control<CComboBox>(IDC_PREPAY_MODE)->addItem(QString::fromUtf8(item));
    m_lastTabStop = previousTabStop;
    PlaceForm();
}

QRect CTessvaleDlg::ClientRect() const
{
    int top = m_menuBar ? m_menuBar->height() : 0;
    if (m_combinedOn)
        top += m_partBar->height();
    return rect().adjusted(0, top, 0, 0);
}

void CTessvaleDlg::PlaceForm()
{
    int top = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), top);
    if (m_combinedOn) {
        m_partBar->setGeometry(kSheetLeft, top, m_partBar->sizeHint().width(), m_partBar->sizeHint().height());
        top += m_partBar->sizeHint().height();
    }
    for (const auto& [control, place] : m_templateControls)
        control->setGeometry(place.translated(0, top));
}

void CTessvaleDlg::CreateMenuBar()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    // Actions act through their triggered signal, so a screen reader's Press works as a click does.
    auto add = [this](QMenu* menu, const char* text, const QKeySequence& keys, void (CTessvaleDlg::*handler)()) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = m_menuBar->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("fileMenu"));
    add(file, "新建(&N)", QKeySequence::New, &CTessvaleDlg::OnFileNew);
    add(file, "打开(&O)...", QKeySequence::Open, &CTessvaleDlg::OnFileOpen);
    add(file, "保存(&S)", QKeySequence::Save, &CTessvaleDlg::OnFileSave);
    add(file, "另存为(&A)...", QKeySequence(QStringLiteral("Ctrl+Shift+S")), &CTessvaleDlg::OnFileSaveAs);
    m_recentMenu = file->addMenu(QStringLiteral("最近打开(&R)"));
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    connect(m_recentMenu, &QMenu::aboutToShow, this, &CTessvaleDlg::FillRecentMenu);
    FillRecentMenu();
    file->addSeparator();
    add(file, "导出 CSV(&E)...", QKeySequence(), &CTessvaleDlg::OnExportCsv);
    add(file, "打印(&P)...", QKeySequence::Print, &CTessvaleDlg::OnPrint);
    file->addSeparator();
    add(file, "退出(&X)", QKeySequence(QStringLiteral("Ctrl+Q")), &CTessvaleDlg::OnCancel);

    QMenu* loan = m_menuBar->addMenu(QStringLiteral("贷款(&L)"));
    loan->setObjectName(QStringLiteral("loanMenu"));
    m_combinedAction = loan->addAction(QStringLiteral("组合贷款（商业+公积金）(&C)"));
    m_combinedAction->setCheckable(true);
    connect(m_combinedAction, &QAction::triggered, this, [this](bool on) {
        if (!SetCombined(on))
            m_combinedAction->setChecked(m_combinedOn);
    });

    QMenu* rates = m_menuBar->addMenu(QStringLiteral("利率(&R)"));
    rates->setObjectName(QStringLiteral("rateMenu"));
    add(rates, "按LPR定价(&L)...", QKeySequence(), &CTessvaleDlg::OnPriceLpr);
    add(rates, "按公积金利率表定价(&F)...", QKeySequence(), &CTessvaleDlg::OnPriceFund);
    rates->addSeparator();
    add(rates, "LPR与公积金利率表(&T)...", QKeySequence(), &CTessvaleDlg::OnRateTables);

    QMenu* help = m_menuBar->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("helpMenu"));
    // F1 itself reaches the form's own key handling; the menu only shows it.
    add(help, "帮助(&H)\tF1", QKeySequence(), &CTessvaleDlg::OnHelpContents);
    connect(help->addAction(QStringLiteral("关于 Tessvale(&A)...")), &QAction::triggered, this,
            [this] { OnSysCommand(IDM_ABOUTBOX); });
}

void CTessvaleDlg::FillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList files = m_document.RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* action = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    m_recentMenu->setEnabled(!files.isEmpty());
}

bool CTessvaleDlg::OnInitDialog()
{
    UpdateData(false);
    setWindowIcon(m_hIcon);
    MapMessages();

    m_resultSheet.Create(this);
    PlaceResultSheet();
    setTabOrder(m_lastTabStop, &m_resultSheet);
    InstallKeyHandling();
    Control<QLineEdit>(IDC_LOAN_AMOUNT)->setFocus(Qt::OtherFocusReason);
    return true;
}

void CTessvaleDlg::PlaceResultSheet()
{
    const QRect client = ClientRect();
    m_resultSheet.MoveWindow(QRect(client.left() + kSheetLeft, client.top() + kSheetTop,
                                   client.width() - kSheetRightMargin, client.height() - kSheetBottomMargin));
}

void CTessvaleDlg::resizeEvent(QResizeEvent* event)
{
    CFormDialog::resizeEvent(event);
    m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
    if (m_resultSheet.parentWidget() == this)
        PlaceResultSheet();
}

void CTessvaleDlg::MapMessages()
{
    MapNotify(Control<QLineEdit>(IDC_LOAN_AMOUNT), &QLineEdit::textChanged, &CTessvaleDlg::OnChangeLoanAmount);
    MapNotify(Control<QPushButton>(IDC_CALCULATE), &QPushButton::clicked, &CTessvaleDlg::OnCalculate);
    MapNotify(Control<QPushButton>(IDC_SUBMIT_PREPAY), &QPushButton::clicked, &CTessvaleDlg::OnSubmitPrepayment);
    MapNotify(Control<CComboBox>(IDC_PREPAY_MODE), &CComboBox::SelChange, &CTessvaleDlg::OnPrepayModeChanged);
    // The box's state change, not its click: an assistive tool's Toggle ticks it without a click.
    MapNotify(Control<QCheckBox>(IDC_AUTO_ADJUST), &QCheckBox::stateChanged, &CTessvaleDlg::OnAutoAdjustClicked);
    MapNotify(Control<QPushButton>(IDC_CLEAR), &QPushButton::clicked, &CTessvaleDlg::OnClear);
    MapNotify(Control<CDateTimeCtrl>(IDC_PREPAY_DATE), &CDateTimeCtrl::DateTimeChange, &CTessvaleDlg::OnPrepayDateChanged);
    MapNotify(Control<QPushButton>(IDC_SUBMIT_RATE), &QPushButton::clicked, &CTessvaleDlg::OnSubmitRateChange);
    // What the user edits marks the plan as differing from its file.
    for (QLineEdit* edit : findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        MapNotify(edit, &QLineEdit::textEdited, &CTessvaleDlg::OnFieldEdited);
    for (int id : {IDC_REPAY_METHOD, IDC_PREPAY_MODE})
        MapNotify(Control<CComboBox>(id), &CComboBox::SelChange, &CTessvaleDlg::OnFieldEdited);
    for (int id : {IDC_FIRST_PAY_DATE, IDC_PREPAY_DATE, IDC_RATE_CHANGE_DATE})
        MapNotify(Control<CDateTimeCtrl>(id), &CDateTimeCtrl::DateTimeChange, &CTessvaleDlg::OnFieldEdited);
    MapNotify(Control<QCheckBox>(IDC_AUTO_ADJUST), &QCheckBox::stateChanged, &CTessvaleDlg::OnFieldEdited);
}

void CTessvaleDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, Control<QLineEdit>(IDC_LOAN_AMOUNT), m_loanAmount);
    DDX_Text(pDX, Control<QLineEdit>(IDC_TERM_MONTHS), m_termMonths);
    DDX_Text(pDX, Control<QLineEdit>(IDC_ANNUAL_RATE), m_annualRate);
    DDX_CBIndex(pDX, Control<CComboBox>(IDC_REPAY_METHOD), m_repayMethod);
    DDX_DateTimeCtrl(pDX, Control<CDateTimeCtrl>(IDC_FIRST_PAY_DATE), m_firstPayDate);
    DDX_Text(pDX, Control<QLineEdit>(IDC_LAST_PAY_DATE), m_lastPayDate);
    DDX_Text(pDX, Control<QLineEdit>(IDC_PREPAY_AMOUNT), m_prepayAmount);
    DDX_DateTimeCtrl(pDX, Control<CDateTimeCtrl>(IDC_PREPAY_DATE), m_prepayDate);
    DDX_CBIndex(pDX, Control<CComboBox>(IDC_PREPAY_MODE), m_prepayMode);
    DDX_Control(pDX, Control<QLineEdit>(IDC_REDUCE_MONTHS), m_reduceMonthsEdit);
    DDX_Control(pDX, Control<QCheckBox>(IDC_AUTO_ADJUST), m_autoAdjustButton);
    DDX_Check(pDX, Control<QCheckBox>(IDC_AUTO_ADJUST), m_autoAdjust);
    DDX_Text(pDX, Control<QLineEdit>(IDC_REDUCE_MONTHS), m_reduceMonths);
    DDX_DateTimeCtrl(pDX, Control<CDateTimeCtrl>(IDC_RATE_CHANGE_DATE), m_rateChangeDate);
    DDX_Text(pDX, Control<QLineEdit>(IDC_NEW_RATE), m_newRate);
}

void CTessvaleDlg::OnChangeLoanAmount()
{
    // Typing into an edit triggers nothing: values reach the fields only by an exchange.
}

int CTessvaleDlg::FocusedControlId() const
{
    // The focus may sit in a part of a control (a combo box's text, a picker's field).
    for (QWidget* widget = focusWidget(); widget && widget != this; widget = widget->parentWidget()) {
        if (widget->parentWidget() == this) {
            bool isId = false;
            const int id = widget->objectName().toInt(&isId);
            return isId ? id : -1;
        }
    }
    return -1;
}

void CTessvaleDlg::OnOK()
{
    // Enter away from a push button never closes the form: in a field of a booking group it books,
    // as that group's "提交" does, since a person typing a prepayment means to book it; anywhere
    // else it calculates, as a click on "计算" does.
    const int focused = FocusedControlId();
    int button = IDC_CALCULATE;
    if (std::ranges::find(kPrepayGroupFields, focused) != std::end(kPrepayGroupFields))
        button = IDC_SUBMIT_PREPAY;
    else if (std::ranges::find(kRateGroupFields, focused) != std::end(kRateGroupFields))
        button = IDC_SUBMIT_RATE;
    Control<QPushButton>(button)->click();
}

bool CTessvaleDlg::RefuseIf(ELoanRefusal refusal, int editId)
{
    if (refusal == ELoanRefusal::None)
        return false;
    RefuseEntry(editId, LoanRefusalText(refusal));
    return true;
}

void CTessvaleDlg::RefuseEntry(int editId, const char* message)
{
    ShowMessageBox(this, QString::fromUtf8(message), MessageIcon::Exclamation);
    QLineEdit* edit = Control<QLineEdit>(editId);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void CTessvaleDlg::OnCalculate()
{
    // A field the exchange could not read has been reported with its edit focused and selected;
    // computing on with the values held before would overwrite what was typed.
    if (!UpdateData(true))
        return;
    // Values that make no loan are refused before anything changes.
    int refusedEdit = IDC_LOAN_AMOUNT;
    if (const char* refusal = RefusalOf(FormFields(), refusedEdit)) {
        RefuseEntry(refusedEdit, refusal);
        return;
    }
    // The plan is worked out on a copy: one that overflows is refused whole, and the plan shown
    // stays as it was. What it is calculated from is read once, for the engine and every page.
    const CPlanInputs inputs = PlanInputs();
    CPlanTable plan = m_plan;
    const int resultingTerm = plan.Calculate(inputs.annualRate, m_repayMethod, inputs.loanAmount, inputs.termMonths);
    if (!plan.HasFiniteFigures(resultingTerm)) {
        RefuseEntry(IDC_LOAN_AMOUNT, PLAN_TOO_LARGE_TEXT);
        return;
    }
    if (m_combinedOn && !CheckOtherPart())
        return;
    m_plan = plan;
    m_resultingTerm = resultingTerm;
    m_lastPayDate = QString::fromStdString(ComputeLastPayDate(inputs.firstPayDate, m_resultingTerm));
    const int slot = SlotOfDate(m_prepayDate, m_firstPayDate);
    if (CPlanTable::IsBookableSlot(slot))
        m_reduceMonths = m_plan.m_reduceMonthsAt[slot];
    UpdateData(false);
    if (m_combinedOn)
        CalculateCombined();
    m_resultSheet.m_repayPage.FillList(m_plan, inputs);
    // Worked-out months and cut amounts went back into the bookings: the list shows them at once.
    m_resultSheet.m_prepayPage.FillList(m_plan, inputs);
    RefreshSummary();
    m_resultSheet.m_ratePage.FillList(m_plan, inputs);
}

void CTessvaleDlg::OnClear()
{
    m_document.SetBookingsChanged();
    UpdateCaption();
    m_plan.Clear();
    ForgetPricing();
    UpdateData(false);
    m_resultSheet.m_ratePage.FillList(m_plan, PlanInputs());
    m_resultSheet.m_prepayPage.FillList(m_plan, PlanInputs());
}

void CTessvaleDlg::ShowSlotMessage(const CTime& date, int slot)
{
    CLocalDate local;
    date.GetLocalDate(local);
    ShowMessageBox(this, QString::asprintf("%d-%d-%d  %d", local.year, local.month, local.day, slot));
}

void CTessvaleDlg::OnSubmitPrepayment()
{
    // Nothing is booked (or confirmed) after a field could not be read.
    if (!UpdateData(true))
        return;
    if (RefuseIf(CheckPrepaymentAmount(m_prepayAmount), IDC_PREPAY_AMOUNT))
        return;
    // A prepayment without a handling would be paid but listed nowhere.
    if (m_prepayAmount > 0.0 && m_prepayMode < 0) {
        ShowMessageBox(this, QStringLiteral("请选择处理方式"), MessageIcon::Exclamation);
        CComboBox* mode = Control<CComboBox>(IDC_PREPAY_MODE);
        mode->setFocus(Qt::OtherFocusReason);
        if (mode->lineEdit())
            mode->lineEdit()->selectAll();
        return;
    }
    const int slot = SlotOfDate(m_prepayDate, m_firstPayDate);
    m_plan.BookPrepayment(slot, m_prepayAmount, m_prepayMode, m_reduceMonths, m_autoAdjust);
    m_document.SetBookingsChanged();
    UpdateCaption();
    ShowSlotMessage(m_prepayDate, slot);
    m_resultSheet.m_prepayPage.FillList(m_plan, PlanInputs());
}

void CTessvaleDlg::OnPrepayDateChanged()
{
    // Writing the booking back after a failed exchange would overwrite the text it refused.
    if (!UpdateData(true))
        return;
    const int slot = SlotOfDate(m_prepayDate, m_firstPayDate);
    // Slots of 0 or less and slots past the table are passed over.
    if (!CPlanTable::IsBookableSlot(slot))
        return;
    m_prepayAmount = m_plan.m_prepay[slot];
    m_prepayMode = m_plan.m_prepayModeAt[slot];
    m_reduceMonths = m_plan.m_reduceMonthsAt[slot];
    m_autoAdjust = m_plan.m_autoAdjustAt[slot];
    UpdateData(false);
    m_autoAdjustButton.EnableWindow(m_prepayMode != PREPAY_LOWER_PAYMENT);
    SetReduceMonthsReadOnly(m_prepayMode == PREPAY_LOWER_PAYMENT || m_autoAdjust != 0);
}

void CTessvaleDlg::PutBackUnreadableReduceMonths()
{
    QLineEdit* edit = Control<QLineEdit>(IDC_REDUCE_MONTHS);
    int months = 0;
    if (!ScanInteger(edit->text().toUtf8().toStdString(), months))
        edit->setText(QString::fromStdString(FormatInteger(m_reduceMonths)));
}

void CTessvaleDlg::SetReduceMonthsReadOnly(bool readOnly)
{
    // An edit that takes no typing must never stop a command with text nobody can correct.
    if (readOnly)
        PutBackUnreadableReduceMonths();
    m_reduceMonthsEdit.SetReadOnly(readOnly);
}

void CTessvaleDlg::OnPrepayModeChanged()
{
    // A handling other than shortening makes the months edit read-only: text there that cannot be
    // read goes back before the form is read, rather than being reported.
    if (Control<CComboBox>(IDC_PREPAY_MODE)->GetCurSel() != PREPAY_SHORTEN_TERM)
        PutBackUnreadableReduceMonths();
    UpdateData(true);
    if (m_prepayMode != PREPAY_SHORTEN_TERM) {
        SetReduceMonthsReadOnly(true);
        m_autoAdjustButton.EnableWindow(false);
        return;
    }
    if (m_autoAdjust == 0)
        SetReduceMonthsReadOnly(false);
    m_autoAdjustButton.EnableWindow(true);
}

void CTessvaleDlg::OnAutoAdjustClicked()
{
    // Ticked, the box makes the months edit read-only: as above, its unreadable text goes back first.
    if (Control<QCheckBox>(IDC_AUTO_ADJUST)->checkState() != Qt::Unchecked)
        PutBackUnreadableReduceMonths();
    UpdateData(true);
    SetReduceMonthsReadOnly(m_autoAdjust != 0);
}

void CTessvaleDlg::OnSubmitRateChange()
{
    if (!UpdateData(true))
        return;
    if (RefuseIf(CheckRate(m_newRate), IDC_NEW_RATE))
        return;
    const int slot = SlotOfDate(m_rateChangeDate, m_firstPayDate);
    m_plan.BookRateChange(slot, m_termMonths, m_newRate);
    m_document.SetBookingsChanged();
    UpdateCaption();
    ShowSlotMessage(m_rateChangeDate, slot);
    m_resultSheet.m_ratePage.FillList(m_plan, PlanInputs());
}

void CTessvaleDlg::OnSysCommand(unsigned id)
{
    if ((id & 0xFFF0u) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
    }
}

void CTessvaleDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // The window menu of this platform cannot take items, so the About item lives here.
    // The item is chosen through its own signal, so that a screen reader's Press chooses it as a
    // click does; the box opens once the menu has closed.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("systemMenu"));
    QAction* about = menu.addAction(QString::fromUtf8(ABOUT_MENU_TEXT));
    bool chosen = false;
    connect(about, &QAction::triggered, &menu, [&] {
        chosen = true;
        menu.close();
    });
    menu.exec(event->globalPos());
    if (chosen)
        OnSysCommand(IDM_ABOUTBOX);
}

void CTessvaleDlg::OnFieldEdited()
{
    if (m_document.Modified())
        return;
    m_document.SetFieldsChanged();
    UpdateCaption();
}

void CTessvaleDlg::UpdateCaption()
{
    QString caption = QStringLiteral("房屋贷款还款计算器");
    if (!m_document.Path().isEmpty())
        caption += QStringLiteral(" - ") + m_document.FileName();
    if (m_document.Modified())
        caption += QLatin1Char('*');
    setWindowTitle(caption);
}

CScenario CTessvaleDlg::CurrentScenario() const
{
    CScenario scenario;
    scenario.method = m_repayMethod;
    m_firstPayDate.GetLocalDate(scenario.firstPayDate);
    scenario.combined = m_combinedOn;
    auto fieldsOf = [this](int part) { return part == m_currentPart ? FormFields() : m_parts[part].fields; };
    scenario.commercial.fields = fieldsOf(PART_COMMERCIAL);
    scenario.commercial.bookings = PartPlan(PART_COMMERCIAL);
    scenario.fund.fields = fieldsOf(PART_FUND);
    scenario.fund.bookings = PartPlan(PART_FUND);
    auto pricingOf = [this](int part) { return part == m_currentPart ? m_pricing : m_parts[part].pricing; };
    scenario.commercial.pricing = pricingOf(PART_COMMERCIAL);
    scenario.fund.pricing = pricingOf(PART_FUND);
    return scenario;
}

bool CTessvaleDlg::OpenFile(const QString& path)
{
    CScenario scenario;
    QString error;
    if (!CPlanDocument::Read(path, scenario, error)) {
        ShowMessageBox(this, QStringLiteral("无法打开方案 %1：%2").arg(QDir::toNativeSeparators(path), error),
                       MessageIcon::Exclamation);
        return false;
    }
    // The file's plan replaces everything: the form shows its commercial part.
    ShowSinglePart(false);
    m_repayMethod = scenario.method;
    m_firstPayDate = CTime::FromLocal(scenario.firstPayDate.year, scenario.firstPayDate.month, scenario.firstPayDate.day);
    m_parts[PART_FUND] = CPartState{scenario.fund.fields, scenario.fund.bookings, 0, QString(), CPricingRule(), QString()};
    SetFormFields(scenario.commercial.fields);
    m_plan = scenario.commercial.bookings;
    m_pricing = scenario.commercial.pricing;
    m_pricingText = PricingTextOf(m_pricing, scenario.firstPayDate, m_termMonths);
    m_parts[PART_FUND].pricing = scenario.fund.pricing;
    m_parts[PART_FUND].pricingText = PricingTextOf(scenario.fund.pricing, scenario.firstPayDate, scenario.fund.fields.termMonths);
    ShowSinglePart(scenario.combined);
    UpdateData(false);
    m_autoAdjustButton.EnableWindow(m_prepayMode == PREPAY_SHORTEN_TERM);
    m_reduceMonthsEdit.SetReadOnly(m_prepayMode != PREPAY_SHORTEN_TERM || m_autoAdjust != 0);
    m_resultSheet.m_prepayPage.FillList(m_plan, PlanInputs());
    m_resultSheet.m_ratePage.FillList(m_plan, PlanInputs());
    Control<QPushButton>(IDC_CALCULATE)->click();
    m_document.SetSaved(QFileInfo(path).absoluteFilePath());
    m_document.AddRecentFile(path);
    FillRecentMenu();
    UpdateCaption();
    return true;
}

bool CTessvaleDlg::SaveFile(const QString& path)
{
    // Saving reads the form like a command: a field that cannot be read stops it. A value that a
    // 方案 could not be opened with is refused as the commands refuse it.
    if (!UpdateData(true) || !CheckSavable())
        return false;
    QString error;
    if (!CPlanDocument::Write(path, CurrentScenario(), error)) {
        ShowMessageBox(this, QStringLiteral("无法保存方案 %1：%2").arg(QDir::toNativeSeparators(path), error),
                       MessageIcon::Exclamation);
        return false;
    }
    m_document.SetSaved(QFileInfo(path).absoluteFilePath());
    m_document.AddRecentFile(path);
    FillRecentMenu();
    UpdateCaption();
    return true;
}

namespace {

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

QString ChooseFileWithDialog(QWidget* parent, bool save, const QString& proposedPath)
{
    const QString filter = QStringLiteral("方案 (*.tessvale)");
    if (!save)
        return QFileDialog::getOpenFileName(parent, QStringLiteral("打开方案"), proposedPath, filter);
    QFileDialog dialog(parent, QStringLiteral("保存方案"), proposedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("tessvale"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

QString CTessvaleDlg::ChooseFile(bool save)
{
    QString proposed = m_document.Path();
    if (proposed.isEmpty())
        proposed = DocumentsFolder() + (save ? QStringLiteral("/我的房贷.tessvale") : QString());
    return m_chooseFile ? m_chooseFile(this, save, proposed) : ChooseFileWithDialog(this, save, proposed);
}

bool CTessvaleDlg::SaveAs()
{
    QString path = ChooseFile(true);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".tessvale");
    return SaveFile(path);
}

bool CTessvaleDlg::Save()
{
    return m_document.Path().isEmpty() ? SaveAs() : SaveFile(m_document.Path());
}

bool CTessvaleDlg::MaybeSave()
{
    if (!m_document.BookingsChanged())
        return true;
    switch (CPlanDocument::AskToSave(this)) {
    case CPlanDocument::ESaveAnswer::Save:
        return Save();
    case CPlanDocument::ESaveAnswer::Discard:
        return true;
    case CPlanDocument::ESaveAnswer::Cancel:
        break;
    }
    return false;
}

void CTessvaleDlg::OnCancel()
{
    if (MaybeSave())
        CFormDialog::OnCancel();
}

void CTessvaleDlg::ResetToNew()
{
    const CTime now = CTime::GetCurrentTime();
    m_loanAmount = 0.0;
    m_termMonths = 0;
    m_annualRate = 0.0;
    m_repayMethod = 0;
    m_firstPayDate = now;
    m_lastPayDate.clear();
    m_prepayAmount = 0.0;
    m_prepayDate = now;
    m_prepayMode = 0;
    m_autoAdjust = 0;
    m_reduceMonths = 0;
    m_rateChangeDate = now;
    m_newRate = 0.0;
    ShowSinglePart(false);
    m_plan.Clear();
    ForgetPricing();
    m_resultingTerm = 0;
    m_parts[PART_FUND] = CPartState{FormFields(), CPlanTable(), 0, QString(), CPricingRule(), QString()};
    UpdateData(false);
    m_autoAdjustButton.EnableWindow(true);
    m_reduceMonthsEdit.SetReadOnly(false);
    m_resultSheet.m_repayPage.FillList(m_plan, PlanInputs());
    m_resultSheet.m_prepayPage.FillList(m_plan, PlanInputs());
    m_resultSheet.m_ratePage.FillList(m_plan, PlanInputs());
    RefreshSummary();
    m_document.Reset();
    UpdateCaption();
}

void CTessvaleDlg::OnFileNew()
{
    if (MaybeSave())
        ResetToNew();
}

void CTessvaleDlg::OnFileOpen()
{
    if (!MaybeSave())
        return;
    const QString path = ChooseFile(false);
    if (!path.isEmpty())
        OpenFile(path);
}

void CTessvaleDlg::OpenRecentFile(const QString& path)
{
    if (!MaybeSave())
        return;
    if (!QFileInfo::exists(path)) {
        ShowMessageBox(this, QStringLiteral("文件 %1 已不存在，已从最近打开的列表中移除。").arg(QDir::toNativeSeparators(path)),
                       MessageIcon::Exclamation);
        m_document.RemoveRecentFile(path);
        FillRecentMenu();
        return;
    }
    OpenFile(path);
}

void CTessvaleDlg::OnFileSave()
{
    Save();
}

void CTessvaleDlg::OnFileSaveAs()
{
    SaveAs();
}

CListCtrl& CTessvaleDlg::CurrentList()
{
    QWidget* page = m_resultSheet.currentWidget();
    if (page == &m_resultSheet.m_prepayPage)
        return m_resultSheet.m_prepayPage.m_list;
    if (page == &m_resultSheet.m_ratePage)
        return m_resultSheet.m_ratePage.m_list;
    if (m_combinedPage && page == m_combinedPage)
        return m_combinedPage->m_list;
    return m_resultSheet.m_repayPage.m_list;
}

void CTessvaleDlg::OnExportCsv()
{
    CurrentList().ExportCsv();
}

void CTessvaleDlg::OnPrint()
{
    CurrentList().Print();
}

void CTessvaleDlg::OnHelpContents()
{
    OnHelp();
}

CPartFields CTessvaleDlg::FormFields() const
{
    CPartFields fields;
    fields.loanAmount = m_loanAmount;
    fields.termMonths = m_termMonths;
    fields.annualRate = m_annualRate;
    fields.prepayAmount = m_prepayAmount;
    m_prepayDate.GetLocalDate(fields.prepayDate);
    fields.prepayMode = m_prepayMode;
    fields.autoAdjust = m_autoAdjust;
    fields.reduceMonths = m_reduceMonths;
    m_rateChangeDate.GetLocalDate(fields.rateChangeDate);
    fields.newRate = m_newRate;
    return fields;
}

void CTessvaleDlg::SetFormFields(const CPartFields& fields)
{
    auto toTime = [](const CLocalDate& date) { return CTime::FromLocal(date.year, date.month, date.day); };
    m_loanAmount = fields.loanAmount;
    m_termMonths = fields.termMonths;
    m_annualRate = fields.annualRate;
    m_prepayAmount = fields.prepayAmount;
    m_prepayDate = toTime(fields.prepayDate);
    m_prepayMode = fields.prepayMode;
    m_autoAdjust = fields.autoAdjust;
    m_reduceMonths = fields.reduceMonths;
    m_rateChangeDate = toTime(fields.rateChangeDate);
    m_newRate = fields.newRate;
}

const CPlanTable& CTessvaleDlg::PartPlan(int part) const
{
    return part == m_currentPart ? m_plan : m_parts[part].plan;
}

void CTessvaleDlg::StorePart(int part)
{
    CPartState& state = m_parts[part];
    state.fields = FormFields();
    state.plan = m_plan;
    state.resultingTerm = m_resultingTerm;
    state.lastPayDate = m_lastPayDate;
    state.pricing = m_pricing;
    state.pricingText = m_pricingText;
}

void CTessvaleDlg::LoadPart(int part)
{
    const CPartState& state = m_parts[part];
    SetFormFields(state.fields);
    m_plan = state.plan;
    m_resultingTerm = state.resultingTerm;
    m_lastPayDate = state.lastPayDate;
    m_pricing = state.pricing;
    m_pricingText = state.pricingText;
    m_currentPart = part;
    UpdateData(false);
    m_autoAdjustButton.EnableWindow(m_prepayMode == PREPAY_SHORTEN_TERM);
    m_reduceMonthsEdit.SetReadOnly(m_prepayMode != PREPAY_SHORTEN_TERM || m_autoAdjust != 0);
    m_resultSheet.m_repayPage.FillList(m_plan, PlanInputs());
    m_resultSheet.m_prepayPage.FillList(m_plan, PlanInputs());
    m_resultSheet.m_ratePage.FillList(m_plan, PlanInputs());
    RefreshSummary();
}

bool CTessvaleDlg::SwitchToPart(int part)
{
    if (part == m_currentPart)
        return true;
    // What was typed into the part on screen is kept with it; an unreadable field stops the switch.
    if (!UpdateData(true)) {
        ShowPartTab(m_currentPart);
        return false;
    }
    StorePart(m_currentPart);
    LoadPart(part);
    ShowPartTab(part);
    return true;
}

QTabBar* CTessvaleDlg::PartBar()
{
    // Made when the loan first gets its second part: a single loan never lays its tabs out.
    if (!m_partBar) {
        m_partBar = new QTabBar(this);
        m_partBar->setObjectName(QStringLiteral("partBar"));
        m_partBar->setAccessibleName(QStringLiteral("贷款部分"));
        m_partBar->addTab(QStringLiteral("商业贷款"));
        m_partBar->addTab(QStringLiteral("公积金贷款"));
        m_partBar->setDrawBase(false);
        m_partBar->setCurrentIndex(m_currentPart);
        m_partBar->hide();
        connect(m_partBar, &QTabBar::currentChanged, this, &CTessvaleDlg::OnPartTabChanged);
        // The tabs come before the form in the focus chain, as they stand above it.
        for (const auto& [control, place] : m_templateControls)
            if (control->focusPolicy() & Qt::TabFocus) {
                setTabOrder(m_partBar, control);
                break;
            }
    }
    return m_partBar;
}

void CTessvaleDlg::ShowPartTab(int part)
{
    if (!m_partBar)
        return;
    const QSignalBlocker blocker(m_partBar);
    m_partBar->setCurrentIndex(part);
}

void CTessvaleDlg::OnPartTabChanged(int index)
{
    SwitchToPart(index);
}

bool CTessvaleDlg::SetCombined(bool on)
{
    if (on == m_combinedOn)
        return true;
    if (!on && !SwitchToPart(PART_COMMERCIAL))
        return false;
    ShowCombined(on);
    return true;
}

void CTessvaleDlg::ShowCombined(bool on)
{
    m_combinedOn = on;
    m_combinedAction->setChecked(on);
    if (on || m_partBar)
        PartBar()->setVisible(on);
    const int sheetPage = m_resultSheet.indexOf(m_combinedPage);
    if (on && sheetPage < 0) {
        if (!m_combinedPage) {
            m_combinedPage = new CCombinedInfo;
            m_combinedPage->OnInitDialog();
        }
        m_resultSheet.addTab(m_combinedPage, m_combinedPage->Caption());
    } else if (!on && sheetPage >= 0) {
        m_resultSheet.removeTab(sheetPage);
    }
    m_combined = CCombinedPlan();
    if (m_combinedPage)
        m_combinedPage->FillList(m_combined);
    PlaceForm();
    PlaceResultSheet();
}

void CTessvaleDlg::ShowSinglePart(bool combined)
{
    m_currentPart = PART_COMMERCIAL;
    ShowPartTab(PART_COMMERCIAL);
    ShowCombined(combined);
}

const char* CTessvaleDlg::RefusalOf(const CPartFields& fields, int& editId)
{
    const ELoanRefusal refusal = CheckLoan(fields.loanAmount, fields.termMonths, fields.annualRate);
    switch (refusal) {
    case ELoanRefusal::LoanNotPositive:
        editId = IDC_LOAN_AMOUNT;
        break;
    case ELoanRefusal::TermTooShort:
    case ELoanRefusal::TermTooLong:
        editId = IDC_TERM_MONTHS;
        break;
    case ELoanRefusal::RateNegative:
        editId = IDC_ANNUAL_RATE;
        break;
    case ELoanRefusal::PrepaymentNegative:  // not a check of the loan
    case ELoanRefusal::None:
        return nullptr;
    }
    return LoanRefusalText(refusal);
}

const char* CTessvaleDlg::SaveRefusalOf(const CPartFields& fields, int& editId)
{
    if (const char* refusal = RefusalOf(fields, editId))
        return refusal;
    for (const auto& [refusal, edit] : {std::pair{CheckPrepaymentAmount(fields.prepayAmount), IDC_PREPAY_AMOUNT},
                                        std::pair{CheckRate(fields.newRate), IDC_NEW_RATE}}) {
        if (refusal != ELoanRefusal::None) {
            editId = edit;
            return LoanRefusalText(refusal);
        }
    }
    return nullptr;
}

bool CTessvaleDlg::CheckSavable()
{
    int editId = IDC_LOAN_AMOUNT;
    if (const char* refusal = SaveRefusalOf(FormFields(), editId)) {
        RefuseEntry(editId, refusal);
        return false;
    }
    const int other = 1 - m_currentPart;
    if (m_combinedOn) {
        if (const char* refusal = SaveRefusalOf(m_parts[other].fields, editId)) {
            RefuseOnPart(other, editId, refusal);
            return false;
        }
    }
    return true;
}

bool CTessvaleDlg::CheckOtherPart()
{
    const int other = 1 - m_currentPart;
    const CPartState& state = m_parts[other];
    int editId = IDC_LOAN_AMOUNT;
    const char* refusal = RefusalOf(state.fields, editId);
    if (!refusal) {
        // The other part is calculated on a copy, so that a refusal leaves both parts as they were.
        m_otherCalculated = state.plan;
        m_otherTerm = m_otherCalculated.Calculate(state.fields.annualRate, m_repayMethod, state.fields.loanAmount,
                                                  state.fields.termMonths);
        if (m_otherCalculated.HasFiniteFigures(m_otherTerm))
            return true;
        refusal = PLAN_TOO_LARGE_TEXT;
        editId = IDC_LOAN_AMOUNT;
    }
    RefuseOnPart(other, editId, refusal);
    return false;
}

void CTessvaleDlg::RefuseOnPart(int part, int editId, const char* refusal)
{
    // The refused part is shown, with the value that makes no loan selected.
    StorePart(m_currentPart);
    LoadPart(part);
    ShowPartTab(part);
    RefuseEntry(editId, refusal);
}

void CTessvaleDlg::CalculateCombined()
{
    const int other = 1 - m_currentPart;
    CPartState& state = m_parts[other];
    CLocalDate first;
    m_firstPayDate.GetLocalDate(first);
    state.plan = m_otherCalculated;
    state.resultingTerm = m_otherTerm;
    state.lastPayDate = QString::fromStdString(ComputeLastPayDate(m_firstPayDate, state.resultingTerm));
    const CPlanTable& commercial = PartPlan(PART_COMMERCIAL);
    const CPlanTable& fund = PartPlan(PART_FUND);
    const int commercialTerm = m_currentPart == PART_COMMERCIAL ? m_resultingTerm : m_parts[PART_COMMERCIAL].resultingTerm;
    const int fundTerm = m_currentPart == PART_FUND ? m_resultingTerm : m_parts[PART_FUND].resultingTerm;
    m_combined = CombinePlans(commercial, commercialTerm, fund, fundTerm, first);
    m_combinedPage->FillList(m_combined);
}

QString CTessvaleDlg::PricingTextOf(const CPricingRule& rule, const CLocalDate& firstPayDate, int termMonths)
{
    if (rule.kind == EPricingKind::None)
        return QString();
    return QString::fromStdString(
        PricingSummaryText(rule, PriceRates(rule, CRateTablesDlg::CurrentTables(), firstPayDate, termMonths)));
}

void CTessvaleDlg::OnPriceLpr()
{
    PricePart(EPricingKind::Lpr);
}

void CTessvaleDlg::OnPriceFund()
{
    PricePart(EPricingKind::Fund);
}

void CTessvaleDlg::PricePart(EPricingKind kind)
{
    // The rule is priced for the first payment date and the term the form holds.
    if (!UpdateData(true))
        return;
    if (RefuseIf(CheckTerm(m_termMonths), IDC_TERM_MONTHS))
        return;
    CPricingRule shown = m_pricing;
    if (shown.kind != kind) {
        shown = CPricingRule();
        shown.kind = kind;
        shown.priceBaseRate = m_annualRate == 0.0;  // a form without a rate takes the priced one
    }
    CLocalDate firstPayDate;
    m_firstPayDate.GetLocalDate(firstPayDate);
    CPricingDlg dialog(this, shown, firstPayDate, m_termMonths);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CPricedRates& priced = dialog.Priced();
    BookPricedRates(m_plan, priced, m_termMonths);
    if (priced.hasBaseRate) {
        m_annualRate = priced.baseRate;
        UpdateData(false);
    }
    m_pricing = dialog.Rule();
    m_pricingText = QString::fromStdString(PricingSummaryText(m_pricing, priced));
    m_document.SetBookingsChanged();
    UpdateCaption();
    m_resultSheet.m_ratePage.FillList(m_plan, PlanInputs());
}

void CTessvaleDlg::OnRateTables()
{
    CRateTablesDlg tables(this);
    tables.exec();
}

void CTessvaleDlg::ForgetPricing()
{
    m_pricing = CPricingRule();
    m_pricingText.clear();
    m_resultSheet.m_summaryPage.SetPricingText(QString());
}

CPlanInputs CTessvaleDlg::PlanInputs() const
{
    return PartInputs(FormFields());
}

CPlanInputs CTessvaleDlg::PartInputs(const CPartFields& fields) const
{
    CPlanInputs inputs;
    inputs.loanAmount = fields.loanAmount;
    inputs.termMonths = fields.termMonths;
    inputs.annualRate = fields.annualRate;
    inputs.method = m_repayMethod == METHOD_EQUAL_PRINCIPAL ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
    m_firstPayDate.GetLocalDate(inputs.firstPayDate);
    return inputs;
}

void CTessvaleDlg::RefreshSummary()
{
    CSummaryInfo& summary = m_resultSheet.m_summaryPage;
    if (m_combinedOn && !m_combined.rows.empty()) {
        auto partOf = [this](int part) {
            if (part == m_currentPart)
                return CSummaryInfo::CPart{&m_plan, PlanInputs(), m_resultingTerm};
            return CSummaryInfo::CPart{&m_parts[part].plan, PartInputs(m_parts[part].fields), m_parts[part].resultingTerm};
        };
        summary.FillCombined(m_combined, partOf(PART_COMMERCIAL), partOf(PART_FUND));
    } else {
        summary.FillList(m_plan, PlanInputs(), m_resultingTerm);
    }
    summary.SetPricingText(m_pricingText);
}
