// The pricing dialog: LPR + 加点 with its repricing day and cycle and changes of 加点, or the 公积金
// rate table, with the priced changes previewed as the fields change.
#include "PricingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "DateTimeCtrl.h"
#include "DialogUnits.h"
#include "ListCtrl.h"
#include "MessageBox.h"
#include "PaymentCalendar.h"
#include "RateTablesDlg.h"

namespace {

// The cycles of the 重定价周期 list, in item order.
constexpr int kCycles[] = {12, 6, 3};
// Entry i names kCycles[i] (每年 12, 每半年 6, 每季度 3). ReadRule maps the combo index back through
// kCycles, so the two arrays must keep the same order and length.
const char* const kCycleNames[] = {"每年", "每半年", "每季度"};

const char* const kSpreadFault = "加点请输入整数（基点），如 -30";

/// A whole number of basis points, a sign allowed ("-30", "−30", "+15"), blanks around.
bool ReadSpread(const QString& typed, int& spreadBp)
{
    QString text = typed.trimmed();
    // U+2212 MINUS SIGN becomes an ASCII '-' so that a typed minus sign reads as one.
    text.replace(QChar(0x2212), QLatin1Char('-'));
    bool negative = false;
    // Only one leading sign is removed. "--5" leaves "-5", which then fails the digit test.
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    const std::string digits = text.toStdString();
    // The digit test rejects empty text, a lone sign, inner blanks and decimals. For example, "",
    // "+", "1 5" and "1.5" all return false.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int magnitude = 0;
    // from_chars reports result_out_of_range for digits beyond int, such as "99999999999". The
    // function then returns false.
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return false;
    // spreadBp is written only on success. No range is checked here: OnAddSpreadChange checks it
    // with IsSpreadAllowed, and ReadRule leaves it to CheckPricingRule.
    spreadBp = negative ? -magnitude : magnitude;
    return true;
}

QString PercentText(long long basisPoints)
{
    return QString::fromStdString(BasisPointsPercentText(basisPoints));
}

QString DayText(const CLocalDate& date)
{
    return QString::fromStdString(DateText(date));
}

QPushButton* SideButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, a focused side button does not become the default, so Enter still
    // presses 确定.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Any kind other than Fund is shown as Lpr. m_tables is a copy of the current tables, refreshed
// only after OnShowTables. m_spreadChanges is the working list that 添加 and 删除 edit; ReadRule
// copies it into the rule for LPR pricing.
CPricingDlg::CPricingDlg(QWidget* owner, const CPricingRule& rule, const CLocalDate& firstPayDate, int termMonths)
    : QDialog(owner),
      m_kind(rule.kind == EPricingKind::Fund ? EPricingKind::Fund : EPricingKind::Lpr),
      m_firstPayDate(firstPayDate),
      m_termMonths(termMonths),
      m_tables(CRateTablesDlg::CurrentTables()),
      m_spreadChanges(rule.spreadChanges)
{
    const bool fund = IsFund();
    setObjectName(QStringLiteral("pricingDialog"));
    setWindowTitle(fund ? QStringLiteral("按公积金利率表定价") : QStringLiteral("按LPR定价"));
    setFont(DialogFont());
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    // The rule.
    auto* form = new QFormLayout;
    // For 公积金, a term of at most FUND_SHORT_TERM_MONTHS shows the up-to-5-years table, otherwise
    // the above-5-years one; OnShowTables makes the same choice.
    const QString tableName = !fund ? QStringLiteral("5年期LPR")
                              : termMonths <= FUND_SHORT_TERM_MONTHS ? QStringLiteral("公积金贷款利率（5年及以下）")
                                                                     : QStringLiteral("公积金贷款利率（5年以上）");
    auto* tableRow = new QHBoxLayout;
    auto* table = new QLabel(tableName, this);
    table->setObjectName(QStringLiteral("pricingTable"));
    QPushButton* showTables = SideButton(QStringLiteral("查看与添加(&T)..."), "showTables", this);
    tableRow->addWidget(table, 1);
    tableRow->addWidget(showTables);
    form->addRow(QStringLiteral("利率表:"), tableRow);

    // A fund rule shows 0 whatever spread the rule held, matching ReadRule, which leaves fund
    // rules at their defaults.
    m_spread = new QLineEdit(fund ? QStringLiteral("0") : QString::number(rule.spreadBp), this);
    m_spread->setObjectName(QStringLiteral("spreadEdit"));
    m_spread->setAccessibleName(QStringLiteral("加点（基点）"));
    form->addRow(QStringLiteral("加点（基点）(&S):"), m_spread);

    auto* dayRow = new QHBoxLayout;
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("repricingMonth"));
    m_month->setAccessibleName(QStringLiteral("重定价日：月"));
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(QStringLiteral("%1月").arg(month));
    m_day = new QComboBox(this);
    m_day->setObjectName(QStringLiteral("repricingDay"));
    m_day->setAccessibleName(QStringLiteral("重定价日：日"));
    for (int day = 1; day <= 31; ++day)
        m_day->addItem(QStringLiteral("%1日").arg(day));
    // Out-of-range values are clamped before becoming indices. For example, repricingMonth 0 shows
    // 1月 and 13 shows 12月, while month 3 is index 2. The day list always holds 31 days; a day the
    // chosen month lacks is left to CheckPricingRule, whose RepricingDay fault points at m_day.
    m_month->setCurrentIndex(fund ? 0 : std::clamp(rule.repricingMonth, 1, 12) - 1);
    m_day->setCurrentIndex(fund ? 0 : std::clamp(rule.repricingDay, 1, 31) - 1);
    dayRow->addWidget(m_month);
    dayRow->addWidget(m_day);
    dayRow->addStretch(1);
    auto* dayLabel = new QLabel(QStringLiteral("重定价日(&D):"), this);
    dayLabel->setBuddy(m_month);
    form->addRow(dayLabel, dayRow);

