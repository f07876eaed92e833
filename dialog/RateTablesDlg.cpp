// The rate tables dialog, and the added values kept in the settings.
#include "RateTablesDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "DateTimeCtrl.h"
#include "DialogUnits.h"
#include "ListCtrl.h"
#include "MessageBox.h"
#include "PaymentCalendar.h"

namespace {

// The settings key of each table's added values: a list of "YYYY-MM-DD=basis points".
const char* const kTableKeys[] = {"rateTables/lpr", "rateTables/fundUpTo5Years", "rateTables/fundAbove5Years"};
// The names follow ETable order, so a combo box index is also a table index; this array,
// kTableKeys and kTableCount must stay the same length.
const char* const kTableNames[] = {"5年期LPR", "公积金贷款利率（5年及以下）", "公积金贷款利率（5年以上）"};

// Each call opens the same native, per-user store under one organization and application name.
// Values written through one instance are read back by AddedValues in later dialogs and later
// runs.
QSettings Settings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tessvale"),
                     QStringLiteral("tessvale"));
}

// True only when the whole view is a decimal int. For example, "12a" fails because the parse stops
// before the end, and an empty view or a number too large for int fails through ec.
bool ReadNumber(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

/// A kept value "YYYY-MM-DD=BP"; false for anything else.
bool ReadKeptValue(const QString& kept, CPublishedRate& value)
{
    const std::string text = kept.toStdString();
    // The separators sit at fixed positions: '-' at 4 and 7, '=' at 10. A length of at least 12
    // leaves at least one character after '=' for the basis points, which are read from index 11
    // to the end.
    if (text.size() < 12 || text[4] != '-' || text[7] != '-' || text[10] != '=')
        return false;
    CLocalDate date;
    if (!ReadNumber(std::string_view(text).substr(0, 4), date.year) ||
        !ReadNumber(std::string_view(text).substr(5, 2), date.month) ||
        !ReadNumber(std::string_view(text).substr(8, 2), date.day) ||
        !ReadNumber(std::string_view(text).substr(11), value.basisPoints))
        return false;
    // from_chars accepts a leading minus, so a kept "=-5" parses and is refused here. DaysInMonth
    // refuses a day past the month's end, such as day 31 in a 30-day month.
    if (date.year < 1900 || date.year > 3000 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysInMonth(date.year, date.month) || value.basisPoints < 0)
        return false;
    value.published = date;
    return true;
}

// Replaces the table's whole kept list with the given values, in their order. Each entry is
// written as DateText, '=' and the basis points, which is the shape ReadKeptValue accepts.
void StoreAddedValues(CRateTablesDlg::ETable table, const CRateTable& values)
{
    QStringList kept;
    for (const CPublishedRate& value : values)
        kept.append(CRateTablesDlg::DateText(value.published) + QLatin1Char('=') + QString::number(value.basisPoints));
    QSettings settings = Settings();
    settings.setValue(QString::fromLatin1(kTableKeys[table]), kept);
}

// Maps a parse outcome to the message OnAdd shows. Only outcomes other than Ok reach a message
// box.
const char* RateTextFault(ERateText result)
{
    switch (result) {
    case ERateText::Ok:
        break;
    case ERateText::NotARate:
        return "利率请输入百分数，如 3.45";
    case ERateText::TooManyDecimals:
        return "利率最多两位小数";
    case ERateText::OutOfRange:
        return "利率过大";
    }
    return "";
}

}  // namespace

QString CRateTablesDlg::DateText(const CLocalDate& date)
{
    // Zero padding gives the fixed widths that ReadKeptValue's fixed positions expect, for any
    // four-digit year.
    return QString::asprintf("%04d-%02d-%02d", date.year, date.month, date.day);
}

// Unreadable entries are passed over. The rest are gathered through AddPublishedRate, the same
// call CurrentTables uses to merge them into the built-in tables.
CRateTable CRateTablesDlg::AddedValues(ETable table)
{
    CRateTable values;
    const QStringList kept = Settings().value(QString::fromLatin1(kTableKeys[table])).toStringList();
    for (const QString& text : kept) {
        CPublishedRate value;
        if (ReadKeptValue(text, value))
            AddPublishedRate(values, value);
    }
    return values;
}

