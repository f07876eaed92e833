// Locale-free reading of the planner's option values.
#include "PlanRequest.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <system_error>

#include "LoanChecks.h"
#include "PaymentCalendar.h"
#include "PlanTable.h"
#include "PlanTexts.h"

namespace {

// Messages are built front to back by appending into one buffer of the final size. Prepending to
// a temporary ("'" + std::string(text)) inserts at position 0, and GCC 12 at -O2 and above then
// warns of an impossible memcpy overlap (-Wrestrict) inside the inlined std::string::insert.
std::string Joined(std::initializer_list<std::string_view> pieces)
{
    // The first pass sums the piece sizes so that `reserve` allocates once; the second pass
    // appends in order, so no piece is ever inserted in front of another.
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

// Builds "WHAT: 'TEXT' PROBLEM", for example what "--rate" and text "x" give "--rate: 'x' is not a
// number". Being [[noreturn]], it lets the parsers below end on a call to it without a return
// statement.
[[noreturn]] void Refuse(std::string_view what, std::string_view text, std::string_view problem)
{
    throw CUsageError(Joined({what, ": ", Quoted(text), " ", problem}));
}

// Splits at every colon and keeps empty fields: "a::b" gives {"a", "", "b"}, a trailing colon
// gives a trailing empty field, and empty text gives one empty field. The views point into the
// caller's text, which must outlive them.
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

/// ASCII letters in lower case; other bytes (UTF-8 included) as they are.
std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    // Only bytes from 'A' to 'Z' change. UTF-8 lead and continuation bytes are never in that
    // range, so multi-byte names pass through byte for byte.
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

/// A refusal of the form's checks, named by the option and its text: "--loan '0': 贷款额必须大于0".
void RefuseLoanValue(ELoanRefusal refusal, std::string_view option, std::string_view text)
{
    // Returns quietly on None, so callers can call it unconditionally after each check.
    if (refusal != ELoanRefusal::None)
        throw CUsageError(Joined({option, " ", Quoted(text), ": ", LoanRefusalText(refusal)}));
}

std::int32_t ParseMode(std::string_view text, std::string_view what)
{
    // Case-sensitive exact match, unlike the method and format names, which are lowered first.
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
    // `general` accepts fixed and scientific forms but no leading '+' or whitespace. Out of range
    // is tested first so that "1e999" gets its own message. `ptr != end` refuses trailing text
    // such as "5%". The `isfinite` test refuses "inf" and "nan", which `from_chars` itself
    // accepts. Empty text fails with `invalid_argument` and reads "is not a number".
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
    // Base 10 with no '+' accepted. "12.5" stops at the '.', so the `ptr` test refuses it.
    const auto result = std::from_chars(text.data(), end, value, 10);
    if (result.ec == std::errc::result_out_of_range)
        Refuse(what, text, "is out of range for a count of months");
    if (result.ec != std::errc() || result.ptr != end)
        Refuse(what, text, "is not an integer");
    return value;
}

CLocalDate ParsePlanDate(std::string_view text, std::string_view what)
{
    CLocalDate date;
    // NotADate is refused inside the switch. NoSuchDay (a day the month lacks) breaks out to the
    // final Refuse, which also gives the function an exit after the switch.
    switch (ParseDateText(text, date)) {
    case EDateText::Ok:
        return date;
    case EDateText::NotADate:
        Refuse(what, text, "is not a date written YYYY-MM-DD");
    case EDateText::NoSuchDay:
        break;
    }
    Refuse(what, text, "is no date of the calendar");
}

CLocalDate ParsePlanFirstPayDate(std::string_view text)
{
    constexpr std::string_view option = "--first";
    CLocalDate date;
    switch (ParseDateText(text, date)) {
    case EDateText::Ok:
        break;
    case EDateText::NotADate:
        Refuse(option, text, "is not a date written YYYY-MM-DD");
    case EDateText::NoSuchDay:
        Refuse(option, text, "is no date of the calendar");
    }
    // A null message means the date passed the check; otherwise the message is the check's own
    // text.
    if (const char* refusal = CheckFirstPayDate(date))
        throw CUsageError(Joined({option, " ", Quoted(text), ": ", refusal}));
    return date;
}

CPlanBooking ParsePrepayBooking(std::string_view text)
{
    return ParsePrepayBooking(text, "--prepay");
}

CPlanBooking ParsePrepayBooking(std::string_view text, std::string_view option)
{
    // `what` prefixes every message of this booking, for example "--prepay
    // '2025-06-01:1e5:shorten'".
    const std::string what = Joined({option, " ", Quoted(text)});
    const auto fields = SplitFields(text);
    if (fields.size() < 3 || fields.size() > 5)
        throw CUsageError(what + ": expected DATE:AMOUNT:MODE[:MONTHS][:auto]");
    CPlanBooking booking;
    booking.kind = CPlanBooking::EKind::Prepayment;
    booking.date = ParsePlanDate(fields[0], what + " date");
    booking.amount = ParsePlanNumber(fields[1], what + " amount");
    // The amount is checked before the mode is read, so a bad amount is reported even when the
    // mode is also bad.
    RefuseLoanValue(CheckPrepaymentAmount(booking.amount), what + " amount", fields[1]);
    booking.mode = ParseMode(fields[2], what + " mode");
    // Trace: "D:A:reduce:auto" has 4 fields; field 3 is "auto", so no months are read, autoAdjust
    // becomes 1 and next reaches 4. "D:A:shorten:12:auto" reads months 12, then auto.
    // "D:A:shorten:auto:12" stops with next 4 of 5 and gets the layout message.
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
    // What the form's "提交" refuses beyond a negative amount: no handling for an amount above 0,
    // months beyond any plan.
    const ELoanRefusal refusal = CheckPrepayment(booking.amount, booking.mode, booking.reduceMonths);
    if (refusal != ELoanRefusal::None)
        throw CUsageError(Joined({what, ": ", LoanRefusalText(refusal)}));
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
    booking.amount = ParsePlanNumber(fields[1], what + " rate");
    // For a rate change the `amount` field carries the new annual rate in percent.
    RefuseLoanValue(CheckRate(booking.amount), what + " rate", fields[1]);
    return booking;
}

EPlanMethod ParsePlanMethod(std::string_view text)
{
    // Lowering lets "PRINCIPAL" match. Non-ASCII names are unchanged by LowerAscii, so they must
    // equal the method name byte for byte.
    const std::string name = LowerAscii(text);
    if (name == "principal" || name == RepayMethodName(METHOD_EQUAL_PRINCIPAL))
        return EPlanMethod::EqualPrincipal;
    if (name == "installment" || name == RepayMethodName(METHOD_EQUAL_INSTALLMENT))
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
    // A text that is not a number fails as "--loan: 'x' is not a number", while a number the check
    // refuses fails as "--loan 'x': " followed by the check's message.
    const double loan = ParsePlanNumber(text, option);
    RefuseLoanValue(CheckLoanAmount(loan), option, text);
    return loan;
}

double ParsePlanRate(std::string_view text)
{
    return ParsePlanRate(text, "--rate");
}

double ParsePlanRate(std::string_view text, std::string_view option)
{
    const double rate = ParsePlanNumber(text, option);
    RefuseLoanValue(CheckRate(rate), option, text);
    return rate;
}

std::int32_t ParsePlanTerm(std::string_view text)
{
    return ParsePlanTerm(text, "--months");
}

std::int32_t ParsePlanTerm(std::string_view text, std::string_view option)
{
    const std::int32_t term = ParsePlanInteger(text, option);
    RefuseLoanValue(CheckTerm(term), option, text);
    return term;
}

// ---------------------------------------------------------------------------------------------
// Priced rates

namespace {

/// A rate in percent with at most two decimals, in whole basis points.
int ParseTableRate(std::string_view text, std::string_view what)
{
    // The rate is kept in whole basis points, for example "3.45" gives 345; "3.455" is refused for
    // its third decimal rather than rounded.
    int basisPoints = 0;
    switch (ParseRateBasisPoints(text, basisPoints)) {
    case ERateText::Ok:
        return basisPoints;
    case ERateText::TooManyDecimals:
        Refuse(what, text, "has more than two decimals");
    case ERateText::OutOfRange:
        Refuse(what, text, "is out of range");
    case ERateText::NotARate:
        break;
    }
    Refuse(what, text, "is not a rate in percent");
}

std::int32_t ParseBasisPoints(std::string_view text, std::string_view what)
{
    std::int32_t value = 0;
    const char* const end = text.data() + text.size();
    // Same reading as ParsePlanInteger, a leading minus allowed, so negative spreads come through
    // for the range check.
    const auto result = std::from_chars(text.data(), end, value, 10);
    if (result.ec == std::errc::result_out_of_range)
        Refuse(what, text, "is out of range");
    if (result.ec != std::errc() || result.ptr != end)
        Refuse(what, text, "is not a whole number of basis points");
    return value;
}

}  // namespace

std::int32_t ParsePlanSpread(std::string_view text)
{
    const std::int32_t spreadBp = ParseBasisPoints(text, "--lpr-spread");
    // The range test runs after parsing, so "abc" and "9999" fail with different messages.
    if (!IsSpreadAllowed(spreadBp))
        throw CUsageError(Joined({"--lpr-spread ", Quoted(text), ": ", PRICING_SPREAD_OUT_OF_RANGE}));
    return spreadBp;
}

void ParsePlanRepricingDay(std::string_view text, int& month, int& day)
{
    // Like ParsePlanDate, a wrong layout is refused at once, while a day the month lacks falls
    // through to the last Refuse.
    switch (ParseMonthDayText(text, month, day)) {
    case EDateText::Ok:
        return;
    case EDateText::NotADate:
        Refuse("--repricing", text, "is not a day written MM-DD");
    case EDateText::NoSuchDay:
        break;
    }
    Refuse("--repricing", text, "is no day of the year");
}

int ParsePlanRepricingMonths(std::string_view text)
{
    // Exact text only, so "06" or " 6" are refused.
    if (text == "12")
        return 12;
    if (text == "6")
        return 6;
    if (text == "3")
        return 3;
    Refuse("--repricing-months", text, "is not a cycle of 12, 6 or 3 months");
}

CPublishedRate ParsePlanLprValue(std::string_view text)
{
    const std::string what = Joined({"--lpr ", Quoted(text)});
    const auto fields = SplitFields(text);
    if (fields.size() != 2)
        throw CUsageError(what + ": expected DATE:RATE");
    // A braced list evaluates its elements left to right, so a bad date is reported before a bad
    // rate.
    return {ParsePlanDate(fields[0], what + " date"), ParseTableRate(fields[1], what + " rate")};
}

CSpreadChange ParsePlanSpreadChange(std::string_view text)
{
    const std::string what = Joined({"--spread-change ", Quoted(text)});
    const auto fields = SplitFields(text);
    if (fields.size() != 2)
        throw CUsageError(what + ": expected DATE:BP");
    // The date is parsed before the spread, by the same left-to-right rule, and the range test
    // comes only after both have been read.
    const CSpreadChange change{ParsePlanDate(fields[0], what + " date"), ParseBasisPoints(fields[1], what + " spread")};
    if (!IsSpreadAllowed(change.spreadBp))
        throw CUsageError(what + ": " + PRICING_SPREAD_OUT_OF_RANGE);
    return change;
}

std::pair<CPublishedRate, CPublishedRate> ParsePlanFundValue(std::string_view text)
{
    const std::string what = Joined({"--fund-table ", Quoted(text)});
    const auto fields = SplitFields(text);
    if (fields.size() != 3)
        throw CUsageError(what + ": expected DATE:RATE:RATE");
    // The date is read once and shared by both rates, so one option yields the two table entries
    // of that day.
    const CLocalDate date = ParsePlanDate(fields[0], what + " date");
    return {{date, ParseTableRate(fields[1], what + " rate up to 5 years")},
            {date, ParseTableRate(fields[2], what + " rate above 5 years")}};
}
