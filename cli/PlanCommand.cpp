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

// The program's name: CLI11 shows it in the usage line, the version flag prints it before the
// version, and every usage error starts with it.
constexpr const char* kProgram = "tessvale-plan";

// The summary CLI11 prints above the option list in the help text.
constexpr const char* kDescription =
    "Works out the monthly repayments of a home loan: books the given prepayments and rate\n"
    "changes in the order given, computes the plan once and prints what the repayment list\n"
    "shows.";

// The help's closing text, printed after the option list. It is a raw string literal, so its line
// breaks and indentation reach the help exactly as written.
constexpr const char* kFooter = R"(Values:
  Numbers are decimal with a full stop (1e5 and .5 are fine); nan, inf and values out of
  range are refused. Dates are YYYY-MM-DD exactly (zero-padded, year 0001 to 9999) and
  must exist in the calendar. The loan must be above 0, the term 1 to 360 months; rates
  and prepayment amounts must not be negative; a refused loan, term or base rate gets
  the form's message ("--loan '0': 贷款额必须大于0"). --method and --format take any letter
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
      The 公积金 part's rate (see 组合贷款) follows the first-home 公积金 rate table of its
      term (up to 60 months, or above), taking the new rate each 1 January; without
      --fund-rate its base rate is priced too. --lpr-spread then prices the commercial
      part. Without a 公积金 part the single loan is priced on that table (not together
      with --lpr-spread). --fund-table adds the rates up to 5 years and above, published
      on DATE.
  A priced rate below 0, or a base rate asked for a day before the table's first value,
  is refused.

Formats:
  table  the repayment list with its titles and a first column of payment dates, then
         the key figures: 最后还款日期, 实际还款期数 and the totals 累计还款本金, 累计还款利息,
         累计还款总额 (two decimals) as ever, then the 汇总 page's figures in its words
         ("1,234.56 元"): first and last payment, what the prepayments save, the other
         method's totals and, with prepayments, the other handling's
         (另一种处理方式总利息, 还款期数, 末月还款).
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
         With priced rates, "table" ends with the pricing and its repricing days, and
         JSON adds "pricing": {"spread_bp", "repricing": "MM-DD", "repricing_months",
         "changes": [{"date", "rate"}]}, the changes booked in booking order (a priced
         公积金 part has its own under "fund").

组合贷款 (a commercial part and a 公积金 part):
  --fund-loan X --fund-months N --fund-rate R add the 公积金 part (--fund-rate may be left
  out with --fund-repricing, which prices it); --fund-prepay and
  --fund-rate-change book into it with the syntax of --prepay and --rate-change. The
  method and the first payment date are shared. Each part is computed alone as a single
  loan; the combined plan is their sum month by month (commercial + 公积金), a part that
  has ended counting as 0, with one row for each payment of the longer part.
  table  "商业贷款" and that part's table, "公积金贷款" and that part's, then "组合还款":
         还款日期, 月份, 商贷月供, 公积金月供, 合计月供, 合计本金, 合计利息, 剩余本金合计
         and the combined figures.
  csv    one document of three sections (商业贷款, 公积金贷款, 组合还款), each a heading
         line, its titles and its rows, an empty line between two sections.
  json   the keys above stay the commercial part's; "fund" holds the same keys for the
         公积金 part, and "combined": {"schedule": [{"month", "date",
         "commercial_payment", "fund_payment", "payment", "principal", "interest",
         "remaining"}], "summary": {"payment_first", "payment_last", "total_interest",
         "total_paid", "payments", "last_pay_date"}}. "remaining" is the sum of both
         parts' remaining; the totals are the two parts' totals added; "payments" is the
         number of rows; the last payment date is the later part's.
  A refused value of the 公积金 part is named by its --fund- option.

方案 files (.tessvale, the files the window opens and saves):
  Without --scenario, --loan, --months, --rate, --method and --first are required.
  --scenario FILE
      Starts from the plan in FILE: its loan, term, base rate, method, first payment date
      and bookings. --loan, --months, --rate, --method and --first are then optional and,
      when given, replace the file's values; the file's bookings stay as saved, and
      --prepay and --rate-change book after them. A file that cannot be read or is not a
      方案 (the reader names the first fault) is bad input. A 组合贷款 方案 gives the
      公积金 part too: --fund-loan, --fund-months and --fund-rate replace its values,
      --fund-prepay and --fund-rate-change book after its bookings.
  --save-scenario FILE
      Saves the plan that the command line describes (the bookings as the calculation
      leaves them, as the window saves them; both parts of a 组合贷款; a priced base rate
      as computed; a pricing rule given here as the part's rule, else the file's) to FILE,
      replacing it only once the new file is written whole, then prints as usual. A failed
      save is bad input.

