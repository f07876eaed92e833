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
#include "HelpDlg.h"
#include "KeyFigures.h"
#include "MessageBox.h"
#include "NumberText.h"
#include "PaymentCalendar.h"
#include "PlanTexts.h"
#include "InterestController.h"
#include "PricingController.h"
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

// The tab stops in reading order: the loan's fields row by row and its two buttons, then each
// booking group's fields and its "提交".
constexpr int kTabOrder[] = {
    IDC_LOAN_AMOUNT,   IDC_TERM_MONTHS, IDC_ANNUAL_RATE,   IDC_REPAY_METHOD, IDC_FIRST_PAY_DATE,   IDC_LAST_PAY_DATE,
    IDC_CALCULATE,     IDC_CLEAR,       IDC_PREPAY_DATE,   IDC_PREPAY_AMOUNT, IDC_PREPAY_MODE,     IDC_REDUCE_MONTHS,
    IDC_AUTO_ADJUST,   IDC_SUBMIT_PREPAY, IDC_RATE_CHANGE_DATE, IDC_NEW_RATE, IDC_SUBMIT_RATE,
};

// The fields of the two booking groups: Enter there clicks the group's "提交".
constexpr int kPrepayGroupFields[] = {IDC_PREPAY_DATE, IDC_PREPAY_AMOUNT, IDC_PREPAY_MODE, IDC_REDUCE_MONTHS,
                                      IDC_AUTO_ADJUST};
constexpr int kRateGroupFields[] = {IDC_RATE_CHANGE_DATE, IDC_NEW_RATE};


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
    m_prepayDate = m_firstPayDate;
    m_rateChangeDate = m_firstPayDate;
    // The model starts as the form does: nothing typed, every date today, no bookings.
    m_model.SetPlan(NewPlan(m_firstPayDate));
    m_model.Subscribe([this](CPlanModel::EChange change) { OnPlanChanged(change); });
    m_documentController = new CDocumentController(
        this, m_model, [this] { return ReadForm(); }, [this](const CPlanRefusal& refusal) { ShowRefusal(refusal); });
    m_interestController = new CInterestController(this, m_model, [this] { return ReadForm(); });
    m_pricingController = new CPricingController(
        this, m_model, [this] { return ReadForm(); }, [this] { return m_currentPart; },
        [this](const CPlanRefusal& refusal) { ShowRefusal(refusal); });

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

    std::vector<QWidget*> rows;
    for (const CControlRow& row : kTemplate) {
        QWidget* control = CreateControl(row, this);
        rows.push_back(control);
        m_templateControls.push_back({control, control->geometry()});
    }
    // Tab follows the form as it is read: each group's fields row by row, then its buttons.
    QWidget* previousTabStop = nullptr;
    for (const int id : kTabOrder) {
        QWidget* control = Control<QWidget>(id);
        if (previousTabStop)
            setTabOrder(previousTabStop, control);
        previousTabStop = control;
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
    // Items of the two combo boxes, in index order, by the names every text of the program uses.
    for (int method : {METHOD_EQUAL_PRINCIPAL, METHOD_EQUAL_INSTALLMENT})
        Control<CComboBox>(IDC_REPAY_METHOD)->addItem(QString::fromUtf8(RepayMethodName(method)));
    for (int handling : {PREPAY_SHORTEN_TERM, PREPAY_LOWER_PAYMENT})
        Control<CComboBox>(IDC_PREPAY_MODE)->addItem(QString::fromUtf8(PrepayHandlingName(handling)));
    m_lastTabStop = previousTabStop;
    PlaceForm();
}

QRect CTessvaleDlg::ClientRect() const
{
    int top = m_menuBar ? m_menuBar->height() : 0;
    if (IsCombined())
        top += m_partBar->height();
    return rect().adjusted(0, top, 0, 0);
}

