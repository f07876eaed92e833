// What tessvale-plan is asked to compute: the loan terms and the bookings in command-line order.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RatePricing.h"
#include "Time.h"

/// Bad input on the command line: the message is the one line that the planner prints.
class CUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class EPlanMethod { EqualPrincipal, EqualInstallment };
enum class EPlanFormat { Table, Csv, Json };

/// One --prepay or --rate-change, with its values read but not yet applied to a table.
struct CPlanBooking {
    enum class EKind { Prepayment, RateChange };
    EKind kind = EKind::Prepayment;
    CLocalDate date;
    double amount = 0.0;            ///< prepayment amount, or the new annual rate in percent
    std::int32_t mode = -1;         ///< handling code of a prepayment: -1, 0 or 1
    std::int32_t reduceMonths = 0;  ///< months given with a prepayment (0 when none)
    std::int32_t autoAdjust = 0;    ///< 1 when the prepayment asks for its months to be worked out
};

struct CPlanRequest {
    double loanAmount = 0.0;
    std::int32_t termMonths = 0;
    double annualRate = 0.0;
    EPlanMethod method = EPlanMethod::EqualPrincipal;
    CLocalDate firstPayDate;
    std::vector<CPlanBooking> bookings;  ///< in the order given
    EPlanFormat format = EPlanFormat::Table;

    // Priced rates: kind None unless --lpr-spread or --fund-repricing was given. The base rate is
    // priced too where no --rate was given (pricing.priceBaseRate).
    CPricingRule pricing;
    CRateTables rateTables = BuiltInRateTables();  ///< with the values of --lpr and --fund-table
};

/// A finite decimal number, the whole text, read without the locale ("1e5", "-2.5", ".5").
/// Throws CUsageError naming `what` for anything else, "nan", "inf" and values out of range.
double ParsePlanNumber(std::string_view text, std::string_view what);
/// A decimal integer of 32 bits, the whole text, an optional minus sign in front.
std::int32_t ParsePlanInteger(std::string_view text, std::string_view what);
/// A date written YYYY-MM-DD with exactly those digits, year 0001 to 9999, a day that the month has.
CLocalDate ParsePlanDate(std::string_view text, std::string_view what);
/// DATE:AMOUNT:MODE[:MONTHS][:auto], MODE one of shorten (0), reduce (1), none (-1); an amount
/// below 0 is refused (MONTHS may be negative: they lengthen the term).
CPlanBooking ParsePrepayBooking(std::string_view text);
/// DATE:RATE, a rate below 0 refused.
CPlanBooking ParseRateChangeBooking(std::string_view text);
/// principal or installment in any letter case, or 等额本金 / 等额本息.
EPlanMethod ParsePlanMethod(std::string_view text);
/// table, csv or json in any letter case.
EPlanFormat ParsePlanFormat(std::string_view text);
/// The loan amount: a number above 0.
double ParsePlanLoan(std::string_view text);
/// The base rate in percent: a number not below 0.
double ParsePlanRate(std::string_view text);
/// A term of 1 to MAX_PAYMENTS months.
std::int32_t ParsePlanTerm(std::string_view text);

/// --lpr-spread: a whole number of basis points, may be negative.
std::int32_t ParsePlanSpread(std::string_view text);
/// --repricing MM-DD: a month and a day that month has (02-29 too).
void ParsePlanRepricingDay(std::string_view text, int& month, int& day);
/// --repricing-months: 12, 6 or 3.
int ParsePlanRepricingMonths(std::string_view text);
/// --lpr DATE:RATE, the rate in percent with at most two decimals.
CPublishedRate ParsePlanLprValue(std::string_view text);
/// --spread-change DATE:BP, BP a whole number of basis points.
CSpreadChange ParsePlanSpreadChange(std::string_view text);
/// --fund-table DATE:RATE:RATE, the 公积金 rates up to 5 years and above, in percent with at most
/// two decimals.
std::pair<CPublishedRate, CPublishedRate> ParsePlanFundValue(std::string_view text);
