// Command-line front of the planner: options with CLI11, values read without the locale.
#include "PlanCommand.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "PlanReport.h"
#include "PlanRequest.h"
#include "PlanResult.h"
#include "PlanScenario.h"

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

方案 files (.tessvale, the files the window opens and saves):
  Without --scenario, --loan, --months, --rate, --method and --first are required.
  --scenario FILE
      Starts from the plan in FILE: its loan, term, base rate, method, first payment date
      and bookings. --loan, --months, --rate, --method and --first are then optional and,
      when given, replace the file's values; the file's bookings stay as saved, and
      --prepay and --rate-change book after them. A file that cannot be read or is not a
      方案 (the reader names the first fault) is bad input. A 组合贷款 方案 is refused.
  --save-scenario FILE
      Saves the plan that the command line describes (the bookings as the calculation
      leaves them, as the window saves them) to FILE, replacing it only once the new
      file is written whole, then prints as usual. A failed save is bad input.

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

/// The options of the form's fields, which a 方案 file may give instead.
struct CFormOptions {
    CLI::Option* loan = nullptr;
    CLI::Option* months = nullptr;
    CLI::Option* rate = nullptr;
    CLI::Option* method = nullptr;
    CLI::Option* first = nullptr;
};

/// Without a 方案 file every field of the form must be given, each named as CLI11 names it.
void RequireFormOptions(const CFormOptions& form)
{
    for (const CLI::Option* option : {form.loan, form.months, form.rate, form.method, form.first}) {
        if (option->count() == 0)
            throw CUsageError(option->get_name() + " is required");
    }
}

/// The file's form fields and bookings, as options on the command line would give them.
void StartFromScenario(CPlanRequest& request, const CScenario& file)
{
    const CPartFields& fields = file.commercial.fields;
    request.loanAmount = fields.loanAmount;
    request.termMonths = fields.termMonths;
    request.annualRate = fields.annualRate;
    request.method =
        file.method == METHOD_EQUAL_PRINCIPAL ? EPlanMethod::EqualPrincipal : EPlanMethod::EqualInstallment;
    request.firstPayDate = file.firstPayDate;
    request.fileBookings = std::make_shared<const CPlanTable>(file.commercial.bookings);
}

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
    // Required unless a 方案 file gives them (checked after parsing, see RequireFormOptions).
    CFormOptions form;
    form.loan = app.add_option("--loan", loan, "Loan amount, above 0")->type_name("X");
    form.months = app.add_option("--months", months, "Number of monthly payments, 1 to 360")->type_name("N");
    form.rate = app.add_option("--rate", rate, "Base annual rate in percent, not negative")->type_name("R");
    form.method = app.add_option("--method", method, "Repayment method (等额本金 or 等额本息)")
                      ->type_name("principal|installment");
    form.first = app.add_option("--first", first, "Date of the first payment")->type_name("YYYY-MM-DD");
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
    std::string scenarioPath, saveScenarioPath;
    CLI::Option* const scenarioOption =
        app.add_option("--scenario", scenarioPath, "Start from the 方案 file FILE (see below)")->type_name("FILE");
    CLI::Option* const saveScenarioOption =
        app.add_option("--save-scenario", saveScenarioPath, "Save the plan as a 方案 file FILE, then print it")
            ->type_name("FILE");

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

        std::unique_ptr<CScenario> file;
        if (scenarioOption->count() > 0)
            file = LoadPlanScenario(scenarioPath);
        else
            RequireFormOptions(form);

        CPlanRequest request;
        if (file)
            StartFromScenario(request, *file);
        if (form.loan->count() > 0)
            request.loanAmount = ParsePlanLoan(loan);
        if (form.months->count() > 0)
            request.termMonths = ParsePlanTerm(months);
        if (form.rate->count() > 0)
            request.annualRate = ParsePlanRate(rate);
        if (form.method->count() > 0)
            request.method = ParsePlanMethod(method);
        if (form.first->count() > 0)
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
        if (saveScenarioOption->count() > 0)
            SavePlanScenario(saveScenarioPath, ScenarioOfPlan(request, *plan, file.get()));
    } catch (const CUsageError& e) {
        err << kProgram << ": " << OneLine(e.what()) << "\n";
        return PLAN_EXIT_USAGE;
    }
    out << text;
    out.flush();
    return 0;
}