void CTessvaleDlg::PlaceForm()
{
    int top = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), top);
    if (IsCombined()) {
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
    auto add = [this](QMenu* menu, const char* text, const QKeySequence& keys, auto* receiver, auto handler) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, receiver, handler);
        return action;
    };
    CDocumentController* document = m_documentController;
    QMenu* file = m_menuBar->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("fileMenu"));
    add(file, "新建(&N)", QKeySequence::New, document, &CDocumentController::OnFileNew);
    add(file, "打开(&O)...", QKeySequence::Open, document, &CDocumentController::OnFileOpen);
    add(file, "保存(&S)", QKeySequence::Save, document, &CDocumentController::OnFileSave);
    add(file, "另存为(&A)...", QKeySequence(QStringLiteral("Ctrl+Shift+S")), document, &CDocumentController::OnFileSaveAs);
    QMenu* recent = file->addMenu(QStringLiteral("最近打开(&R)"));
    recent->setObjectName(QStringLiteral("recentMenu"));
    document->SetRecentMenu(recent);
    file->addSeparator();
    add(file, "导出 CSV(&E)...", QKeySequence(), this, &CTessvaleDlg::OnExportCsv);
    add(file, "打印(&P)...", QKeySequence::Print, this, &CTessvaleDlg::OnPrint);
    file->addSeparator();
    add(file, "退出(&X)", QKeySequence(QStringLiteral("Ctrl+Q")), this, &CTessvaleDlg::OnCancel);

    QMenu* loan = m_menuBar->addMenu(QStringLiteral("贷款(&L)"));
    loan->setObjectName(QStringLiteral("loanMenu"));
    m_combinedAction = loan->addAction(QStringLiteral("组合贷款（商业+公积金）(&C)"));
    m_combinedAction->setCheckable(true);
    connect(m_combinedAction, &QAction::triggered, this, [this](bool on) {
        if (!SetCombined(on))
            m_combinedAction->setChecked(IsCombined());
    });
    add(loan, "计息方式(&I)...", QKeySequence(), m_interestController, &CInterestController::OnInterestSetting);

    CPricingController* pricing = m_pricingController;
    QMenu* rates = m_menuBar->addMenu(QStringLiteral("利率(&R)"));
    rates->setObjectName(QStringLiteral("rateMenu"));
    add(rates, "按LPR定价(&L)...", QKeySequence(), pricing, &CPricingController::OnPriceLpr);
    add(rates, "按公积金利率表定价(&F)...", QKeySequence(), pricing, &CPricingController::OnPriceFund);
    rates->addSeparator();
    add(rates, "LPR与公积金利率表(&T)...", QKeySequence(), pricing, &CPricingController::OnRateTables);

    QMenu* help = m_menuBar->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("helpMenu"));
    // F1 itself reaches the form's own key handling; the menu only shows it.
    add(help, "帮助(&H)\tF1", QKeySequence(), this, &CTessvaleDlg::OnHelpContents);
    connect(help->addAction(QStringLiteral("关于 Tessvale(&A)...")), &QAction::triggered, this,
            [this] { OnSysCommand(IDM_ABOUTBOX); });
}