Every payment of the plan is listed, also the months added by negative MONTHS; the
prepayments and rates cover every month of the asked term and of the plan. A payment day
that a month lacks falls on its last day (31 January, 29 February, 31 March, 30 April).
A plan whose amounts overflow (a loan such as 1e308) is refused: 数额过大，无法计算.

Exit status: 0 done, 2 bad input or a plan too large (one line on standard error,
nothing on standard output).
)";

// Turns a message into a single line, as the exit-status rule in the footer promises. CR and LF
// become spaces, then trailing spaces are dropped. For example, "bad\nvalue\n" becomes "bad value
// " and then "bad value". Spaces inside the text and at its start are kept.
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

// A booking held as typed, with its kind. Prepayments and rate changes go into one vector, so
// their order on the command line is kept. They are parsed only after the 方案 file has been read.
struct CRawBooking {
    CPlanBooking::EKind kind;
    std::string text;
};

/// The 公积金 part's options as given, read after the commercial part's.
struct CRawFundPart {
    // The values stay as strings, not CLI11-converted numbers. The Parse functions then read them
    // and name the --fund- option in any refusal.
    std::string loan, months, rate;
    std::vector<CRawBooking> bookings;
    // These point at the options CLI11 owns. Their count() tells whether a value was given at all,
    // which an empty string could not show. They are valid only while the App lives.
    const CLI::Option* loanOption = nullptr;
    const CLI::Option* monthsOption = nullptr;
    const CLI::Option* rateOption = nullptr;
};

// The heading under which the help lists the five --fund- options.
constexpr const char* kFundGroup = "组合贷款 (a 公积金 part beside the commercial loan above)";

/// --fund-loan, --fund-months, --fund-rate, --fund-prepay and --fund-rate-change: the 公积金 part
/// of a 组合贷款, with the syntax of the commercial part's options.
void AddFundOptions(CLI::App& app, CRawFundPart& fund)
{
    // The returned option pointers are kept so that HasFundPart and ReadFundPart can ask whether
    // each value was given.
    fund.loanOption = app.add_option("--fund-loan", fund.loan, "公积金 loan amount, above 0")
                          ->type_name("X")
                          ->group(kFundGroup);
    fund.monthsOption = app.add_option("--fund-months", fund.months, "公积金 monthly payments, 1 to 360")
                            ->type_name("N")
                            ->group(kFundGroup);
    fund.rateOption = app.add_option("--fund-rate", fund.rate, "公积金 base annual rate in percent")
                          ->type_name("R")
                          ->group(kFundGroup);
    // trigger_on_parse runs the callback once for each occurrence while parsing. Both
    // --fund-prepay and --fund-rate-change append to the same vector, so an interleaved order such
    // as prepay, rate change, prepay is kept.
    app.add_option_function<std::string>(
           "--fund-prepay",
           [&fund](const std::string& text) {
               fund.bookings.push_back({CPlanBooking::EKind::Prepayment, text});
           },
           "公积金 prepayment (repeatable)")
        ->trigger_on_parse()
        ->type_name("DATE:AMOUNT:MODE[:MONTHS][:auto]")
        ->group(kFundGroup);
    app.add_option_function<std::string>(
           "--fund-rate-change",
           [&fund](const std::string& text) {
               fund.bookings.push_back({CPlanBooking::EKind::RateChange, text});
           },
           "公积金 rate change (repeatable)")
        ->trigger_on_parse()
        ->type_name("DATE:RATE")
        ->group(kFundGroup);
}

/// True when any option of the 公积金 part was given.
bool HasFundPart(const CRawFundPart& raw)
{
    // A single booking with no --fund-loan already counts as a 公积金 part. Without a 方案 file,
    // ReadFundPart then refuses it for the missing --fund-loan.
    return raw.loanOption->count() > 0 || raw.monthsOption->count() > 0 || raw.rateOption->count() > 0 ||
           !raw.bookings.empty();
}

