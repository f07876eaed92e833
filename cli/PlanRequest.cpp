// Locale-free reading of the planner's option values.
#include "PlanRequest.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <system_error>

#include "PaymentCalendar.h"
#include "PlanTable.h"

namespace {

// Messages are built front to back by appending into one buffer of the final size. Prepending to
// a temporary ("'" + std::string(text)) inserts at position 0, and GCC 12 at -O2 and above then
// warns of an impossible memcpy overlap (-Wrestrict) inside the inlined std::string::insert.
std::string Joined(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    std::string joined;
    joined.reserve(size);
    for (const std::string_view piece : pieces)
        joined += piece;
    return joined;
}

std::string Quoted(std::string_view text)
{
    return Joined({"'", text, "'"});
}

[[noreturn]] void Refuse(std::string_view what, std::string_view text, std::string_view problem)
{
    throw CUsageError(Joined({what, ": ", Quoted(text), " ", problem}));
}

std::vector<std::string_view> SplitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const auto colon = text.find(':');
        fields.push_back(text.substr(0, colon));
        if (colon == std::string_view::npos)
            return fields;
        text.remove_prefix(colon + 1);
    }
}

bool IsDigits(std::string_view text)
{
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return !text.empty();
}

int DigitsValue(std::string_view digits)
{
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

/// ASCII letters in lower case; other bytes (UTF-8 included) as they are.
std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

/// A number that must not be below 0 (-0 is not below 0).
double ParseNonNegative(std::string_view text, std::string_view what)
{
    const double value = ParsePlanNumber(text, what);
    if (value < 0)
        Refuse(what, text, "is negative");
    return value;
}

std::int32_t ParseMode(std::string_view text, std::string_view what)
{
    if (text == "shorten")
        return 0;
    if (text == "reduce")
        return 1;
    if (text == "none")
        return -1;
    Refuse(what, text, "is not a handling (shorten, reduce or none)");
}

}  // namespace

double ParsePlanNumber(std::string_view text, std::string_view what)
{
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        Refuse(what, text, "is out of range");
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        Refuse(what, text, "is not a number");
    return value;
}

std::int32_t ParsePlanInteger(std::string_view text, std::string_view what)
{
    std::int32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, 10);
    if (result.ec == std::errc::result_out_of_range)
        Refuse(what, text, "is out of range for a count of months");
    if (result.ec != std::errc() || result.ptr != end)
        Refuse(what, text, "is not an integer");
    return value;
}

CLocalDate ParsePlanDate(std::string_view text, std::string_view what)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !IsDigits(text.substr(0, 4)) ||
        !IsDigits(text.substr(5, 2)) || !IsDigits(text.substr(8, 2)))
        Refuse(what, text, "is not a date written YYYY-MM-DD");
    CLocalDate date;
    date.year = DigitsValue(text.substr(0, 4));
    date.month = DigitsValue(text.substr(5, 2));
    date.day = DigitsValue(text.substr(8, 2));
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysInMonth(date.year, date.month))
        Refuse(what, text, "is no date of the calendar");
    return date;
}

CPlanBooking ParsePrepayBooking(std::string_view text)
{
    return ParsePrepayBooking(text, "--prepay");
}

CPlanBooking ParsePrepayBooking(std::string_view text, std::string_view option)
{
    const std::string what = Joined({option, " ", Quoted(text)});
    const auto fields = SplitFields(text);
    if (fields.size() < 3 || fields.size() > 5)
        throw CUsageError(what + ": expected DATE:AMOUNT:MODE[:MONTHS][:auto]");
    CPlanBooking booking;
    booking.kind = CPlanBooking::EKind::Prepayment;
    booking.date = ParsePlanDate(fields[0], what + " date");
    booking.amount = ParseNonNegative(fields[1], what + " amount");
    booking.mode = ParseMode(fields[2], what + " mode");
    std::size_t next = 3;
    if (next < fields.size() && fields[next] != "auto") {
        booking.reduceMonths = ParsePlanInteger(fields[next], what + " months");
        ++next;
    }
    if (next < fields.size()) {
        if (fields[next] != "auto")
            throw CUsageError(Joined({what, ": ", Quoted(fields[next]), " is not 'auto'"}));
        booking.autoAdjust = 1;
        ++next;
    }
    if (next != fields.size())
        throw CUsageError(what + ": expected DATE:AMOUNT:MODE[:MONTHS][:auto]");
    return booking;
}

CPlanBooking ParseRateChangeBooking(std::string_view text)
{
    return ParseRateChangeBooking(text, "--rate-change");
}

CPlanBooking ParseRateChangeBooking(std::string_view text, std::string_view option)
{
    const std::string what = Joined({option, " ", Quoted(text)});
    const auto fields = SplitFields(text);
    if (fields.size() != 2)
        throw CUsageError(what + ": expected DATE:RATE");
    CPlanBooking booking;
    booking.kind = CPlanBooking::EKind::RateChange;
    booking.date = ParsePlanDate(fields[0], what + " date");
    booking.amount = ParseNonNegative(fields[1], what + " rate");
    return booking;
}

EPlanMethod ParsePlanMethod(std::string_view text)
{
    const std::string name = LowerAscii(text);
    if (name == "principal" || name == "等额本金")
        return EPlanMethod::EqualPrincipal;
    if (name == "installment" || name == "等额本息")
        return EPlanMethod::EqualInstallment;
    Refuse("--method", text, "is not a method (principal or installment, 等额本金 or 等额本息)");
}

EPlanFormat ParsePlanFormat(std::string_view text)
{
    const std::string name = LowerAscii(text);
    if (name == "table")
        return EPlanFormat::Table;
    if (name == "csv")
        return EPlanFormat::Csv;
    if (name == "json")
        return EPlanFormat::Json;
    Refuse("--format", text, "is not a format (table, csv or json)");
}

double ParsePlanLoan(std::string_view text)
{
    return ParsePlanLoan(text, "--loan");
}

double ParsePlanLoan(std::string_view text, std::string_view option)
{
    const double loan = ParsePlanNumber(text, option);
    if (!(loan > 0))
        Refuse(option, text, "is not above 0");
    return loan;
}

double ParsePlanRate(std::string_view text)
{
    return ParsePlanRate(text, "--rate");
}

double ParsePlanRate(std::string_view text, std::string_view option)
{
    return ParseNonNegative(text, option);
}

std::int32_t ParsePlanTerm(std::string_view text)
{
    return ParsePlanTerm(text, "--months");
}

std::int32_t ParsePlanTerm(std::string_view text, std::string_view option)
{
    const std::int32_t term = ParsePlanInteger(text, option);
    if (term < 1)
        Refuse(option, text, "is less than 1 month");
    if (term > MAX_PAYMENTS)
        Refuse(option, text, "is more than " + std::to_string(MAX_PAYMENTS) + " months");
    return term;
}