    m_cycle = new QComboBox(this);
    m_cycle->setObjectName(QStringLiteral("repricingCycle"));
    m_cycle->setAccessibleName(QStringLiteral("重定价周期"));
    for (const char* name : kCycleNames)
        m_cycle->addItem(QString::fromUtf8(name));
    // A cycle other than 12, 6 or 3 shows 每年 (index 0), as does every fund rule.
    const auto cycle = std::find(std::begin(kCycles), std::end(kCycles), rule.repricingCycleMonths);
    m_cycle->setCurrentIndex(fund || cycle == std::end(kCycles) ? 0 : static_cast<int>(cycle - std::begin(kCycles)));
    form->addRow(QStringLiteral("重定价周期(&C):"), m_cycle);
    // These fields are disabled for 公积金; ReadRule never reads them for a fund rule.
    for (QWidget* field : {static_cast<QWidget*>(m_spread), static_cast<QWidget*>(m_month),
                           static_cast<QWidget*>(m_day), static_cast<QWidget*>(m_cycle)})
        field->setEnabled(!fund);
    layout->addLayout(form);

    // Changes of 加点 (LPR pricing only).
    auto* changes = new QGroupBox(QStringLiteral("加点调整（可选）"), this);
    changes->setObjectName(QStringLiteral("spreadChanges"));
    auto* changesLayout = new QVBoxLayout(changes);
    auto* changeRow = new QHBoxLayout;
    auto* changeDateLabel = new QLabel(QStringLiteral("调整日(&J):"), changes);
    m_changeDate = new CDateTimeCtrl(changes);
    m_changeDate->setObjectName(QStringLiteral("changeDate"));
    m_changeDate->setAccessibleName(QStringLiteral("加点调整日"));
    // The change date starts on the first payment date when QDate accepts it, else on today.
    m_changeDate->setDate(QDate(firstPayDate.year, firstPayDate.month, firstPayDate.day).isValid()
                              ? QDate(firstPayDate.year, firstPayDate.month, firstPayDate.day)
                              : QDate::currentDate());
    m_changeDate->setMinimumWidth(120);
    changeDateLabel->setBuddy(m_changeDate);
    auto* changeSpreadLabel = new QLabel(QStringLiteral("新加点(&N):"), changes);
    m_changeSpread = new QLineEdit(changes);
    m_changeSpread->setObjectName(QStringLiteral("changeSpread"));
    m_changeSpread->setAccessibleName(QStringLiteral("新加点（基点）"));
    changeSpreadLabel->setBuddy(m_changeSpread);
    QPushButton* addChange = SideButton(QStringLiteral("添加(&A)"), "addSpreadChange", changes);
    QPushButton* removeChange = SideButton(QStringLiteral("删除(&R)"), "removeSpreadChange", changes);
    changeRow->addWidget(changeDateLabel);
    changeRow->addWidget(m_changeDate);
    changeRow->addWidget(changeSpreadLabel);
    changeRow->addWidget(m_changeSpread);
    changeRow->addWidget(addChange);
    changeRow->addWidget(removeChange);
    changesLayout->addLayout(changeRow);
    m_changeList = new CListCtrl(changes);
    m_changeList->setObjectName(QStringLiteral("spreadChangeList"));
    m_changeList->setAccessibleName(QStringLiteral("加点调整"));
    m_changeList->SetExtendedStyle(CListCtrl::LVS_EX_GRIDLINES | CListCtrl::LVS_EX_FULLROWSELECT);
    m_changeList->InsertColumn(0, QStringLiteral("调整日"), 110);
    m_changeList->InsertColumn(1, QStringLiteral("新加点（基点）"), 120);
    m_changeList->setFixedHeight(90);
    changesLayout->addWidget(m_changeList);
    // For 公积金 the group is hidden and disabled. Spread changes copied from the rule stay in
    // m_spreadChanges, but ReadRule's fund path returns before copying them.
    changes->setEnabled(!fund);
    changes->setVisible(!fund);
    layout->addWidget(changes);