/// The 公积金 part: the part of a 组合贷款 方案 (`file`, when given) with the --fund- options over
/// it, as the commercial part is read over its file: its values replaced, its bookings after the
/// file's. Without a file each value must be given, the base rate unless it is priced
/// (`fundRepricing`). The values are read in the form's order; a refused value's message names
/// the --fund- option.
CPlanFundPart ReadFundPart(const CRawFundPart& raw, const CScenarioPart* file, bool fundRepricing)
{
    // The fields start from the file's part when there is one. Otherwise they are left unset, and
    // the checks below stop before any of them is used.
    CPlanFundPart fund;
    if (file != nullptr) {
        fund.loanAmount = file->fields.loanAmount;
        fund.termMonths = file->fields.termMonths;
        fund.annualRate = file->fields.annualRate;
        // The whole file part is copied into a shared, constant object, so the file's bookings and
        // pricing stay with the request after the file is gone.
        fund.filePart = std::make_shared<const CScenarioPart>(*file);
    } else if (raw.loanOption->count() == 0) {
        // The missing values are checked in the form's order: loan, then months, then rate. Only
        // the first missing one is reported. A missing rate is allowed when --fund-repricing
        // prices it.
        throw CUsageError("the 公积金 part needs --fund-loan");
    } else if (raw.monthsOption->count() == 0) {
        throw CUsageError("the 公积金 part needs --fund-months");
    } else if (raw.rateOption->count() == 0 && !fundRepricing) {
        throw CUsageError("the 公积金 part needs --fund-rate (or --fund-repricing)");
    }
    // Values given on the command line override the file's, each parsed under its own option's
    // name so that a refusal names it.
    if (raw.loanOption->count() > 0)
        fund.loanAmount = ParsePlanLoan(raw.loan, "--fund-loan");
    if (raw.monthsOption->count() > 0)
        fund.termMonths = ParsePlanTerm(raw.months, "--fund-months");
    if (raw.rateOption->count() > 0) {
        fund.annualRate = ParsePlanRate(raw.rate, "--fund-rate");
        // Marks the rate as typed, as the commercial part's annualRateGiven does.
        fund.annualRateGiven = true;
    }
    // These bookings follow the file part's own bookings, in command-line order. The option name
    // passed in is the one a refusal message names.
    for (const CRawBooking& booking : raw.bookings) {
        fund.bookings.push_back(booking.kind == CPlanBooking::EKind::Prepayment
                                    ? ParsePrepayBooking(booking.text, "--fund-prepay")
                                    : ParseRateChangeBooking(booking.text, "--fund-rate-change"));
    }
    if (fundRepricing) {
        // With --fund-repricing the part is always priced on the 公积金 table. Only priceBaseRate
        // depends on whether a base rate came from somewhere else.
        fund.pricing.kind = EPricingKind::Fund;
        // A base rate neither typed nor from a 方案 is priced.
        fund.pricing.priceBaseRate = raw.rateOption->count() == 0 && file == nullptr;
    }
    return fund;
}

/// The output of a 组合贷款 in the request's format.
std::string FormatCombined(const CCombinedPlanResult& plan, EPlanFormat format)
{
    // Table leaves the switch and falls through to the return below it. So the table format is
    // also what any value outside the listed ones produces.
    switch (format) {
    case EPlanFormat::Csv:
        return FormatCombinedPlanCsv(plan);
    case EPlanFormat::Json:
        return FormatCombinedPlanJson(plan);
    case EPlanFormat::Table:
        break;
    }
    return FormatCombinedPlanTable(plan);
}

/// The output of a single loan in the request's format.
std::string FormatSingle(const CPlanResult& plan, EPlanFormat format)
{
    // The same dispatch as FormatCombined, but for a single loan's result.
    switch (format) {
    case EPlanFormat::Csv:
        return FormatPlanCsv(plan);
    case EPlanFormat::Json:
        return FormatPlanJson(plan);
    case EPlanFormat::Table:
        break;
    }
    return FormatPlanTable(plan);
}

/// The options of the form's fields, which a 方案 file may give instead.
struct CFormOptions {
    // These pointers to the five form options are gathered so that the checks after parsing can
    // walk them in one loop.
    CLI::Option* loan = nullptr;
    CLI::Option* months = nullptr;
    CLI::Option* rate = nullptr;
    CLI::Option* method = nullptr;
    CLI::Option* first = nullptr;
};

/// Without a 方案 file every field of the form must be given, each named as CLI11 names it; the
/// base rate may be priced instead.
void RequireFormOptions(const CFormOptions& form, bool ratePriced)
{
    // The options are checked in a fixed order: loan, months, rate, method, first. The first one
    // missing throws. The rate is skipped only when `ratePriced` is true. For example, with no
    // --loan and no --rate the message is "--loan is required".
    for (const CLI::Option* option : {form.loan, form.months, form.rate, form.method, form.first}) {
        if (option->count() == 0 && !(option == form.rate && ratePriced))
            throw CUsageError(option->get_name() + " is required");
    }
}

