// Command-line front of the planner: options with CLI11, values read without the locale.
#include "PlanCommand.h"

#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "PlanReport.h"
#include "PlanRequest.h"
#include "PlanResult.h"

namespace {

constexpr const char* kProgram = "tessvale-plan";

constexpr const char* kDescription =
    "Works out the monthly repayments of a home loan: books the given prepayments and rate\n"
    "changes in the order given, computes the plan once and prints what the repayment list\n"
    "shows.";

constexpr const char* kFooter = R"(Values:
  Numbers are decimal with a full stop (1e5 and .5 are fine); nan, inf and values out of
  range are refused. Dates are YYYY-MM-DD exactly (zero-padded, year 0001 to 9999) and
  must exist in the calendar. The loan must be above 0, the term 1 to 360 months; rates
  and prepayment amounts must not be negative. --method and --format take any letter
  case; --method also takes 等额本金 (principal) and 等额本息 (installment).

Bookings (applied in the order given, the later one winning at the same payment):
  --prepay DATE:AMOUNT:MODE[:MONTHS][:auto]
      MODE: shorten (keep the payment, shorten the term), reduce (lower the payment) or
      none (the amount is repaid, nothing else changes; not listed as a prepayment).
      MONTHS: months to take off the term (shorten only); without it, or with auto,
      the months are worked out by the calculation.
      A prepayment that reaches what is still owed is cut to it and ends the plan.
  --rate-change DATE:RATE
      The new annual rate in percent for every payment from DATE to the end of the term.
  A date belongs to the first payment after it (a date on a payment day to the next one).
  Dates before the first payment date book nothing; nor does a booking reach payments
  beyond the term.

Priced rates (booked before any --rate-change, in date order):
  --lpr-spread BP [--repricing MM-DD] [--repricing-months 12|6|3]
      The rate is the 5-year LPR in force before each repricing day + BP basis points (a
      whole number, may be negative). Repricing days are MM-DD (default 01-01) and every
      12, 6 or 3 months (default 12) from it, the day cut to a shorter month's end; those
      after the loan's start (one month before --first) count, each from the first
      payment after it. Without --rate the base rate is priced too: from the last
      repricing day before the first payment, else from the loan's start.
  --lpr DATE:RATE
      Adds an LPR value (percent, at most two decimals) published on DATE; it replaces a
      built-in value of the same date.
  --spread-change DATE:BP
      From DATE the rate is the LPR fixed at the last repricing day + the new spread BP;
      later repricing days use it.
  --fund-repricing [--fund-table DATE:RATE:RATE]...
      The rate follows the first-home 公积金 rate table of the term (up to 60 months, or
      above), taking the new rate each 1 January; --fund-table adds the rates up to 5
      years and above, published on DATE.
  A priced rate below 0, or a base rate asked for a day before the table's first value,
  is refused.

Formats:
  table  the repayment list with its titles and a first column of payment dates, then
         the key figures: last payment date, payments, totals, first and last payment,
         what the prepayments save and the other method's totals.
  csv    the same rows, UTF-8 with a byte-order mark, CRLF line ends, two decimals.
  json   {"resulting_term", "last_pay_date", "schedule": [{"month", "principal",
         "interest", "payment", "paid_principal", "paid_interest", "paid_total",
         "remaining", "remark", "date"}], "prepayments": [{"month", "amount", "mode",
         "reduce_months"}], "rates": [one per month of the term], "summary":
         {"payment_first", "payment_last", "total_interest", "total_paid", "payments",
         "last_pay_date", "interest_saved", "months_saved", "other_method":
         {"total_interest", "total_paid", "payments"}}}.
         Numbers are exact: the shortest digits that read back to the same double, with
         ".0" after whole numbers; NaN and infinities (from overflowing amounts) are null.
         "mode" is "shorten" or "reduce"; "reduce_months" shows the months as the
         calculation leaves them. "summary" compares the plan with the same plan
         without its prepayments and with the other method on the same bookings.
         With priced rates, "table" ends with the pricing and its repricing days, and
         JSON adds "pricing": {"spread_bp", "repricing": "MM-DD", "repricing_months",
         "changes": [{"date", "rate"}]}, the changes booked in booking order.

Exit status: 0 done, 2 bad input (one line on standard error, nothing on standard output).
)";

std::string OneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

struct CRawBooking {
    CPlanBooking::EKind kind;
    std::string text;
};

}  // namespace

int RunPlanCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    CLI::App app{kDescription, kProgram};
    app.footer(kFooter);
    app.get_formatter()->column_width(44);
    app.set_version_flag("--version", std::string(kProgram) + " " + TESSVALE_VERSION,
                         "Print the version and exit");

    std::string loan, months, rate, method, first, format = "table";
    std::vector<CRawBooking> rawBookings;
    app.add_option("--loan", loan, "Loan amount, above 0")->required()->type_name("X");
    app.add_option("--months", months, "Number of monthly payments, 1 to 360")
        ->required()
        ->type_name("N");
    CLI::Option* const rateOption =
        app.add_option("--rate", rate, "Base annual rate in percent, not negative (without it, priced)")
            ->type_name("R");
    app.add_option("--method", method, "Repayment method (等额本金 or 等额本息)")
        ->required()
        ->type_name("principal|installment");
    app.add_option("--first", first, "Date of the first payment")->required()->type_name("YYYY-MM-DD");
    app.add_option_function<std::string>(
           "--prepay",
           [&rawBookings](const std::string& text) {
               rawBookings.push_back({CPlanBooking::EKind::Prepayment, text});
           },
           "Prepayment (repeatable)")
        ->trigger_on_parse()
        ->type_name("DATE:AMOUNT:MODE[:MONTHS][:auto]");
    app.add_option_function<std::string>(
           "--rate-change",
           [&rawBookings](const std::string& text) {
               rawBookings.push_back({CPlanBooking::EKind::RateChange, text});
           },
           "Rate change (repeatable)")
        ->trigger_on_parse()
        ->type_name("DATE:RATE");
    app.add_option("--format", format, "Output format (default table)")->type_name("table|csv|json");

    // Priced rates.
    std::string lprSpread, repricing, repricingMonths;
    std::vector<std::string> lprValues, spreadChanges, fundValues;
    bool fundRepricing = false;
    const auto collect = [](std::vector<std::string>& into) {
        return [&into](const std::string& text) { into.push_back(text); };
    };
    CLI::Option* const spreadOption =
        app.add_option("--lpr-spread", lprSpread, "Price the rate as the 5-year LPR + this spread")
            ->type_name("BP");
    CLI::Option* const repricingOption =
        app.add_option("--repricing", repricing, "Repricing day (default 01-01)")
        ->type_name("MM-DD")
        ->needs(spreadOption);
    CLI::Option* const cycleOption =
        app.add_option("--repricing-months", repricingMonths, "Repricing cycle (default 12)")
        ->type_name("12|6|3")
        ->needs(spreadOption);
    app.add_option_function<std::string>("--lpr", collect(lprValues), "Add an LPR value (repeatable)")
        ->trigger_on_parse()
        ->type_name("DATE:RATE")
        ->needs(spreadOption);
    app.add_option_function<std::string>("--spread-change", collect(spreadChanges),
                                         "New spread from DATE (repeatable)")
        ->trigger_on_parse()
        ->type_name("DATE:BP")
        ->needs(spreadOption);
    CLI::Option* const fundOption =
        app.add_flag("--fund-repricing", fundRepricing, "Price the rate on the 公积金 rate table")
            ->excludes(spreadOption);
    app.add_option_function<std::string>("--fund-table", collect(fundValues),
                                         "Add 公积金 rates, up to 5 years and above (repeatable)")
        ->trigger_on_parse()
        ->type_name("DATE:RATE:RATE")
        ->needs(fundOption);

    std::string text;
    try {
        try {
            app.parse(argc, argv);
        } catch (const CLI::CallForHelp&) {
            out << app.help();
            return 0;
        } catch (const CLI::CallForVersion& e) {
            out << e.what() << "\n";
            return 0;
        } catch (const CLI::ParseError& e) {
            throw CUsageError(e.what());
        }

        CPlanRequest request;
        request.loanAmount = ParsePlanLoan(loan);
        request.termMonths = ParsePlanTerm(months);
        if (rateOption->count() > 0)
            request.annualRate = ParsePlanRate(rate);
        else if (spreadOption->count() == 0 && !fundRepricing)
            throw CUsageError("--rate is required");
        request.method = ParsePlanMethod(method);
        request.firstPayDate = ParsePlanDate(first, "--first");
        request.format = ParsePlanFormat(format);
        for (const CRawBooking& raw : rawBookings) {
            request.bookings.push_back(raw.kind == CPlanBooking::EKind::Prepayment
                                           ? ParsePrepayBooking(raw.text)
                                           : ParseRateChangeBooking(raw.text));
        }
        if (spreadOption->count() > 0) {
            CPricingRule& rule = request.pricing;
            rule.kind = EPricingKind::Lpr;
            rule.spreadBp = ParsePlanSpread(lprSpread);
            if (repricingOption->count() > 0)
                ParsePlanRepricingDay(repricing, rule.repricingMonth, rule.repricingDay);
            if (cycleOption->count() > 0)
                rule.repricingCycleMonths = ParsePlanRepricingMonths(repricingMonths);
            for (const std::string& text : spreadChanges)
                rule.spreadChanges.push_back(ParsePlanSpreadChange(text));
            for (const std::string& text : lprValues)
                AddPublishedRate(request.rateTables.lpr, ParsePlanLprValue(text));
        } else if (fundRepricing) {
            request.pricing.kind = EPricingKind::Fund;
            for (const std::string& text : fundValues) {
                const auto [upTo5Years, above5Years] = ParsePlanFundValue(text);
                AddPublishedRate(request.rateTables.fundUpTo5Years, upTo5Years);
                AddPublishedRate(request.rateTables.fundAbove5Years, above5Years);
            }
        }
        request.pricing.priceBaseRate = request.pricing.kind != EPricingKind::None && rateOption->count() == 0;

        const auto plan = ComputePlan(request);
        switch (request.format) {
        case EPlanFormat::Table:
            text = FormatPlanTable(*plan);
            break;
        case EPlanFormat::Csv:
            text = FormatPlanCsv(*plan);
            break;
        case EPlanFormat::Json:
            text = FormatPlanJson(*plan);
            break;
        }
    } catch (const CUsageError& e) {
        err << kProgram << ": " << OneLine(e.what()) << "\n";
        return PLAN_EXIT_USAGE;
    }
    out << text;
    out.flush();
    return 0;
}
