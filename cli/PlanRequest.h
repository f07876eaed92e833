// What tessvale-plan is asked to compute: the loan terms and the bookings in command-line order.
#pragma once

#include <cstdint>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RatePricing.h"
#include "Scenario.h"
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

/// The 公积金 part of a 组合贷款 (--fund-loan and the options after it): its own loan, term, base
/// rate and bookings; the method and the first payment date are the whole plan's.
struct CPlanFundPart {
    double loanAmount = 0.0;
    std::int32_t termMonths = 0;
    double annualRate = 0.0;
    std::vector<CPlanBooking> bookings;  ///< in the order given
    /// The part as a 方案 file holds it (its fields, bookings and rule), which the options above
    /// replace and add to; none when null.
    std::shared_ptr<const CScenarioPart> filePart;
    bool annualRateGiven = false;  ///< --fund-rate was given: a rule of the file prices no base rate
    /// Kind Fund with --fund-repricing (the base rate priced too where neither --fund-rate nor a
    /// 方案 gives it); kind None otherwise. Priced on the request's rate tables.
    CPricingRule pricing;
};

struct CPlanRequest {
    double loanAmount = 0.0;
    std::int32_t termMonths = 0;
    double annualRate = 0.0;
    EPlanMethod method = EPlanMethod::EqualPrincipal;
    CLocalDate firstPayDate;
    std::vector<CPlanBooking> bookings;  ///< in the order given
    /// The commercial part as a 方案 file (--scenario) holds it, which the options above replace and
    /// add to; none when null.
    std::shared_ptr<const CScenarioPart> filePart;
    bool annualRateGiven = false;  ///< --rate was given: a rule of the file prices no base rate
    EPlanFormat format = EPlanFormat::Table;
    CInterestSetting interest;  ///< 计息方式 and 放款日 of the whole plan
    /// The 公积金 part; without it the plan is the single loan above (the commercial part).
    std::optional<CPlanFundPart> fund;

    // Priced rates of the commercial part (the single loan): kind Lpr with --lpr-spread, kind Fund
    // with --fund-repricing when there is no 公积金 part, else None. The base rate is priced too
    // where neither --rate nor a 方案 gives it (pricing.priceBaseRate).
    CPricingRule pricing;
    CRateTables rateTables = BuiltInRateTables();  ///< with the values of --lpr and --fund-table
};

/// A finite decimal number, the whole text, read without the locale ("1e5", "-2.5", ".5").
/// Throws CUsageError naming `what` for anything else, "nan", "inf" and values out of range.
double ParsePlanNumber(std::string_view text, std::string_view what);
/// A decimal integer of 32 bits, the whole text, an optional minus sign in front.
std::int32_t ParsePlanInteger(std::string_view text, std::string_view what);
/// A date written YYYY-MM-DD with exactly those digits, year 0001 to 9999, a day that the month has
/// (ParseDateText). A date named "--first" is read as ParsePlanFirstPayDate reads it.
CLocalDate ParsePlanDate(std::string_view text, std::string_view what);
/// --first: a date as ParsePlanDate reads it that the first payment date check lets through
/// (CheckFirstPayDate, 1900-01-01 to 2199-12-31); else CUsageError "--first 'TEXT': " and its message.
CLocalDate ParsePlanFirstPayDate(std::string_view text);
/// DATE:AMOUNT:MODE[:MONTHS][:auto], MODE one of shorten (0), reduce (1), none (-1); an amount
/// below 0 is refused (MONTHS may be negative: they lengthen the term).
CPlanBooking ParsePrepayBooking(std::string_view text);
/// DATE:RATE, a rate below 0 refused.
CPlanBooking ParseRateChangeBooking(std::string_view text);
/// principal or installment in any letter case, or 等额本金 / 等额本息.
EPlanMethod ParsePlanMethod(std::string_view text);
/// table, csv or json in any letter case.
EPlanFormat ParsePlanFormat(std::string_view text);
/// The loan amount, a number, then checked by the form's loan check (CheckLoan): a value it refuses
/// throws CUsageError "--loan 'TEXT': " and the form's message (LoanRefusalText).
double ParsePlanLoan(std::string_view text);
/// The base rate in percent, a number, checked the same way (not below 0).
double ParsePlanRate(std::string_view text);
/// A term in months, an integer, checked the same way (1 to MAX_PAYMENTS).
std::int32_t ParsePlanTerm(std::string_view text);

/// The readings above for the option named `option` (a 公积金 part's --fund-loan, --fund-months,
/// --fund-rate, --fund-prepay, --fund-rate-change): the same rules, the message naming that option.
double ParsePlanLoan(std::string_view text, std::string_view option);
double ParsePlanRate(std::string_view text, std::string_view option);
std::int32_t ParsePlanTerm(std::string_view text, std::string_view option);
CPlanBooking ParsePrepayBooking(std::string_view text, std::string_view option);
CPlanBooking ParseRateChangeBooking(std::string_view text, std::string_view option);
/// --lpr-spread: a whole number of basis points, may be negative, within ±MAX_SPREAD_BP
/// (PRICING_SPREAD_OUT_OF_RANGE otherwise).
std::int32_t ParsePlanSpread(std::string_view text);
/// --repricing MM-DD: a month and a day that month has (02-29 too).
void ParsePlanRepricingDay(std::string_view text, int& month, int& day);
/// --repricing-months: 12, 6 or 3.
int ParsePlanRepricingMonths(std::string_view text);
/// --lpr DATE:RATE, the rate in percent with at most two decimals.
CPublishedRate ParsePlanLprValue(std::string_view text);
/// --spread-change DATE:BP, BP a whole number of basis points within ±MAX_SPREAD_BP.
CSpreadChange ParsePlanSpreadChange(std::string_view text);
/// --fund-table DATE:RATE:RATE, the 公积金 rates up to 5 years and above, in percent with at most
/// two decimals.
std::pair<CPublishedRate, CPublishedRate> ParsePlanFundValue(std::string_view text);
