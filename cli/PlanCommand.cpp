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
      MONTHS: months to take off the term (shorten only; negative lengthens it, up to
      360); without it, or with auto, the months are worked out by the calculation.
      Given months never end the plan before its month nor while something is still
      owed: one more payment then repays the rest, and the months actually taken off
      are listed.
      A prepayment that reaches what is still owed is cut to it and ends the plan.
  --rate-change DATE:RATE
      The new annual rate in percent for every payment from DATE to the end of the term.
  A date belongs to the first payment after it (a date on a payment day to the next one).
  Dates before the first payment date book nothing; nor does a booking reach payments
  beyond the term.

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
         {"total_interest", "total_paid", "payments"}, "other_handling":
         {"total_interest", "total_paid", "payments", "payment_last"}}}.
         Numbers are exact: the shortest digits that read back to the same double, with
         ".0" after whole numbers.
         "mode" is "shorten" or "reduce"; "reduce_months" shows the months as the
         calculation leaves them. "summary" compares the plan with the same plan
         without its prepayments, with the other method on the same bookings, and
         with each prepayment handled the other way (shorten as reduce, reduce as
         shorten with the months worked out).

Every payment of the plan is listed, also the months added by negative MONTHS; the
prepayments and rates cover every month of the asked term and of the plan. A payment day
that a month lacks falls on its last day (31 January, 29 February, 31 March, 30 April).
A plan whose amounts overflow (a loan such as 1e308) is refused: 数额过大，无法计算.

Exit status: 0 done, 2 bad input or a plan too large (one line on standard error,
nothing on standard output).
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
    app.add_option("--rate", rate, "Base annual rate in percent, not negative")->required()->type_name("R");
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
        request.annualRate = ParsePlanRate(rate);
        request.method = ParsePlanMethod(method);
        request.firstPayDate = ParsePlanDate(first, "--first");
        request.format = ParsePlanFormat(format);
        for (const CRawBooking& raw : rawBookings) {
            request.bookings.push_back(raw.kind == CPlanBooking::EKind::Prepayment
                                           ? ParsePrepayBooking(raw.text)
                                           : ParseRateChangeBooking(raw.text));
        }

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
