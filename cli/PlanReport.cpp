// Formats a computed plan as the schedule list shows it (table, CSV) or as exact values (JSON).
#include "PlanReport.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "CellText.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kScheduleColumns = 9;
constexpr int kRemarkColumn = 8;
constexpr std::array<const char*, kScheduleColumns> kScheduleTitles = {
    "月份", "还款本金", "还款利息", "月还款额", "已还本金(含本月)", "已还利息(含本月)",
    "已还总额(含本月)", "剩余本金", "备注",
};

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

/// Two decimals with a full stop, no padding and no cut; nan and inf as to_chars writes them.
std::string TwoDecimals(double value)
{
    char digits[400];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    return std::string(digits, result.ptr);
}

std::string TrimLeft(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

void AppendPadding(std::string& out, int count)
{
    if (count > 0)
        out.append(static_cast<std::size_t>(count), ' ');
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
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

/// Writes a value as JSON: the document's members and the elements of its lists one a line,
/// everything deeper on one line; floating-point numbers through JsonNumberText.
void DumpJson(const Json& value, int depth, std::string& out)
{
    const bool multiLine = depth < 2;
    const std::string indent(static_cast<std::size_t>(2 * (depth + 1)), ' ');
    const std::string closingIndent(static_cast<std::size_t>(2 * depth), ' ');
    if (value.is_object() || value.is_array()) {
        const bool object = value.is_object();
        out += object ? '{' : '[';
        if (value.empty()) {
            out += object ? '}' : ']';
            return;
        }
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                out += multiLine ? "," : ", ";
            first = false;
            if (multiLine)
                out += "\n" + indent;
            if (object)
                out += Json(it.key()).dump() + ": ";
            DumpJson(it.value(), depth + 1, out);
        }
        if (multiLine)
            out += "\n" + closingIndent;
        out += object ? '}' : ']';
    } else if (value.is_number_float()) {
        out += JsonNumberText(value.get<double>());
    } else {
        out += value.dump();
    }
}

}  // namespace

int ScheduleRowCount(const CPlanResult& plan)
{
    const int slots = CPlanTable::SlotsOfTerm(plan.termMonths);
    int k = 0;
    while (k < slots && plan.table.m_payment[k] != 0.0)
        ++k;
    return k;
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

std::string JsonNumberText(double value)
{
    if (!std::isfinite(value))
        return "null";
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    std::string text(digits, result.ptr);
    if (text.find_first_not_of("-0123456789") == std::string::npos)
        text += ".0";
    return text;
}

std::string FormatPlanTable(const CPlanResult& plan)
{
    const CPlanTable& t = plan.table;
    const int rows = ScheduleRowCount(plan);
    std::vector<std::array<std::string, kScheduleColumns>> lines;
    lines.reserve(static_cast<std::size_t>(rows) + 1);
    std::array<std::string, kScheduleColumns> titles;
    for (int c = 0; c < kScheduleColumns; ++c)
        titles[c] = kScheduleTitles[c];
    lines.push_back(titles);
    for (int k = 0; k < rows; ++k) {
        std::array<std::string, kScheduleColumns> cells;
        cells[0] = PaymentNumberText(k);
        const auto money = ScheduleMoney(t, k);
        for (int c = 0; c < 7; ++c)
            cells[c + 1] = MoneyText(money[c]);
        cells[kRemarkColumn] = Remark(t, k);
        lines.push_back(std::move(cells));
    }

    std::array<int, kScheduleColumns> widths{};
    for (const auto& cells : lines) {
        for (int c = 0; c < kScheduleColumns; ++c)
            widths[c] = std::max(widths[c], DisplayWidth(cells[c]));
    }

    std::string out;
    for (const auto& cells : lines) {
        std::string line;
        for (int c = 0; c < kScheduleColumns; ++c) {
            if (c > 0)
                line += "  ";
            const int padding = widths[c] - DisplayWidth(cells[c]);
            if (c == kRemarkColumn) {
                line += cells[c];
            } else {
                AppendPadding(line, padding);
                line += cells[c];
            }
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }

    const int last = rows - 1;
    const double paidPrincipal = rows > 0 ? t.m_paidPrincipal[last] : 0.0;
    const double paidInterest = rows > 0 ? t.m_paidInterest[last] : 0.0;
    const double paidTotal = rows > 0 ? t.m_paidTotal[last] : 0.0;
    out += "\n";
    out += "最后还款日期  " + plan.lastPayDate + "\n";
    out += "实际还款期数  " + std::to_string(plan.resultingTerm) + "\n";
    out += "累计还款本金  " + TrimLeft(MoneyText(paidPrincipal)) + "\n";
    out += "累计还款利息  " + TrimLeft(MoneyText(paidInterest)) + "\n";
    out += "累计还款总额  " + TrimLeft(MoneyText(paidTotal)) + "\n";
    return out;
}

std::string FormatPlanCsv(const CPlanResult& plan)
{
    const CPlanTable& t = plan.table;
    std::string out = "\xEF\xBB\xBF";
    for (int c = 0; c < kScheduleColumns; ++c) {
        if (c > 0)
            out += ',';
        out += CsvField(kScheduleTitles[c]);
    }
    out += "\r\n";
    const int rows = ScheduleRowCount(plan);
    for (int k = 0; k < rows; ++k) {
        out += std::to_string(k + 1);
        for (const double value : ScheduleMoney(t, k))
            out += ',' + CsvField(TwoDecimals(value));
        out += ',' + CsvField(Remark(t, k)) + "\r\n";
    }
    return out;
}

std::string FormatPlanJson(const CPlanResult& plan)
{
    const CPlanTable& t = plan.table;
    Json document = Json::object();
    document["resulting_term"] = plan.resultingTerm;
    document["last_pay_date"] = plan.lastPayDate;

    Json schedule = Json::array();
    const int rows = ScheduleRowCount(plan);
    for (int k = 0; k < rows; ++k) {
        Json row = Json::object();
        row["month"] = k + 1;
        row["principal"] = t.m_principal[k];
        row["interest"] = t.m_interest[k];
        row["payment"] = t.m_payment[k];
        row["paid_principal"] = t.m_paidPrincipal[k];
        row["paid_interest"] = t.m_paidInterest[k];
        row["paid_total"] = t.m_paidTotal[k];
        row["remaining"] = t.m_remaining[k];
        row["remark"] = Remark(t, k);
        schedule.push_back(std::move(row));
    }
    document["schedule"] = std::move(schedule);

    const int slots = CPlanTable::SlotsOfTerm(plan.termMonths);
    Json prepayments = Json::array();
    for (int k = 0; k < slots; ++k) {
        if (t.m_prepayModeAt[k] == PREPAY_NONE)
            continue;
        Json row = Json::object();
        row["month"] = k + 1;
        row["amount"] = t.m_prepay[k];
        row["mode"] = ModeName(t.m_prepayModeAt[k]);
        row["reduce_months"] = t.m_reduceMonthsAt[k];
        prepayments.push_back(std::move(row));
    }
    document["prepayments"] = std::move(prepayments);

    Json rates = Json::array();
    for (int k = 0; k < slots; ++k)
        rates.push_back(t.m_rate[k]);
    document["rates"] = std::move(rates);

    std::string out;
    DumpJson(document, 0, out);
    out += "\n";
    return out;
}