CRateTables CRateTablesDlg::CurrentTables()
{
    CRateTables tables = BuiltInRateTables();
    // Listed in ETable order, so the loop's index picks both the settings key (through
    // AddedValues) and the table to merge into.
    CRateTable* each[] = {&tables.lpr, &tables.fundUpTo5Years, &tables.fundAbove5Years};
    for (int table = 0; table < kTableCount; ++table)
        for (const CPublishedRate& value : AddedValues(static_cast<ETable>(table)))
            AddPublishedRate(*each[table], value);
    return tables;
}

void CRateTablesDlg::KeepAddedValue(ETable table, const CPublishedRate& value)
{
    // Read, modify, write: the list is reloaded from the settings first. Any entry that could not
    // be read is therefore not written back by this store.
    CRateTable values = AddedValues(table);
    AddPublishedRate(values, value);
    StoreAddedValues(table, values);
}

void CRateTablesDlg::ForgetAddedValue(ETable table, const CLocalDate& published)
{
    CRateTable values = AddedValues(table);
    // Removes every added entry with that date. Built-in values are never touched, since only the
    // added list is stored.
    std::erase_if(values, [&](const CPublishedRate& value) { return value.published == published; });
    StoreAddedValues(table, values);
}

CRateTablesDlg::CRateTablesDlg(QWidget* owner, ETable shown) : QDialog(owner)
{
    setObjectName(QStringLiteral("rateTablesDialog"));
    setWindowTitle(QStringLiteral("LPR与公积金利率表"));
    setFont(DialogFont());
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* chooser = new QHBoxLayout;
    auto* tableLabel = new QLabel(QStringLiteral("利率表(&T):"), this);
    m_tableCombo = new QComboBox(this);
    m_tableCombo->setObjectName(QStringLiteral("tableCombo"));
    for (const char* name : kTableNames)
        m_tableCombo->addItem(QString::fromUtf8(name));
    // shown is an ETable, so it indexes the items added from kTableNames.
    m_tableCombo->setCurrentIndex(shown);
    tableLabel->setBuddy(m_tableCombo);
    m_tableCombo->setAccessibleName(QStringLiteral("利率表"));
    chooser->addWidget(tableLabel);
    chooser->addWidget(m_tableCombo, 1);
    layout->addLayout(chooser);

    m_list = new CListCtrl(this);
    m_list->setObjectName(QStringLiteral("tableList"));
    m_list->setAccessibleName(QStringLiteral("利率表的值"));
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_GRIDLINES | CListCtrl::LVS_EX_FULLROWSELECT);
    m_list->InsertColumn(0, QStringLiteral("发布日期"), 110);
    m_list->InsertColumn(1, QStringLiteral("利率（%）"), 90);
    m_list->InsertColumn(2, QStringLiteral("来源"), 90);
    m_list->setMinimumHeight(260);
    layout->addWidget(m_list, 1);

    auto* checked = new QLabel(QStringLiteral("内置利率表核对于 %1。新值自发布日的次日起生效；在最新值之后一直沿用最新值。")
                                   .arg(DateText(RATE_TABLES_CHECKED)),
                               this);
    checked->setObjectName(QStringLiteral("tablesChecked"));
    checked->setWordWrap(true);
    layout->addWidget(checked);

    auto* adding = new QHBoxLayout;
    auto* dateLabel = new QLabel(QStringLiteral("发布日期(&D):"), this);
    m_date = new CDateTimeCtrl(this);
    m_date->setObjectName(QStringLiteral("addedDate"));
    m_date->setDate(QDate::currentDate());
    m_date->setMinimumWidth(120);
    dateLabel->setBuddy(m_date);
    m_date->setAccessibleName(QStringLiteral("发布日期"));
    auto* rateLabel = new QLabel(QStringLiteral("利率(%)(&R):"), this);
    m_rate = new QLineEdit(this);
    m_rate->setObjectName(QStringLiteral("addedRate"));
    m_rate->setAccessibleName(QStringLiteral("利率(%)"));
    rateLabel->setBuddy(m_rate);
    m_add = new QPushButton(QStringLiteral("添加(&A)"), this);
    m_add->setObjectName(QStringLiteral("addButton"));
    // Neither button becomes the dialog's default when it takes focus.
    m_add->setAutoDefault(false);
    m_remove = new QPushButton(QStringLiteral("删除添加的值(&M)"), this);
    m_remove->setObjectName(QStringLiteral("removeButton"));
    m_remove->setAutoDefault(false);
    adding->addWidget(dateLabel);
    adding->addWidget(m_date);
    adding->addWidget(rateLabel);
    adding->addWidget(m_rate);
    adding->addWidget(m_add);
    adding->addWidget(m_remove);
    layout->addLayout(adding);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    // The only button rejects. Additions and removals are stored the moment OnAdd or OnRemove
    // runs, so closing has nothing left to save.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_tableCombo, &QComboBox::currentIndexChanged, this, &CRateTablesDlg::OnTableChosen);
    connect(m_add, &QPushButton::clicked, this, &CRateTablesDlg::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CRateTablesDlg::OnRemove);
    FillList();
    resize(sizeHint().expandedTo(QSize(560, 420)));
}

