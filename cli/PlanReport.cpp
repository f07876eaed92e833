// Formats a computed plan as the schedule list shows it (table, CSV) or as exact values (JSON).
#include "PlanReport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

#include "CellText.h"
#include "CsvText.h"
#include "JsonNumber.h"
#include "KeyFigures.h"
#include "BankSchedule.h"
#include "ListTitles.h"
#include "PaymentCalendar.h"
#include "RatePricing.h"

namespace {

// The payment date, then the schedule list's nine columns, titled as the window titles them.
constexpr int kScheduleColumns = static_cast<int>(kScheduleTitles.size());
constexpr int kDateColumn = kScheduleDateColumn;

/// The seven money columns of a schedule row in the list's column order.
std::array<double, 7> ScheduleMoney(const CPlanTable& t, int k)
{
    return {t.m_principal[k],     t.m_interest[k],  t.m_payment[k], t.m_paidPrincipal[k],
            t.m_paidInterest[k], t.m_paidTotal[k], t.m_remaining[k]};
}

std::string Remark(const CPlanTable& t, int k)
{
    return PrepayRemarkText(t.m_prepay[k], t.m_prepayModeAt[k]);
}

/// The remark of a row of a plan: its prepayment's, and for a plan counted by days how the
/// period was counted ("按31天计息").
std::string Remark(const CPlanResult& plan, int k)
{
    std::string remark = Remark(plan.table, k);
    if (plan.byDays) {
        const std::string days = BankPeriodRemark(plan.periods, k);
        if (!days.empty())
            remark = remark.empty() ? days : remark + " " + days;
    }
    return remark;
}

/// The list cell of an amount as the window's copy and CSV export give it: MoneyText without the
/// blanks that pad it ("0.05", "123456.78").
std::string UnpaddedMoney(double value)
{
    std::string text = MoneyText(value);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

void AppendPadding(std::string& out, int count)
{
    if (count > 0)
        out.append(static_cast<std::size_t>(count), ' ');
}

const char* ModeName(std::int32_t mode)
{
    switch (mode) {
    case PREPAY_SHORTEN_TERM:
        return "shorten";
    case PREPAY_LOWER_PAYMENT:
        return "reduce";
    default:
        return "none";
    }
}

/// Lines of cells with their columns aligned for a terminal, each ended by a line break: two
/// blanks between columns, a left-aligned column padded after its text, the others before it, and
/// no blanks at the end of a line.
template <typename Row, typename Flags>
std::string AlignedLines(const std::vector<Row>& lines, const Flags& leftAligned)
{
    const std::size_t N = leftAligned.size();
    std::vector<int> widths(N, 0);
    for (const auto& cells : lines) {
        for (std::size_t c = 0; c < N; ++c)
            widths[c] = std::max(widths[c], DisplayWidth(cells[c]));
    }

    std::string out;
    for (const auto& cells : lines) {
        std::string line;
        for (std::size_t c = 0; c < N; ++c) {
            if (c > 0)
                line += "  ";
            const int padding = widths[c] - DisplayWidth(cells[c]);
            if (leftAligned[c]) {
                line += cells[c];
                AppendPadding(line, padding);
            } else {
                AppendPadding(line, padding);
                line += cells[c];
            }
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

/// True for the summary page's figures that the table's first five lines give already, in the
/// words scripts read: 总利息, 还款总额, 还款期数 and 最后还款日.
bool IsScriptFigure(std::string_view caption)
{
    return caption == "总利息" || caption == "还款总额" || caption == "还款期数" || caption == "最后还款日";
}

void AppendJsonInteger(std::string& out, long long value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

/// Appends a UTF-8 text as a JSON string: quotes, backslashes and control characters escaped.
void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            static constexpr char kHex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xFu]};
            out.append(escaped, sizeof escaped);
        }
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

/// The schedule's column titles: 计息天数 after 月份 for a plan counted by days.
std::vector<std::string> ScheduleTitles(const CPlanResult& plan)
{
    std::vector<std::string> titles(kScheduleTitles.begin(), kScheduleTitles.end());
    if (plan.byDays)
        titles.insert(titles.begin() + 2, kDayCountTitle);
    return titles;
}

/// The CSV fields of every schedule row: the payment date first, money in two decimals.
std::vector<std::vector<std::string>> ScheduleCsvRows(const CPlanResult& plan)
{
    const CPlanTable& t = plan.table;
    const int rows = ScheduleRowCount(plan);
    std::vector<std::vector<std::string>> lines;
    lines.reserve(static_cast<std::size_t>(rows));
    for (int k = 0; k < rows; ++k) {
        std::vector<std::string> fields;
        fields.reserve(kScheduleColumns);
        fields.push_back(PaymentDateText(plan, k));
        fields.push_back(std::to_string(k + 1));
        if (plan.byDays)
            fields.push_back(std::to_string(plan.periods.days[k]));
        for (const double value : ScheduleMoney(t, k))
            fields.push_back(UnpaddedMoney(value));
        fields.push_back(Remark(plan, k));
        lines.push_back(std::move(fields));
    }
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Priced rates

/// After the key figures: the pricing named as the summary names it, the priced base rate, and
/// every booked change with its day, the payment it applies from, the table value, the spread and
/// the rate. Empty without a pricing rule.
std::string PricingTableText(const CPlanResult& plan)
{
    if (plan.pricingRule.kind == EPricingKind::None)
        return {};
    const CPricedRates& priced = plan.pricing;
    std::string out = "\n利率定价  " + PricingSummaryText(plan.pricingRule, priced) + "\n";
    if (priced.hasBaseRate)
        out += "首期利率  " + RateFigureText(priced.baseRate) + "\n";
    if (priced.changes.empty())
        return out;
    const bool fund = plan.pricingRule.kind == EPricingKind::Fund;
    std::vector<std::array<std::string, 6>> lines;
    lines.push_back({"调整日期", "起始月份", fund ? "公积金利率(%)" : "LPR(%)", "加点(BP)", "年利率(%)", "说明"});
    for (const CPricedChange& change : priced.changes) {
        lines.push_back({DateText(change.date), std::to_string(change.slot + 1),
                         BasisPointsPercentText(change.lprBp), std::to_string(change.spreadBp),
                         UnpaddedMoney(change.rate), change.spreadChange ? "调整加点" : "重定价"});
    }
    // The date and the remark read from the left, the numbers line up on the right.
    out += AlignedLines(lines, std::array<bool, 6>{true, false, false, false, false, true});
    return out;
}

/// ",\n  \"pricing\": {...}": the rule and the changes booked, in booking order. Nothing without
/// a pricing rule.
void AppendPricingJson(std::string& out, const CPlanResult& plan)
{
    if (plan.pricingRule.kind == EPricingKind::None)
        return;
    const CPricingRule rule = EffectivePricingRule(plan.pricingRule);
    out += ",\n  \"pricing\": {\n    \"spread_bp\": ";
    AppendJsonInteger(out, rule.spreadBp);
    out += ",\n    \"repricing\": ";
    AppendJsonString(out, MonthDayText(rule.repricingMonth, rule.repricingDay));
    out += ",\n    \"repricing_months\": ";
    AppendJsonInteger(out, rule.repricingCycleMonths);
    out += ",\n    \"changes\": [";
    bool listed = false;
    for (const CPricedChange& change : plan.pricing.changes) {
        out += listed ? ",\n      {\"date\": " : "\n      {\"date\": ";
        listed = true;
        AppendJsonString(out, DateText(change.date));
        out += ", \"rate\": ";
        AppendJsonNumber(out, change.rate);
        out += '}';
    }
    out += listed ? "\n    ]\n  }" : "]\n  }";
}

}  // namespace

int ScheduleRowCount(const CPlanResult& plan)
{
    return plan.table.ScheduleRowCount();
}

int ListSlotCount(const CPlanResult& plan)
{
    return plan.table.ListSlotCount(plan.termMonths);
}

int DisplayWidth(std::string_view text)
{
    int width = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t code = lead;
        std::size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07u;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1Fu;
        }
        if (i + length > text.size())
            length = 1;  // a cut sequence: count its bytes one column each
        for (std::size_t j = 1; j < length; ++j)
            code = (code << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3Fu);
        const bool wide = length > 1 &&
                          ((code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0x303E) ||
                           (code >= 0x3041 && code <= 0x33FF) || (code >= 0x3400 && code <= 0x4DBF) ||
                           (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0xA000 && code <= 0xA4CF) ||
                           (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                           (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                           (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD));
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

std::string FormatPlanTable(const CPlanResult& plan)
{
    const CPlanTable& t = plan.table;
    const int rows = ScheduleRowCount(plan);
    std::vector<std::vector<std::string>> lines;
    lines.reserve(static_cast<std::size_t>(rows) + 1);
    lines.push_back(ScheduleTitles(plan));
    for (int k = 0; k < rows; ++k) {
        std::vector<std::string> cells;
        cells.reserve(kScheduleColumns + 1);
        cells.push_back(PaymentDateText(plan, k));
        cells.push_back(PaymentNumberText(k));
        if (plan.byDays)
            cells.push_back(std::to_string(plan.periods.days[k]));
        for (const double value : ScheduleMoney(t, k))
            cells.push_back(MoneyText(value));
        cells.push_back(Remark(plan, k));
        lines.push_back(std::move(cells));
    }

    std::vector<bool> leftAligned(lines.front().size(), false);
    leftAligned.front() = true;
    leftAligned.back() = true;
    std::string out = AlignedLines(lines, leftAligned);

    // The key figures, each as "caption  text", all read off the plan's last row by the summary. The
    // first five lines stay as scripts have always read them; the rest are the summary page's
    // figures (leaving out those the first five give), then the other handling's.
    const CPlanSummary& s = plan.summary;
    std::vector<CKeyFigure> figures = {
        {"最后还款日期", plan.lastPayDate},
        {"实际还款期数", std::to_string(s.totals.payments)},
        {"累计还款本金", UnpaddedMoney(s.totals.totalPrincipal)},
        {"累计还款利息", UnpaddedMoney(s.totals.totalInterest)},
        {"累计还款总额", UnpaddedMoney(s.totals.totalPaid)},
    };
    for (CKeyFigure& figure : PlanKeyFigures(s)) {
        if (!IsScriptFigure(figure.caption))
            figures.push_back(std::move(figure));
    }
    for (CKeyFigure& figure : OtherHandlingFigures(s))
        figures.push_back(std::move(figure));
    if (plan.byDays) {
        figures.push_back({INTEREST_SETTING_CAPTION, InterestSettingText(plan.disbursed)});
        figures.push_back({DAILY_DIFFERENCE_CAPTION, DailyDifferenceText(s.totals.totalInterest - plan.monthlyInterest)});
    }
    out += "\n";
    for (const CKeyFigure& figure : figures)
        out += figure.caption + "  " + figure.value + "\n";
    out += PricingTableText(plan);
    return out;
}

std::string FormatPlanCsv(const CPlanResult& plan)
{
    return CsvDocument(ScheduleTitles(plan), ScheduleCsvRows(plan));
}

std::string FormatPlanJson(const CPlanResult& plan)
{
    const CPlanTable& t = plan.table;
    const int rows = ScheduleRowCount(plan);
    const int slots = ListSlotCount(plan);
    std::string out;
    // About 330 bytes a schedule row and 20 a rate.
    out.reserve(1024 + 400 * static_cast<std::size_t>(rows) + 32 * static_cast<std::size_t>(slots));

    // The document's members and the elements of its lists one a line, everything deeper on one
    // line; each piece of text between two values is appended at once.
    out += "{\n  \"resulting_term\": ";
    AppendJsonInteger(out, plan.resultingTerm);
    out += ",\n  \"last_pay_date\": ";
    AppendJsonString(out, plan.lastPayDate);

    out += ",\n  \"schedule\": [";
    for (int k = 0; k < rows; ++k) {
        out += k == 0 ? "\n    {\"month\": " : ",\n    {\"month\": ";
        AppendJsonInteger(out, k + 1);
        out += ", \"principal\": ";
        AppendJsonNumber(out, t.m_principal[k]);
        out += ", \"interest\": ";
        AppendJsonNumber(out, t.m_interest[k]);
        out += ", \"payment\": ";
        AppendJsonNumber(out, t.m_payment[k]);
        out += ", \"paid_principal\": ";
        AppendJsonNumber(out, t.m_paidPrincipal[k]);
        out += ", \"paid_interest\": ";
        AppendJsonNumber(out, t.m_paidInterest[k]);
        out += ", \"paid_total\": ";
        AppendJsonNumber(out, t.m_paidTotal[k]);
        out += ", \"remaining\": ";
        AppendJsonNumber(out, t.m_remaining[k]);
        out += ", \"remark\": ";
        AppendJsonString(out, Remark(plan, k));
        out += ", \"date\": ";
        AppendJsonString(out, PaymentDateText(plan, k));
        if (plan.byDays) {
            out += ", \"days\": ";
            AppendJsonInteger(out, plan.periods.days[k]);
        }
        out += '}';
    }
    out += rows > 0 ? "\n  ]" : "]";

    out += ",\n  \"prepayments\": [";
    bool listed = false;
    for (int k = 0; k < slots; ++k) {
        if (t.m_prepayModeAt[k] == PREPAY_NONE)
            continue;
        out += listed ? ",\n    {\"month\": " : "\n    {\"month\": ";
        listed = true;
        AppendJsonInteger(out, k + 1);
        out += ", \"amount\": ";
        AppendJsonNumber(out, t.m_prepay[k]);
        out += ", \"mode\": ";
        AppendJsonString(out, ModeName(t.m_prepayModeAt[k]));
        out += ", \"reduce_months\": ";
        AppendJsonInteger(out, t.m_reduceMonthsAt[k]);
        out += '}';
    }
    out += listed ? "\n  ]" : "]";

    out += ",\n  \"rates\": [";
    for (int k = 0; k < slots; ++k) {
        out += k == 0 ? "\n    " : ",\n    ";
        AppendJsonNumber(out, t.m_rate[k]);
    }
    out += slots > 0 ? "\n  ]" : "]";

    const CPlanSummary& s = plan.summary;
    out += ",\n  \"summary\": {\n    \"payment_first\": ";
    AppendJsonNumber(out, s.paymentFirst);
    out += ",\n    \"payment_last\": ";
    AppendJsonNumber(out, s.paymentLast);
    out += ",\n    \"total_interest\": ";
    AppendJsonNumber(out, s.totals.totalInterest);
    out += ",\n    \"total_paid\": ";
    AppendJsonNumber(out, s.totals.totalPaid);
    out += ",\n    \"payments\": ";
    AppendJsonInteger(out, s.totals.payments);
    out += ",\n    \"last_pay_date\": ";
    AppendJsonString(out, s.lastPayDate);
    out += ",\n    \"interest_saved\": ";
    AppendJsonNumber(out, s.interestSaved);
    out += ",\n    \"months_saved\": ";
    AppendJsonInteger(out, s.monthsSaved);
    out += ",\n    \"other_method\": {\"total_interest\": ";
    AppendJsonNumber(out, s.otherMethod.totalInterest);
    out += ", \"total_paid\": ";
    AppendJsonNumber(out, s.otherMethod.totalPaid);
    out += ", \"payments\": ";
    AppendJsonInteger(out, s.otherMethod.payments);
    out += "},\n    \"other_handling\": {\"total_interest\": ";
    AppendJsonNumber(out, s.otherHandling.totals.totalInterest);
    out += ", \"total_paid\": ";
    AppendJsonNumber(out, s.otherHandling.totals.totalPaid);
    out += ", \"payments\": ";
    AppendJsonInteger(out, s.otherHandling.totals.payments);
    out += ", \"payment_last\": ";
    AppendJsonNumber(out, s.otherHandling.paymentLast);
    out += "}\n  }";
    AppendPricingJson(out, plan);
    if (plan.byDays) {
        out += ",\n  \"interest\": {\"method\": \"daily\", \"disbursed\": ";
        AppendJsonString(out, DateText(plan.disbursed));
        out += "}";
    }
    out += "\n}\n";
    return out;
}

// ---------------------------------------------------------------------------------------------
// 组合贷款: both parts as single loans, then the combined list.

namespace {

constexpr int kCombinedColumns = static_cast<int>(kCombinedTitles.size());
constexpr const char* kCommercialHeading = "商业贷款";
constexpr const char* kFundHeading = "公积金贷款";
constexpr const char* kCombinedHeading = "组合还款";

/// The six money columns of a combined row in the list's column order.
std::array<double, 6> CombinedMoney(const CCombinedRow& row)
{
    return {row.commercialPayment, row.fundPayment, row.payment, row.principal, row.interest, row.remaining};
}

/// Every line of a JSON text after the first indented by two more blanks. The planner's JSON
/// escapes every line break inside a string, so each line break is one between two members.
std::string IndentedJson(const std::string& document)
{
    std::string out;
    out.reserve(document.size() + document.size() / 8);
    for (const char c : document) {
        out += c;
        if (c == '\n')
            out += "  ";
    }
    return out;
}

}  // namespace

std::string FormatCombinedPlanTable(const CCombinedPlanResult& plan)
{
    std::string out;
    out += kCommercialHeading;
    out += "\n" + FormatPlanTable(*plan.commercial) + "\n";
    out += kFundHeading;
    out += "\n" + FormatPlanTable(*plan.fund) + "\n";
    out += kCombinedHeading;
    out += "\n";

    const std::vector<CCombinedRow>& rows = plan.combined.rows;
    std::vector<std::array<std::string, kCombinedColumns>> lines;
    lines.reserve(rows.size() + 1);
    std::array<std::string, kCombinedColumns> titles;
    for (int c = 0; c < kCombinedColumns; ++c)
        titles[c] = kCombinedTitles[c];
    lines.push_back(titles);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        std::array<std::string, kCombinedColumns> cells;
        cells[kDateColumn] = rows[k].date;
        cells[1] = PaymentNumberText(static_cast<int>(k));
        const auto money = CombinedMoney(rows[k]);
        for (int c = 0; c < 6; ++c)
            cells[c + 2] = MoneyText(money[c]);
        lines.push_back(std::move(cells));
    }
    std::array<bool, kCombinedColumns> leftAligned{};
    leftAligned[kDateColumn] = true;
    out += AlignedLines(lines, leftAligned);

    // The first five lines as a single loan's table words them, then the first and last payment.
    const CCombinedSummary& s = plan.combined.summary;
    const CKeyFigure figures[] = {
        {"最后还款日期", s.lastPayDate},
        {"实际还款期数", std::to_string(s.payments)},
        {"累计还款本金", UnpaddedMoney(s.totalPrincipal)},
        {"累计还款利息", UnpaddedMoney(s.totalInterest)},
        {"累计还款总额", UnpaddedMoney(s.totalPaid)},
        {"首月还款", MoneyFigureText(s.paymentFirst)},
        {"末月还款", MoneyFigureText(s.paymentLast)},
    };
    out += "\n";
    for (const CKeyFigure& figure : figures)
        out += figure.caption + "  " + figure.value + "\n";
    return out;
}

std::string FormatCombinedPlanCsv(const CCombinedPlanResult& plan)
{
    // One document of three sections, each a heading line, its titles and its rows, an empty line
    // between two sections.
    const std::vector<std::string> scheduleTitles(kScheduleTitles.begin(), kScheduleTitles.end());
    std::vector<std::vector<std::string>> lines;
    lines.reserve(plan.combined.rows.size() * 3 + 8);
    lines.push_back(scheduleTitles);
    for (auto& row : ScheduleCsvRows(*plan.commercial))
        lines.push_back(std::move(row));
    lines.emplace_back();
    lines.push_back({kFundHeading});
    lines.push_back(scheduleTitles);
    for (auto& row : ScheduleCsvRows(*plan.fund))
        lines.push_back(std::move(row));
    lines.emplace_back();
    lines.push_back({kCombinedHeading});
    lines.emplace_back(kCombinedTitles.begin(), kCombinedTitles.end());
    for (const CCombinedRow& row : plan.combined.rows) {
        std::vector<std::string> fields;
        fields.reserve(kCombinedColumns);
        fields.push_back(row.date);
        fields.push_back(std::to_string(row.month));
        for (const double value : CombinedMoney(row))
            fields.push_back(UnpaddedMoney(value));
        lines.push_back(std::move(fields));
    }
    return CsvDocument({kCommercialHeading}, lines);
}

std::string FormatCombinedPlanJson(const CCombinedPlanResult& plan)
{
    // The commercial part's document with its members as they are, then "fund" (the 公积金 part's
    // document, one level deeper) and "combined".
    std::string out = FormatPlanJson(*plan.commercial);
    const std::string_view documentEnd = "\n}\n";
    out.resize(out.size() - documentEnd.size());
    std::string fund = FormatPlanJson(*plan.fund);
    fund.pop_back();  // its final line break
    out += ",\n  \"fund\": ";
    out += IndentedJson(fund);

    const std::vector<CCombinedRow>& rows = plan.combined.rows;
    out.reserve(out.size() + 512 + 220 * rows.size());
    out += ",\n  \"combined\": {\n    \"schedule\": [";
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const CCombinedRow& row = rows[k];
        out += k == 0 ? "\n      {\"month\": " : ",\n      {\"month\": ";
        AppendJsonInteger(out, row.month);
        out += ", \"date\": ";
        AppendJsonString(out, row.date);
        out += ", \"commercial_payment\": ";
        AppendJsonNumber(out, row.commercialPayment);
        out += ", \"fund_payment\": ";
        AppendJsonNumber(out, row.fundPayment);
        out += ", \"payment\": ";
        AppendJsonNumber(out, row.payment);
        out += ", \"principal\": ";
        AppendJsonNumber(out, row.principal);
        out += ", \"interest\": ";
        AppendJsonNumber(out, row.interest);
        out += ", \"remaining\": ";
        AppendJsonNumber(out, row.remaining);
        out += '}';
    }
    out += rows.empty() ? "]" : "\n    ]";

    const CCombinedSummary& s = plan.combined.summary;
    out += ",\n    \"summary\": {\n      \"payment_first\": ";
    AppendJsonNumber(out, s.paymentFirst);
    out += ",\n      \"payment_last\": ";
    AppendJsonNumber(out, s.paymentLast);
    out += ",\n      \"total_interest\": ";
    AppendJsonNumber(out, s.totalInterest);
    out += ",\n      \"total_paid\": ";
    AppendJsonNumber(out, s.totalPaid);
    out += ",\n      \"payments\": ";
    AppendJsonInteger(out, s.payments);
    out += ",\n      \"last_pay_date\": ";
    AppendJsonString(out, s.lastPayDate);
    out += "\n    }\n  }\n}\n";
    return out;
}