/// The file's form fields and bookings of the commercial part (the single loan), as options on the
/// command line would give them; the 公积金 part of a 组合贷款 方案 is read by ReadFundPart.
void StartFromScenario(CPlanRequest& request, const CScenario& file)
{
    // Only the commercial part is taken from the file here. Bookings and pricing travel in
    // filePart, not in request.bookings, so bookings typed on the command line are booked after
    // the file's.
    const CPartFields& fields = file.commercial.fields;
    request.loanAmount = fields.loanAmount;
    request.termMonths = fields.termMonths;
    request.annualRate = fields.annualRate;
    // Any file method other than METHOD_EQUAL_PRINCIPAL becomes EqualInstallment.
    request.method =
        file.method == METHOD_EQUAL_PRINCIPAL ? EPlanMethod::EqualPrincipal : EPlanMethod::EqualInstallment;
    request.firstPayDate = file.firstPayDate;
    request.interest = file.interest;
    request.filePart = std::make_shared<const CScenarioPart>(file.commercial);
}

/// The plan to save, checked as the reader will check it: nothing is saved that cannot be opened.
const CScenario& SavablePlan(const CScenario& plan)
{
    // The plan passes two checks. First CheckSavable's own refusal, then a round trip: the plan is
    // written to text and read back with the reader that opens files. Either failure becomes a
    // usage error under --save-scenario.
    if (const auto refusal = CheckSavable(plan))
        throw CUsageError("--save-scenario: " + refusal->message);
    CScenario read;
    std::string fault;
    if (!ReadScenario(WriteScenario(plan), read, fault))
        throw CUsageError("--save-scenario: " + fault);
    // The same object is returned, not the copy read back, so the plan that is saved is the
    // caller's.
    return plan;
}

}  // namespace