CRateTablesDlg::ETable CRateTablesDlg::Shown() const
{
    // currentIndex is -1 when nothing is selected. Falling back to kLpr keeps every array index in
    // FillList in range.
    const int index = m_tableCombo->currentIndex();
    return index >= 0 && index < kTableCount ? static_cast<ETable>(index) : kLpr;
}

void CRateTablesDlg::OnTableChosen()
{
    FillList();
}

void CRateTablesDlg::FillList()
{
    const ETable table = Shown();
    // The merged tables give the values shown; the added list is read separately to tell each
    // row's source. A row is marked 添加 whenever an added value shares its date, matched by date
    // only.
    const CRateTables tables = CurrentTables();
    const CRateTable* each[] = {&tables.lpr, &tables.fundUpTo5Years, &tables.fundAbove5Years};
    const CRateTable added = AddedValues(table);
    m_list->DeleteAllItems();
    // These two vectors stay parallel to the list's rows, so OnRemove can map a selected row back
    // to its date and its source.
    m_rowDates.clear();
    m_rowAdded.clear();
    for (const CPublishedRate& value : *each[table]) {
        const bool isAdded = std::any_of(added.begin(), added.end(), [&](const CPublishedRate& entry) {
            return entry.published == value.published;
        });
        const int row = m_list->InsertItem(m_list->GetItemCount(), DateText(value.published));
        m_list->SetItemText(row, 1, QString::fromStdString(BasisPointsPercentText(value.basisPoints)));
        m_list->SetItemText(row, 2, isAdded ? QStringLiteral("添加") : QStringLiteral("内置"));
        m_rowDates.push_back(value.published);
        m_rowAdded.push_back(isAdded);
    }
}

void CRateTablesDlg::OnAdd()
{
    int basisPoints = 0;
    // The rate is read as percent text into basis points. On a fault, the edit is focused and
    // selected so the value can be retyped.
    const ERateText result = ParseRateBasisPoints(m_rate->text().toStdString(), basisPoints);
    if (result != ERateText::Ok) {
        ShowMessageBox(this, QString::fromUtf8(RateTextFault(result)), MessageIcon::Exclamation);
        m_rate->setFocus(Qt::OtherFocusReason);
        m_rate->selectAll();
        return;
    }
    const QDate date = m_date->date();
    // The picker's date becomes the publication date. The value is kept in the settings at once,
    // and the refill then shows it with its source.
    KeepAddedValue(Shown(), {{date.year(), date.month(), date.day()}, basisPoints});
    FillList();
}

void CRateTablesDlg::OnRemove()
{
    const int row = m_list->currentIndex().row();
    // The row is -1 when nothing is current. Built-in rows are refused too, because only added
    // values can be forgotten.
    if (row < 0 || row >= static_cast<int>(m_rowAdded.size()) || !m_rowAdded[static_cast<std::size_t>(row)]) {
        ShowMessageBox(this, QStringLiteral("请先在列表中选择一个添加的值"), MessageIcon::Exclamation);
        return;
    }
    // Removal goes by the row's date, so every added entry with that date is removed.
    ForgetAddedValue(Shown(), m_rowDates[static_cast<std::size_t>(row)]);
    FillList();
}