bool CTessvaleDlg::OnInitDialog()
{
    UpdateData(false);
    setWindowIcon(m_hIcon);
    MapMessages();

    m_resultSheet.Create(this);
    // The place and size the window was last closed with, kept within the screen's free area.
    const QByteArray kept = m_documentController->WindowGeometry();
    if (!kept.isEmpty() && restoreGeometry(kept)) {
        const QRect available = screen()->availableGeometry();
        resize(size().boundedTo(available.size()).expandedTo(minimumSize()));
        // Before it is first shown the window has no frame yet: allow for one as the start-up size does.
        QRect frame = frameGeometry();
        if (frame == geometry())
            frame.adjust(0, 0, 8, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8);
        if (!available.contains(frame)) {
            const int right = std::max(available.left(), available.right() + 1 - frame.width());
            const int bottom = std::max(available.top(), available.bottom() + 1 - frame.height());
            move(std::clamp(frame.left(), available.left(), right), std::clamp(frame.top(), available.top(), bottom));
        }
    }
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
    DDX_Amount(pDX, Control<QLineEdit>(IDC_LOAN_AMOUNT), m_loanAmount);
    DDX_Text(pDX, Control<QLineEdit>(IDC_TERM_MONTHS), m_termMonths);
    DDX_Rate(pDX, Control<QLineEdit>(IDC_ANNUAL_RATE), m_annualRate);
    DDX_CBIndex(pDX, Control<CComboBox>(IDC_REPAY_METHOD), m_repayMethod);
    DDX_DateTimeCtrl(pDX, Control<CDateTimeCtrl>(IDC_FIRST_PAY_DATE), m_firstPayDate);
    DDX_Text(pDX, Control<QLineEdit>(IDC_LAST_PAY_DATE), m_lastPayDate);
    DDX_Amount(pDX, Control<QLineEdit>(IDC_PREPAY_AMOUNT), m_prepayAmount);
    DDX_DateTimeCtrl(pDX, Control<CDateTimeCtrl>(IDC_PREPAY_DATE), m_prepayDate);
    DDX_CBIndex(pDX, Control<CComboBox>(IDC_PREPAY_MODE), m_prepayMode);
    DDX_Control(pDX, Control<QLineEdit>(IDC_REDUCE_MONTHS), m_reduceMonthsEdit);
    DDX_Control(pDX, Control<QCheckBox>(IDC_AUTO_ADJUST), m_autoAdjustButton);
    DDX_Check(pDX, Control<QCheckBox>(IDC_AUTO_ADJUST), m_autoAdjust);
    DDX_Text(pDX, Control<QLineEdit>(IDC_REDUCE_MONTHS), m_reduceMonths);
    DDX_DateTimeCtrl(pDX, Control<CDateTimeCtrl>(IDC_RATE_CHANGE_DATE), m_rateChangeDate);
    DDX_Rate(pDX, Control<QLineEdit>(IDC_NEW_RATE), m_newRate);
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

void CTessvaleDlg::RefuseEntry(int controlId, const char* message)
{
    ShowMessageBox(this, QString::fromUtf8(message), MessageIcon::Exclamation);
    QWidget* control = Control<QWidget>(controlId);
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

namespace {

/// The form's control of a refused field.
int ControlOf(EPlanField field)
{
    switch (field) {
    case EPlanField::TermMonths:
        return IDC_TERM_MONTHS;
    case EPlanField::AnnualRate:
        return IDC_ANNUAL_RATE;
    case EPlanField::FirstPayDate:
        return IDC_FIRST_PAY_DATE;
    case EPlanField::PrepayAmount:
        return IDC_PREPAY_AMOUNT;
    case EPlanField::PrepayMode:
        return IDC_PREPAY_MODE;
    case EPlanField::ReduceMonths:
        return IDC_REDUCE_MONTHS;
    case EPlanField::NewRate:
        return IDC_NEW_RATE;
    case EPlanField::LoanAmount:
        break;
    }
    return IDC_LOAN_AMOUNT;
}

}  // namespace

void CTessvaleDlg::ShowRefusal(const CPlanRefusal& refusal)
{
    // A refused part not on screen is shown first, with the value that makes no loan selected.
    if (refusal.part != m_currentPart && IsCombined()) {
        ShowPart(refusal.part);
        ShowPartTab(refusal.part);
    }
    RefuseEntry(ControlOf(refusal.field), refusal.message.c_str());
}

bool CTessvaleDlg::ReadForm()
{
    // A field the exchange could not read has been reported with its edit focused and selected;
    // going on with the values held before would overwrite what was typed.
    if (!UpdateData(true))
        return false;
    CLocalDate first;
    m_firstPayDate.GetLocalDate(first);
    m_model.SetShared(m_repayMethod, first);
    m_model.SetFields(m_currentPart, FormFields());
    return true;
}

void CTessvaleDlg::OnCalculate()
{
    if (!ReadForm())
        return;
    // Values that make no loan, a pricing refused or figures too large are refused before anything
    // changes; the model tells the pages when the plan was calculated.
    if (const auto refusal = m_model.Calculate(CRateTablesDlg::CurrentTables()))
        ShowRefusal(*refusal);
}

void CTessvaleDlg::OnClear()
{
    // Clear reads nothing: the fields go back to the values last read, and the part on screen
    // forgets its bookings and pricing.
    m_model.ClearPart(m_currentPart);
    // Every slot of the part's table, results included, goes back to its initial value.
    m_shown[m_currentPart].Clear();
    m_calculatedRates[m_currentPart].fill(0.0);
    UpdateData(false);
    m_resultSheet.m_ratePage.FillList(Plan(), PlanInputs());
    m_resultSheet.m_prepayPage.FillList(Plan(), PlanInputs());
}

void CTessvaleDlg::OnSubmitPrepayment()
{
    // Nothing is booked (or confirmed) after a field could not be read.
    if (!ReadForm())
        return;
    const ELoanRefusal refusal = CheckPrepayment(m_prepayAmount, m_prepayMode, m_reduceMonths);
    if (refusal != ELoanRefusal::None) {
        RefuseEntry(ControlOf(FieldOf(refusal)), LoanRefusalText(refusal));
        return;
    }
    CPrepaymentBooking booking;
    m_prepayDate.GetLocalDate(booking.date);
    booking.amount = m_prepayAmount;
    booking.mode = m_prepayMode;
    booking.reduceMonths = m_reduceMonths;
    booking.autoAdjust = m_autoAdjust;
    // The list is refilled once the message is closed, whether or not the booking was kept.
    m_holdBookingRefresh = true;
    const int slot = m_model.SubmitPrepayment(m_currentPart, booking);
    ShowMessageBox(this, QString::fromStdString(PrepaymentBookedText(booking, slot)));
    m_holdBookingRefresh = false;
    ShowBookings();
    m_resultSheet.m_prepayPage.FillList(Plan(), PlanInputs());
}

void CTessvaleDlg::OnSubmitRateChange()
{
    if (!ReadForm())
        return;
    const ELoanRefusal refusal = CheckRate(m_newRate);
    if (refusal != ELoanRefusal::None) {
        RefuseEntry(IDC_NEW_RATE, LoanRefusalText(refusal));
        return;
    }
    CRateBooking booking;
    m_rateChangeDate.GetLocalDate(booking.date);
    booking.rate = m_newRate;
    m_holdBookingRefresh = true;
    const int slot = m_model.SubmitRateChange(m_currentPart, booking);
    ShowMessageBox(this, QString::fromStdString(RateChangeBookedText(booking, slot)));
    m_holdBookingRefresh = false;
    ShowBookings();
    m_resultSheet.m_ratePage.FillList(Plan(), PlanInputs());
}

void CTessvaleDlg::OnPrepayDateChanged()
{
    // Writing the booking back after a failed exchange would overwrite the text it refused.
    if (!ReadForm())
        return;
    const int slot = SlotOfDate(m_prepayDate, m_firstPayDate);
    // Slots of 0 or less and slots past the table are passed over.
    if (!CPlanTable::IsBookableSlot(slot))
        return;
    // The form shows the booking of the date's month as it was submitted, or an empty one.
    const CPrepaymentBooking* booking = m_model.PrepaymentAtSlot(m_currentPart, slot);
    m_prepayAmount = booking ? booking->amount : 0.0;
    m_prepayMode = booking ? booking->mode : PREPAY_NONE;
    m_reduceMonths = booking ? booking->reduceMonths : 0;
    m_autoAdjust = booking ? booking->autoAdjust : 0;
    UpdateData(false);
    m_model.SetFields(m_currentPart, FormFields());
    m_autoAdjustButton.EnableWindow(m_prepayMode != PREPAY_LOWER_PAYMENT);
    SetReduceMonthsReadOnly(m_prepayMode == PREPAY_LOWER_PAYMENT || m_autoAdjust != 0);
}

void CTessvaleDlg::ApplyPrepayModeRules()
{
    m_autoAdjustButton.EnableWindow(m_prepayMode == PREPAY_SHORTEN_TERM);
    SetReduceMonthsReadOnly(m_prepayMode != PREPAY_SHORTEN_TERM || m_autoAdjust != 0);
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
    m_documentController->FieldEdited();
}

void CTessvaleDlg::OnCancel()
{
    if (!m_documentController->MaybeSave())
        return;
    // The next start opens where this window was closed.
    m_documentController->SetWindowGeometry(saveGeometry());
    CFormDialog::OnCancel();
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

void CTessvaleDlg::OnHelp()
{
    CHelpDlg::ShowTopic(this, CHelpDlg::AnchorOfControl(HelpControlId()));
}

void CTessvaleDlg::OnHelpContents()
{
    CHelpDlg::ShowTopic(this, QString());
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

namespace {

CTime TimeOf(const CLocalDate& date)
{
    return CTime::FromLocal(date.year, date.month, date.day);
}

}  // namespace

void CTessvaleDlg::SetFormFields(const CPartFields& fields)
{
    m_loanAmount = fields.loanAmount;
    m_termMonths = fields.termMonths;
    m_annualRate = fields.annualRate;
    m_prepayAmount = fields.prepayAmount;
    m_prepayDate = TimeOf(fields.prepayDate);
    m_prepayMode = fields.prepayMode;
    m_autoAdjust = fields.autoAdjust;
    m_reduceMonths = fields.reduceMonths;
    m_rateChangeDate = TimeOf(fields.rateChangeDate);
    m_newRate = fields.newRate;
}

void CTessvaleDlg::ShowPart(int part)
{
    const CScenario& plan = m_model.Plan();
    m_currentPart = part;
    m_repayMethod = plan.method;
    m_firstPayDate = TimeOf(plan.firstPayDate);
    SetFormFields(m_model.Part(part).fields);
    const CPartResult& calculated = m_model.Calculation().parts[part];
    m_resultingTerm = m_model.IsCalculated() ? calculated.resultingTerm : 0;
    m_lastPayDate = m_model.IsCalculated() ? QString::fromStdString(calculated.lastPayDate) : QString();
    UpdateData(false);
    ApplyPrepayModeRules();
    FillPages();
}

void CTessvaleDlg::OnPlanChanged(CPlanModel::EChange change)
{
    switch (change) {
    case CPlanModel::EChange::Replaced:
        // A new or opened plan: the form shows its commercial part, and nothing is calculated yet.
        m_shown = {};
        for (auto& rates : m_calculatedRates)
            rates.fill(0.0);
        ShowPartTab(PART_COMMERCIAL);
        ShowCombined(IsCombined());
        ShowBookings();
        ShowPart(PART_COMMERCIAL);
        break;
    case CPlanModel::EChange::Fields:
        SetFormFields(m_model.Part(m_currentPart).fields);
        UpdateData(false);
        m_documentController->FieldEdited();
        break;
    case CPlanModel::EChange::Bookings:
        m_documentController->BookingsChanged();
        // A submit refills its list itself once its message is closed.
        if (m_holdBookingRefresh)
            break;
        ShowBookings();
        m_resultSheet.m_prepayPage.FillList(Plan(), PlanInputs());
        m_resultSheet.m_ratePage.FillList(Plan(), PlanInputs());
        break;
    case CPlanModel::EChange::Calculated:
        ShowCalculation();
        break;
    }
}

void CTessvaleDlg::ShowBookings()
{
    const CRateTables tables = CRateTablesDlg::CurrentTables();
    for (int part : {PART_COMMERCIAL, PART_FUND}) {
        const CPlanTable booked = m_model.BookedTable(part, tables);
        CPlanTable& shown = m_shown[part];
        shown.m_prepay = booked.m_prepay;
        shown.m_prepayModeAt = booked.m_prepayModeAt;
        shown.m_reduceMonthsAt = booked.m_reduceMonthsAt;
        shown.m_autoAdjustAt = booked.m_autoAdjustAt;
        // A slot that no change writes keeps the rate the last 计算 gave it (0.0 after 清空).
        for (int k = 0; k < PLAN_SLOTS; ++k)
            shown.m_rate[k] = booked.m_rateChangedAt[k] ? booked.m_rate[k] : m_calculatedRates[part][k];
        shown.m_rateChangedAt = booked.m_rateChangedAt;
    }
}

void CTessvaleDlg::ShowCalculation()
{
    const CPlanCalculation& calculation = m_model.Calculation();
    for (int part : {PART_COMMERCIAL, PART_FUND}) {
        if (part == PART_COMMERCIAL || calculation.combined) {
            m_shown[part] = calculation.parts[part].table;
            m_calculatedRates[part] = m_shown[part].m_rate;
        }
    }
    const CPartResult& calculated = calculation.parts[m_currentPart];
    // The fields as read, a priced base rate included; the months the calculation worked out for
    // the prepayment date's month.
    SetFormFields(m_model.Part(m_currentPart).fields);
    m_resultingTerm = calculated.resultingTerm;
    m_lastPayDate = QString::fromStdString(calculated.lastPayDate);
    const int slot = SlotOfDate(m_prepayDate, m_firstPayDate);
    if (CPlanTable::IsBookableSlot(slot))
        m_reduceMonths = Plan().m_reduceMonthsAt[slot];
    UpdateData(false);
    FillPages();
}

void CTessvaleDlg::FillPages()
{
    const CPlanCalculation& calculation = m_model.Calculation();
    const CPlanInputs calculatedFrom =
        m_model.IsCalculated() ? calculation.parts[m_currentPart].inputs : PlanInputs();
    // A plan counted by days lists each period's days and says how it was counted.
    const CPartResult& calculated = calculation.parts[m_currentPart];
    if (m_model.IsCalculated() && calculated.byDays) {
        std::vector<int> days;
        std::vector<std::string> remarks;
        for (int k = 0; k < std::min(calculated.resultingTerm, MAX_PAYMENTS); ++k) {
            days.push_back(calculated.periods.days[k]);
            remarks.push_back(BankPeriodRemark(calculated.periods, k));
        }
        m_resultSheet.m_repayPage.SetDayCounts(&days, &remarks);
    } else {
        m_resultSheet.m_repayPage.SetDayCounts(nullptr);
    }
    m_resultSheet.m_repayPage.FillList(Plan(), calculatedFrom);
    // Worked-out months and cut amounts show at once in the prepayment list.
    m_resultSheet.m_prepayPage.FillList(Plan(), PlanInputs());
    RefreshSummary();
    m_resultSheet.m_ratePage.FillList(Plan(), PlanInputs());
    if (m_combinedPage)
        m_combinedPage->FillList(calculation.combinedPlan);
}

bool CTessvaleDlg::SwitchToPart(int part)
{
    if (part == m_currentPart)
        return true;
    // What was typed into the part on screen is kept with it; an unreadable field stops the switch.
    if (!ReadForm()) {
        ShowPartTab(m_currentPart);
        return false;
    }
    ShowPart(part);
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

namespace {

/// True when a part holds anything a person typed or booked.
bool HoldsValues(const CScenarioPart& part)
{
    return part.fields.loanAmount != 0.0 || part.fields.termMonths != 0 || part.fields.annualRate != 0.0 ||
           !part.prepayments.empty() || !part.rateChanges.empty() || part.pricing.kind != EPricingKind::None;
}

}  // namespace

bool CTessvaleDlg::SetCombined(bool on)
{
    if (on == IsCombined())
        return true;
    if (!on) {
        if (!ReadForm())
            return false;
        // The 公积金 part goes with the item: what it holds is not dropped without asking.
        if (HoldsValues(m_model.Part(PART_FUND)) &&
            !AskOkCancel(this, QStringLiteral("关闭组合贷款将删除公积金贷款部分的数据，是否继续？")))
            return false;
        if (!SwitchToPart(PART_COMMERCIAL))
            return false;
        CScenario plan = m_model.Plan();
        plan.combined = false;
        plan.fund = NewPlan(m_firstPayDate).fund;
        m_model.SetPlan(plan);
        return true;
    }
    if (!ReadForm())
        return false;
    m_model.SetCombined(true);
    ShowCombined(true);
    return true;
}

void CTessvaleDlg::ShowCombined(bool on)
{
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
    if (m_combinedPage)
        m_combinedPage->FillList(on && m_model.Calculation().combined ? m_model.Calculation().combinedPlan
                                                                      : CCombinedPlan());
    PlaceForm();
    PlaceResultSheet();
}

CPlanInputs CTessvaleDlg::PlanInputs() const
{
    CPlanInputs inputs;
    inputs.loanAmount = m_loanAmount;
    inputs.termMonths = m_termMonths;
    inputs.annualRate = m_annualRate;
    inputs.method = m_repayMethod == METHOD_EQUAL_PRINCIPAL ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
    m_firstPayDate.GetLocalDate(inputs.firstPayDate);
    return inputs;
}

void CTessvaleDlg::RefreshSummary()
{
    CSummaryInfo& summary = m_resultSheet.m_summaryPage;
    const CPlanCalculation& calculation = m_model.Calculation();
    if (!m_model.IsCalculated()) {
        summary.FillList(Plan(), PlanInputs(), 0);
        summary.SetPricingText(QString());
        summary.SetInterestSetting(QString());
        summary.SetDailyDifference(std::nullopt);
        return;
    }
    if (calculation.combined && !calculation.combinedPlan.rows.empty()) {
        // Each part's figures with its own pricing.
        auto partOf = [&](int part) {
            const CPartResult& p = calculation.parts[part];
            return CSummaryInfo::CPart{&p.table, p.inputs, p.resultingTerm, QString::fromStdString(p.pricingText)};
        };
        summary.FillCombined(calculation.combinedPlan, partOf(PART_COMMERCIAL), partOf(PART_FUND));
    } else {
        const CPartResult& p = calculation.parts[m_currentPart];
        summary.FillList(p.table, p.inputs, p.resultingTerm);
        summary.SetPricingText(QString::fromStdString(p.pricingText));
    }
    // 按日计息 names its 放款日 and what it costs beside the formula.
    const CPartResult& first = calculation.parts[PART_COMMERCIAL];
    if (first.byDays) {
        const CScenario& plan = m_model.Plan();
        summary.SetInterestSetting(
            QString::fromStdString(InterestSettingText(DisbursedDateOf(plan.interest, plan.firstPayDate))));
        summary.SetDailyDifference(DailyDifference(calculation));
    } else {
        summary.SetInterestSetting(QString());
        summary.SetDailyDifference(std::nullopt);
    }
}