    m_priceBase = new QCheckBox(fund ? QStringLiteral("以公积金利率确定首期利率(&B)") : QStringLiteral("以LPR确定首期利率(&B)"), this);
    m_priceBase->setObjectName(QStringLiteral("priceBaseRate"));
    m_priceBase->setChecked(rule.priceBaseRate);
    layout->addWidget(m_priceBase);

    // The preview.
    auto* preview = new QGroupBox(QStringLiteral("预览：重定价日及利率"), this);
    auto* previewLayout = new QVBoxLayout(preview);
    m_preview = new CListCtrl(preview);
    m_preview->setObjectName(QStringLiteral("previewList"));
    m_preview->setAccessibleName(QStringLiteral("重定价日及利率"));
    m_preview->SetExtendedStyle(CListCtrl::LVS_EX_GRIDLINES | CListCtrl::LVS_EX_FULLROWSELECT);
    m_preview->InsertColumn(0, QStringLiteral("日期"), 95);
    m_preview->InsertColumn(1, QStringLiteral("说明"), 70);
    m_preview->InsertColumn(2, QStringLiteral("起始月份"), 65);
    m_preview->InsertColumn(3, fund ? QStringLiteral("公积金利率（%）") : QStringLiteral("LPR（%）"), 100);
    m_preview->InsertColumn(4, QStringLiteral("加点（基点）"), 85);
    m_preview->InsertColumn(5, QStringLiteral("年利率（%）"), 90);
    m_preview->setMinimumHeight(180);
    previewLayout->addWidget(m_preview, 1);
    m_status = new QLabel(preview);
    m_status->setObjectName(QStringLiteral("previewStatus"));
    m_status->setWordWrap(true);
    previewLayout->addWidget(m_status);
    layout->addWidget(preview, 1);