// Returns 0 after printing the output, or PLAN_EXIT_USAGE after a single line on `err`. All work
// happens before anything is written to `out`.
int RunPlanCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    CLI::App app{kDescription, kProgram};
    app.footer(kFooter);
    // Sets the width CLI11 gives the option-name column in the help listing.
    app.get_formatter()->column_width(44);
    // CLI11 handles --version by throwing CallForVersion, whose what() carries this string. It is
    // caught below.
    app.set_version_flag("--version", std::string(kProgram) + " " + TESSVALE_VERSION,
                         "Print the version and exit");

    // All values are captured as strings, and the Parse functions read them later. The default
    // "table" means ParsePlanFormat always has a value to read.
    std::string loan, months, rate, method, first, format = "table";
    std::vector<CRawBooking> rawBookings;
    // Required unless a 方案 file gives them (checked after parsing, see RequireFormOptions).
    CFormOptions form;
    form.loan = app.add_option("--loan", loan, "Loan amount, above 0")->type_name("X");
    form.months = app.add_option("--months", months, "Number of monthly payments, 1 to 360")->type_name("N");
    form.rate = app.add_option("--rate", rate, "Base annual rate in percent, not negative (without it, priced)")->type_name("R");
    form.method = app.add_option("--method", method, "Repayment method (等额本金 or 等额本息)")
                      ->type_name("principal|installment");
    form.first = app.add_option("--first", first, "Date of the first payment")->type_name("YYYY-MM-DD");
    // --prepay and --rate-change share rawBookings through trigger_on_parse, so a later booking on
    // the command line is applied later and wins at the same payment.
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
    CRawFundPart rawFund;
    AddFundOptions(app, rawFund);

    // Priced rates.
    std::string lprSpread, repricing, repricingMonths;
    std::vector<std::string> lprValues, spreadChanges, fundValues;
    bool fundRepricing = false;
    // Builds a callback that appends each occurrence to the given vector. The vector is captured
    // by reference, and each vector lives until the end of this function.
    const auto collect = [](std::vector<std::string>& into) {
        return [&into](const std::string& text) { into.push_back(text); };
    };
    CLI::Option* const spreadOption =
        app.add_option("--lpr-spread", lprSpread, "Price the rate as the 5-year LPR + this spread")
            ->type_name("BP");
    // needs() makes CLI11 refuse --repricing without --lpr-spread while parsing. That ParseError
    // becomes a usage error below.
    CLI::Option* const repricingOption =
        app.add_option("--repricing", repricing, "Repricing day (default 01-01)")
            ->type_name("MM-DD")
            ->needs(spreadOption);
    CLI::Option* const cycleOption =
        app.add_option("--repricing-months", repricingMonths, "Repricing cycle (default 12)")
            ->type_name("12|6|3")
            ->needs(spreadOption);
    // Checked after a 方案 file is read: its own rule may be the one they price.
    CLI::Option* const lprOption =
        app.add_option_function<std::string>("--lpr", collect(lprValues), "Add an LPR value (repeatable)")
            ->trigger_on_parse()
            ->type_name("DATE:RATE");
    // A spread change is tied to --lpr-spread when parsing. --lpr, by contrast, is checked only
    // after the 方案 file has been read.
    app.add_option_function<std::string>("--spread-change", collect(spreadChanges),
                                         "New spread from DATE (repeatable)")
        ->trigger_on_parse()
        ->type_name("DATE:BP")
        ->needs(spreadOption);
    app.add_flag("--fund-repricing", fundRepricing, "Price the 公积金 part's rate (else the loan's) on the 公积金 rate table");
    CLI::Option* const fundTableOption =
        app.add_option_function<std::string>("--fund-table", collect(fundValues),
                                             "Add 公积金 rates, up to 5 years and above (repeatable)")
            ->trigger_on_parse()
            ->type_name("DATE:RATE:RATE");

    // 按日计息: the bank's schedule from the 放款日.
    bool dailyInterest = false;
    std::string disbursed;
    // The flag's option is kept so that --disbursed can depend on it and the request can test its
    // count.
    CLI::Option* const dailyOption =
        app.add_flag("--daily-interest", dailyInterest, "Count interest by days as banks do (按日计息)");
    // --disbursed without --daily-interest is refused at parse time.
    CLI::Option* const disbursedOption =
        app.add_option("--disbursed", disbursed, "放款日 (default one month before --first)")
            ->type_name("YYYY-MM-DD")
            ->needs(dailyOption);

    std::string scenarioPath, saveScenarioPath;
    CLI::Option* const scenarioOption =
        app.add_option("--scenario", scenarioPath, "Start from the 方案 file FILE (see below)")->type_name("FILE");
    CLI::Option* const saveScenarioOption =
        app.add_option("--save-scenario", saveScenarioPath, "Save the plan as a 方案 file FILE, then print it")
            ->type_name("FILE");

    // The output is collected here and written only after the outer try has finished. A failed
    // save or calculation therefore prints nothing on the output stream.
    std::string text;
    try {
        // The inner try turns CLI11's outcomes into this command's contract. Help and version
        // print to `out` and return 0. Every other parse error becomes a CUsageError for the outer
        // handler.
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

        // The file is loaded before the cross-option checks, because both hasFund and fileRuleOf
        // depend on what it holds.
        std::unique_ptr<CScenario> file;
        if (scenarioOption->count() > 0)
            file = LoadPlanScenario(scenarioPath);
        // --fund-repricing prices the 公积金 part where there is one, else the single loan.
        const bool hasFund = HasFundPart(rawFund) || (file && file->combined);
        const bool spread = spreadOption->count() > 0;
        // Without a 公积金 part, --fund-repricing prices the single loan, and that loan cannot also
        // be priced on the LPR.
        if (spread && fundRepricing && !hasFund)
            throw CUsageError("--lpr-spread excludes --fund-repricing without a 公积金 part (--fund-loan)");
        // True when the single loan itself is priced on the 公积金 table.
        const bool loanOnFundTable = fundRepricing && !hasFund;
        // Values added to a table price a rule on it: the command line's, or a 方案 file's.
        auto fileRuleOf = [&file](EPricingKind kind) {
            // A file's rule counts when it is the commercial part's, or the 公积金 part's in a
            // combined 方案 only.
            return file && (file->commercial.pricing.kind == kind || (file->combined && file->fund.pricing.kind == kind));
        };
        if (lprOption->count() > 0 && !spread && !fileRuleOf(EPricingKind::Lpr))
            throw CUsageError("--lpr requires --lpr-spread (or a 方案 priced on the LPR)");
        if (fundTableOption->count() > 0 && !fundRepricing && !fileRuleOf(EPricingKind::Fund))
            throw CUsageError("--fund-table requires --fund-repricing (or a 方案 priced on the 公积金 table)");
        // A file supplies all five form fields, so the required-option check applies only without
        // one. The base rate may be missing when it is priced.
        if (!file)
            RequireFormOptions(form, spread || loanOnFundTable);

        CPlanRequest request;
        // The file's values are set first, and every form option given then overrides its field.
        if (file)
            StartFromScenario(request, *file);
        if (form.loan->count() > 0)
            request.loanAmount = ParsePlanLoan(loan);
        if (form.months->count() > 0)
            request.termMonths = ParsePlanTerm(months);
        if (form.rate->count() > 0) {
            request.annualRate = ParsePlanRate(rate);
            request.annualRateGiven = true;
        }
        if (form.method->count() > 0)
            request.method = ParsePlanMethod(method);
        if (form.first->count() > 0)
            request.firstPayDate = ParsePlanFirstPayDate(first);
        // This is parsed every time. A bad --format is refused here, before anything is
        // calculated.
        request.format = ParsePlanFormat(format);
        if (dailyOption->count() > 0)
            request.interest.method = EInterestMethod::Daily;
        // Setting a 放款日 by hand also records that it was given, separately from its value.
        if (disbursedOption->count() > 0) {
            request.interest.disbursedByHand = true;
            request.interest.disbursed = ParsePlanDate(disbursed, "--disbursed");
        }
        // These bookings are parsed in command-line order. They are kept apart from the file's
        // bookings in filePart.
        for (const CRawBooking& raw : rawBookings) {
            request.bookings.push_back(raw.kind == CPlanBooking::EKind::Prepayment
                                           ? ParsePrepayBooking(raw.text)
                                           : ParseRateChangeBooking(raw.text));
        }
        if (spread) {
            CPricingRule& rule = request.pricing;
            rule.kind = EPricingKind::Lpr;
            rule.spreadBp = ParsePlanSpread(lprSpread);
            // The repricing day and cycle are set only when given. Otherwise the rule keeps
            // whatever values it already holds.
            if (repricingOption->count() > 0)
                ParsePlanRepricingDay(repricing, rule.repricingMonth, rule.repricingDay);
            if (cycleOption->count() > 0)
                rule.repricingCycleMonths = ParsePlanRepricingMonths(repricingMonths);
            for (const std::string& text : spreadChanges)
                rule.spreadChanges.push_back(ParsePlanSpreadChange(text));
        } else if (loanOnFundTable) {
            request.pricing.kind = EPricingKind::Fund;
        }
        // Published values are added to the request's tables even without --lpr-spread or
        // --fund-repricing. That only happens when the file's rule prices on that table, as
        // checked above.
        for (const std::string& text : lprValues)
            AddPublishedRate(request.rateTables.lpr, ParsePlanLprValue(text));
        for (const std::string& text : fundValues) {
            // Each --fund-table gives two rates published on the same date, one for each term
            // class.
            const auto [upTo5Years, above5Years] = ParsePlanFundValue(text);
            AddPublishedRate(request.rateTables.fundUpTo5Years, upTo5Years);
            AddPublishedRate(request.rateTables.fundAbove5Years, above5Years);
        }
        // A base rate neither typed nor from a 方案 is priced.
        request.pricing.priceBaseRate = request.pricing.kind != EPricingKind::None && form.rate->count() == 0 && !file;

        // The file's 公积金 part is passed only from a combined 方案. Otherwise the --fund- options
        // must describe the part by themselves.
        if (hasFund)
            request.fund = ReadFundPart(rawFund, file && file->combined ? &file->fund : nullptr, fundRepricing);
        // The plan is calculated once. Both the formatting and the save below read this same
        // model.
        const CPlanModel model = CalculateRequest(request);
        // A request with a 公积金 part prints the combined result. Otherwise only the commercial
        // part's result is printed.
        text = request.fund ? FormatCombined(*CombinedResultOf(model), request.format)
                            : FormatSingle(*PartResultOf(model, PART_COMMERCIAL), request.format);
        // What the command line describes, with the bookings as submitted, as the window saves a plan.
        if (saveScenarioOption->count() > 0)
            SavePlanScenario(saveScenarioPath, SavablePlan(model.Plan()));
    } catch (const CUsageError& e) {
        // Every usage error, including CLI11's converted ones, is printed on one line with the
        // program's name in front.
        err << kProgram << ": " << OneLine(e.what()) << "\n";
        return PLAN_EXIT_USAGE;
    }
    // This is reached only after every step inside the try has succeeded, including the save.
    out << text;
    out.flush();
    return 0;
}