    auto* note = new QLabel(QStringLiteral("说明：银行在重定价当月按天分段计息；这里的新利率从该日之后的第一个还款日起计，"
                                           "与每一次利率调整相同。内置利率表核对于 %1。")
                                .arg(DayText(RATE_TABLES_CHECKED)),
                            this);
    note->setObjectName(QStringLiteral("knownLimit"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Cancel's autoDefault is also off, so keyboard focus on it does not take Enter away from 确定.
    cancel->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPricingDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // These are connected after the fields got their first values, so building the dialog does not
    // re-run the preview. m_changeDate and m_changeSpread are not connected; they count only when
    // 添加 is pressed.
    connect(m_spread, &QLineEdit::textChanged, this, &CPricingDlg::UpdatePreview);
    connect(m_month, &QComboBox::currentIndexChanged, this, &CPricingDlg::UpdatePreview);
    connect(m_day, &QComboBox::currentIndexChanged, this, &CPricingDlg::UpdatePreview);
    connect(m_cycle, &QComboBox::currentIndexChanged, this, &CPricingDlg::UpdatePreview);
    connect(m_priceBase, &QCheckBox::toggled, this, &CPricingDlg::UpdatePreview);
    connect(addChange, &QPushButton::clicked, this, &CPricingDlg::OnAddSpreadChange);
    connect(removeChange, &QPushButton::clicked, this, &CPricingDlg::OnRemoveSpreadChange);
    connect(showTables, &QPushButton::clicked, this, &CPricingDlg::OnShowTables);

    // The list and preview are filled once here, after every widget they read exists.
    FillSpreadChanges();
    UpdatePreview();
    // At least 620 wide, and 600 tall or 480 for 公积金, whose adjustment group is hidden.
    resize(sizeHint().expandedTo(QSize(620, fund ? 480 : 600)));
}

bool CPricingDlg::ReadRule(CPricingRule& rule, QString& fault, QWidget*& field) const
{
    // The rule is reset at every read, so no value from an earlier call remains.
    rule = CPricingRule();
    rule.kind = m_kind;
    rule.priceBaseRate = m_priceBase->isChecked();
    // A fund rule returns before CheckPricingRule, so it is not checked here.
    if (IsFund())
        return true;  // spread 0, 1 January, every 12 months
    if (!ReadSpread(m_spread->text(), rule.spreadBp)) {
        fault = QString::fromUtf8(kSpreadFault);
        field = m_spread;
        return false;
    }
    rule.repricingMonth = m_month->currentIndex() + 1;
    rule.repricingDay = m_day->currentIndex() + 1;
    // The clamp keeps the index inside kCycles, even at -1 when nothing is selected.
    rule.repricingCycleMonths = kCycles[std::clamp(m_cycle->currentIndex(), 0, 2)];
    rule.spreadChanges = m_spreadChanges;
    // The one check of a rule, as the planner and the 方案 reader make it: nothing is priced that a
    // saved 方案 could not be opened with.
    const CPricingRuleCheck check = CheckPricingRule(rule);
    // Each fault names the widget that accept focuses. The three spread-change faults point at the
    // list, because its entries can only be added or removed, not edited.
    switch (check.fault) {
    case EPricingRuleFault::None:
        return true;
    case EPricingRuleFault::Spread:
        field = m_spread;
        break;
    case EPricingRuleFault::RepricingDay:
        field = m_day;
        break;
    case EPricingRuleFault::RepricingCycle:
        field = m_cycle;
        break;
    case EPricingRuleFault::SpreadChangeDate:
    case EPricingRuleFault::SpreadChangeSpread:
    case EPricingRuleFault::SpreadChangeOrder:
        field = m_changeList;
        break;
    }
    fault = QString::fromStdString(check.message);
    return false;
}

void CPricingDlg::UpdatePreview()
{
    // The preview is cleared first, so a fault leaves it empty with only the status text.
    m_preview->DeleteAllItems();
    CPricingRule rule;
    QString fault;
    QWidget* field = nullptr;
    if (!ReadRule(rule, fault, field)) {
        m_status->setText(fault);
        return;
    }
    // Pricing uses the m_tables copy, so table changes count only once OnShowTables has re-read
    // them.
    const CPricedRates priced = PriceRates(rule, m_tables, m_firstPayDate, m_termMonths);
    if (!priced.refusal.empty()) {
        const CLocalDate& day = priced.refusalDate;
        // The refusal date is appended only when its year is not 0.
        m_status->setText(QStringLiteral("无法定价：%1").arg(QString::fromStdString(priced.refusal)) +
                          (day.year != 0 ? QStringLiteral("（%1）").arg(DayText(day)) : QString()));
        return;
    }
    // The rate at the first payment, then each change booked.
    const int base = m_preview->InsertItem(0, DayText(priced.baseRateDay));
    m_preview->SetItemText(base, 1, QStringLiteral("首期"));
    m_preview->SetItemText(base, 2, QStringLiteral("1"));
    m_preview->SetItemText(base, 3, priced.baseInForce ? PercentText(priced.baseLprBp) : QStringLiteral("—"));
    m_preview->SetItemText(base, 4, QString::number(priced.baseSpreadBp));
    // The sum is taken in long long. For example, baseLprBp 385 with baseSpreadBp -30 shows the
    // text for 355 basis points. Without a priced base rate, the loan's own rate is kept.
    m_preview->SetItemText(base, 5, priced.hasBaseRate ? PercentText(static_cast<long long>(priced.baseLprBp) + priced.baseSpreadBp)
                                                       : QStringLiteral("沿用贷款利率"));
    for (const CPricedChange& change : priced.changes) {
        const int row = m_preview->InsertItem(m_preview->GetItemCount(), DayText(change.date));
        m_preview->SetItemText(row, 1, change.spreadChange ? QStringLiteral("加点调整") : QStringLiteral("重定价"));
        // slot counts from 0, so 1 is added to match the first row's "1".
        m_preview->SetItemText(row, 2, QString::number(change.slot + 1));
        m_preview->SetItemText(row, 3, PercentText(change.lprBp));
        m_preview->SetItemText(row, 4, QString::number(change.spreadBp));
        m_preview->SetItemText(row, 5, PercentText(static_cast<long long>(change.lprBp) + change.spreadBp));
    }
    // The count shown is the number of priced changes, which accept stores through m_priced.
    m_status->setText(priced.changes.empty() ? QStringLiteral("还款期内没有需要记入的利率调整。")
                                             : QStringLiteral("确定后记入 %1 次利率调整，计算后显示在“年利率”中。")
                                                   .arg(priced.changes.size()));
}

void CPricingDlg::FillSpreadChanges()
{
    // The list is rebuilt in full from m_spreadChanges, so row i always shows element i;
    // OnRemoveSpreadChange relies on this.
    m_changeList->DeleteAllItems();
    for (const CSpreadChange& change : m_spreadChanges) {
        const int row = m_changeList->InsertItem(m_changeList->GetItemCount(), DayText(change.date));
        m_changeList->SetItemText(row, 1, QString::number(change.spreadBp));
    }
}

void CPricingDlg::OnAddSpreadChange()
{
    CSpreadChange change;
    const bool read = ReadSpread(m_changeSpread->text(), change.spreadBp);
    // Text that does not read gives kSpreadFault; a number outside the allowed range gives
    // PRICING_SPREAD_OUT_OF_RANGE. Either way the text is selected for retyping and nothing is
    // added.
    if (!read || !IsSpreadAllowed(change.spreadBp)) {
        ShowMessageBox(this, QString::fromUtf8(read ? PRICING_SPREAD_OUT_OF_RANGE : kSpreadFault),
                       MessageIcon::Exclamation);
        m_changeSpread->setFocus(Qt::OtherFocusReason);
        m_changeSpread->selectAll();
        return;
    }
    const QDate date = m_changeDate->date();
    change.date = {date.year(), date.month(), date.day()};
    // One change per date, kept in date order.
    std::erase_if(m_spreadChanges, [&](const CSpreadChange& kept) { return kept.date == change.date; });
    // The change is inserted before the first later date. For example, with [Mar, Sep], adding Jun
    // gives [Mar, Jun, Sep]. Adding Mar again first erases the old Mar entry, leaving [Sep], then
    // inserts before Sep: [Mar, Sep] with the new spread.
    const auto at = std::find_if(m_spreadChanges.begin(), m_spreadChanges.end(),
                                 [&](const CSpreadChange& kept) { return change.date < kept.date; });
    m_spreadChanges.insert(at, change);
    FillSpreadChanges();
    UpdatePreview();
}

void CPricingDlg::OnRemoveSpreadChange()
{
    // The row is -1 when nothing is selected. The bounds test also guards against a row past the
    // vector.
    const int row = m_changeList->currentIndex().row();
    if (row < 0 || row >= static_cast<int>(m_spreadChanges.size())) {
        ShowMessageBox(this, QStringLiteral("请先在列表中选择要删除的加点调整"), MessageIcon::Exclamation);
        return;
    }
    // Erasing by row index relies on the list mirroring m_spreadChanges one to one.
    m_spreadChanges.erase(m_spreadChanges.begin() + row);
    FillSpreadChanges();
    UpdatePreview();
}

void CPricingDlg::OnShowTables()
{
    // The same table choice as the label above, so the tables dialog opens on the table this rule
    // prices on.
    const CRateTablesDlg::ETable shown = !IsFund() ? CRateTablesDlg::kLpr
                                         : m_termMonths <= FUND_SHORT_TERM_MONTHS ? CRateTablesDlg::kFundUpTo5Years
                                                                                  : CRateTablesDlg::kFundAbove5Years;
    CRateTablesDlg tables(this, shown);
    tables.exec();
    // The tables are re-read whatever the tables dialog returned, so any values added there enter
    // the preview and the pricing that accept does.
    m_tables = CRateTablesDlg::CurrentTables();
    UpdatePreview();
}

void CPricingDlg::accept()
{
    CPricingRule rule;
    QString fault;
    QWidget* field = nullptr;
    if (!ReadRule(rule, fault, field)) {
        ShowMessageBox(this, fault, MessageIcon::Exclamation);
        // field is not null here, because every failing path of ReadRule sets it.
        field->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        return;
    }
    // accept prices again rather than trusting the preview. A refusal keeps the dialog open
    // without moving the focus.
    CPricedRates priced = PriceRates(rule, m_tables, m_firstPayDate, m_termMonths);
    if (!priced.refusal.empty()) {
        ShowMessageBox(this, QString::fromStdString(priced.refusal), MessageIcon::Exclamation);
        return;
    }
    // m_rule and m_priced are set only after both checks pass, so after 取消 they keep their default
    // values.
    m_rule = std::move(rule);
    m_priced = std::move(priced);
    QDialog::accept();
}
