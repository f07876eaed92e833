// Tests of tessvale-plan: value parsing and refusals, the three formats with payment dates and key
// figures, exact JSON, and the real executable's exit status and streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "PaymentCalendar.h"
#include "PlanCommand.h"
#include "PlanJsonReference.h"
#include "PlanReport.h"
#include "PlanRequest.h"
#include "PlanResult.h"
#include "PlanSummary.h"
#include "PlanTable.h"
#include "Scenario.h"

extern char** environ;

namespace {

using Json = nlohmann::json;
using Args = std::vector<std::string>;

struct CProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Runs the built tessvale-plan with the arguments, standard output and error into files.
CProcessResult RunPlanProcess(const Args& args)
{
    std::string dirTemplate = (std::filesystem::temp_directory_path() / "tessvale-plan-XXXXXX").string();
    if (mkdtemp(dirTemplate.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return {};
    }
    const std::filesystem::path dir = dirTemplate;
    const std::string outPath = (dir / "out").string();
    const std::string errPath = (dir / "err").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    std::string program = TESSVALE_PLAN_PATH;
    argv.push_back(program.data());
    Args copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    CProcessResult result;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
    } else {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        result.out = ReadFile(outPath);
        result.err = ReadFile(errPath);
    }
    std::filesystem::remove_all(dir);
    return result;
}

Args PlanArgs(const std::string& loan, const std::string& months, const std::string& rate,
              const std::string& method, const std::string& first, const Args& more = {})
{
    Args args = {"--loan", loan, "--months", months, "--rate", rate, "--method", method, "--first", first};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

/// Reads a decimal the way the planner does, so that both sides start from the same double.
double Number(const std::string& text)
{
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

/// The fields of a CSV line without quotes, an empty last field included.
std::vector<std::string> CsvFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

std::uint64_t Bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

std::vector<std::string> Lines(const std::string& text, const std::string& end = "\n")
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto found = text.find(end, start);
        if (found == std::string::npos) {
            if (start < text.size())
                lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, found - start));
        start = found + end.size();
    }
}

// ---------------------------------------------------------------------------------------------
// Reading values

TEST(TessvalePlanValues, AcceptsNumbersAsFromChars)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"100", 100.0}, {"-2.5", -2.5}, {"1e5", 1e5}, {".5", 0.5}, {"4.9", 4.9},
        {"-0", -0.0},   {"5e-324", 5e-324}, {"1.7976931348623157e308", DBL_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bits(ParsePlanNumber(c.text, "--loan")), Bits(c.value)) << c.text;
}

TEST(TessvalePlanValues, AcceptsCalendarDatesOnly)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"2024-02-29", true},  {"2023-02-28", true},  {"0001-01-01", true},  {"9999-12-31", true},
        {"2000-02-29", true},  {"1900-02-29", false}, {"2023-02-29", false}, {"2024-02-30", false},
        {"2024-04-31", false}, {"2024-13-01", false}, {"2024-00-10", false}, {"2024-01-00", false},
        {"0000-01-01", false}, {"2024-2-3", false},   {"20240203", false},   {"2024/02/03", false},
        {"2024-02-03 ", false}, {"+024-02-03", false}, {"", false},
    };
    for (const auto& c : cases) {
        if (c.valid)
            EXPECT_NO_THROW(ParsePlanDate(c.text, "--prepay date")) << c.text;
        else
            EXPECT_THROW(ParsePlanDate(c.text, "--prepay date"), CUsageError) << c.text;
    }
    const CLocalDate date = ParsePlanDate("2010-05-20", "--first");
    EXPECT_EQ(date.year, 2010);
    EXPECT_EQ(date.month, 5);
    EXPECT_EQ(date.day, 20);
}

// A first payment in 9999 dated its later payments in year 10029: --first lies from 1900-01-01 to
// 2199-12-31, read the same whichever of the two functions reads it.
TEST(TessvalePlanValues, FirstPaymentDateLiesFrom1900To2199)
{
    const struct {
        const char* text;
        const char* refusal;  ///< nullptr where the date is taken
    } cases[] = {
        {"1900-01-01", nullptr},
        {"2199-12-31", nullptr},
        {"2025-01-15", nullptr},
        {"1899-12-31", "--first '1899-12-31': 首个还款日须在1900-01-01到2199-12-31之间"},
        {"2200-01-01", "--first '2200-01-01': 首个还款日须在1900-01-01到2199-12-31之间"},
        {"9999-03-15", "--first '9999-03-15': 首个还款日须在1900-01-01到2199-12-31之间"},
        {"2023-02-29", "--first: '2023-02-29' is no date of the calendar"},
        {"2023-2-28", "--first: '2023-2-28' is not a date written YYYY-MM-DD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const auto& parse : {std::function<CLocalDate()>([&] { return ParsePlanFirstPayDate(c.text); })}) {
            if (c.refusal == nullptr) {
                EXPECT_NO_THROW(parse());
                continue;
            }
            try {
                parse();
                ADD_FAILURE() << "taken";
            } catch (const CUsageError& error) {
                EXPECT_STREQ(error.what(), c.refusal);
            }
        }
    }
    const CLocalDate date = ParsePlanFirstPayDate("2199-12-31");
    EXPECT_EQ(date, (CLocalDate{2199, 12, 31}));
}

TEST(TessvalePlanValues, ReadsPrepaymentFields)
{
    const struct {
        const char* text;
        double amount;
        std::int32_t mode;
        std::int32_t months;
        std::int32_t autoAdjust;
    } cases[] = {
        {"2010-06-20:30:shorten", 30, 0, 0, 0},
        {"2010-06-20:30:shorten:auto", 30, 0, 0, 1},
        {"2010-06-20:30:shorten:3", 30, 0, 3, 0},
        {"2010-06-20:30:shorten:3:auto", 30, 0, 3, 1},
        {"2010-06-20:5.5:shorten:-2", 5.5, 0, -2, 0},
        {"2010-06-20:20:reduce", 20, 1, 0, 0},
        {"2010-06-20:20:reduce:5", 20, 1, 5, 0},  // the table drops months of handling 1 itself
        {"2010-06-20:0:none:auto", 0, -1, 0, 1},   // an amount of 0 needs no handling
        {"2010-06-20:0:none:-4", 0, -1, -4, 0},
        {"2010-06-20:1:shorten:360", 1, 0, 360, 0},
        {"2010-06-20:1:shorten:-360:auto", 1, 0, -360, 1},
    };
    for (const auto& c : cases) {
        const CPlanBooking booking = ParsePrepayBooking(c.text);
        EXPECT_EQ(booking.kind, CPlanBooking::EKind::Prepayment) << c.text;
        EXPECT_EQ(booking.date.month, 6) << c.text;
        EXPECT_EQ(booking.amount, c.amount) << c.text;
        EXPECT_EQ(booking.mode, c.mode) << c.text;
        EXPECT_EQ(booking.reduceMonths, c.months) << c.text;
        EXPECT_EQ(booking.autoAdjust, c.autoAdjust) << c.text;
    }

    // What the form's "提交" refuses beyond a negative amount: an amount above 0 without a handling
    // (it would be paid but listed nowhere) and months beyond any plan. The planner refuses both
    // with one line and status 2, and prints nothing.
    const struct {
        const char* text;
        const char* refusal;
    } refused[] = {
        {"2010-06-20:7:none", "请选择处理方式"},
        {"2010-06-20:7:none:auto", "请选择处理方式"},
        {"2010-06-20:5e-324:none:3", "请选择处理方式"},
        {"2010-06-20:1:shorten:361", "减少还款期须在-360到360之间"},
        {"2010-06-20:1:shorten:-361:auto", "减少还款期须在-360到360之间"},
        {"2010-06-20:0:none:-2147483648", "减少还款期须在-360到360之间"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        const std::string message = std::string("--prepay '") + c.text + "': " + c.refusal;
        try {
            ParsePrepayBooking(c.text);
            ADD_FAILURE() << "taken";
        } catch (const CUsageError& error) {
            EXPECT_EQ(error.what(), message);
        }
        const CProcessResult run =
            RunPlanProcess(PlanArgs("120", "12", "6", "principal", "2010-05-20", {"--prepay", c.text}));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tessvale-plan: " + message + "\n");
    }
    // A 公积金 part's prepayment names its own option.
    const CProcessResult fund = RunPlanProcess(PlanArgs(
        "120", "12", "6", "principal", "2010-05-20",
        {"--fund-loan", "100", "--fund-months", "12", "--fund-rate", "3", "--fund-prepay", "2010-06-20:7:none"}));
    EXPECT_EQ(fund.status, 2);
    EXPECT_EQ(fund.out, "");
    EXPECT_EQ(fund.err, "tessvale-plan: --fund-prepay '2010-06-20:7:none': 请选择处理方式\n");
}

TEST(TessvalePlanValues, DisplayWidthCountsWideCharactersTwice)
{
    EXPECT_EQ(DisplayWidth(""), 0);
    EXPECT_EQ(DisplayWidth("  10.00"), 7);
    EXPECT_EQ(DisplayWidth("月份"), 4);
    EXPECT_EQ(DisplayWidth("已还本金(含本月)"), 16);
    EXPECT_EQ(DisplayWidth("提前还款30.00元 缩短还款期"), 8 + 5 + 2 + 1 + 10);
    EXPECT_EQ(DisplayWidth("年利率（%）"), 6 + 2 + 1 + 2);
}

// ---------------------------------------------------------------------------------------------
// The three formats on small plans (real executable)

TEST(TessvalePlanTable, EqualPrincipalOf120Over12Months)
{
    // Hand computation: principal 120 / 12 = 10; interest 6 % / 12 of 120, 110, ... 10, that is
    // 0.60 down to 0.05; the 12th payment of a plan starting 2010-05-20 falls on 2011-04-20. The
    // equal-installment plan of the same loan: PMT(0.5 %, 12, -100) × 1.2 = 10.3280 a month, so
    // 12 × 10.3280 − 120 = 3.94 of interest.
    const CProcessResult run = RunPlanProcess(PlanArgs("120", "12", "6", "principal", "2010-05-20"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "还款日期      月份  还款本金  还款利息  月还款额  已还本金(含本月)  已还利息(含本月)  已还总额(含本月)  剩余本金  备注\n"
              "2010-05-20       1     10.00      0.60     10.60             10.00              0.60             10.60    110.00\n"
              "2010-06-20       2     10.00      0.55     10.55             20.00              1.15             21.15    100.00\n"
              "2010-07-20       3     10.00      0.50     10.50             30.00              1.65             31.65     90.00\n"
              "2010-08-20       4     10.00      0.45     10.45             40.00              2.10             42.10     80.00\n"
              "2010-09-20       5     10.00      0.40     10.40             50.00              2.50             52.50     70.00\n"
              "2010-10-20       6     10.00      0.35     10.35             60.00              2.85             62.85     60.00\n"
              "2010-11-20       7     10.00      0.30     10.30             70.00              3.15             73.15     50.00\n"
              "2010-12-20       8     10.00      0.25     10.25             80.00              3.40             83.40     40.00\n"
              "2011-01-20       9     10.00      0.20     10.20             90.00              3.60             93.60     30.00\n"
              "2011-02-20      10     10.00      0.15     10.15            100.00              3.75            103.75     20.00\n"
              "2011-03-20      11     10.00      0.10     10.10            110.00              3.85            113.85     10.00\n"
              "2011-04-20      12     10.00      0.05     10.05            120.00              3.90            123.90      0.00\n"
              "\n"
              "最后还款日期  2011-04-20\n"
              "实际还款期数  12\n"
              "累计还款本金  120.00\n"
              "累计还款利息  3.90\n"
              "累计还款总额  123.90\n"
              "首月还款  10.60 元\n"
              "末月还款  10.05 元\n"
              "每月递减  0.05 元\n"
              "提前还款节省利息  无提前还款\n"
              "等额本息总利息  3.94 元\n"
              "等额本息还款总额  123.94 元\n"
              "等额本息还款期数  12个月\n");
}

TEST(TessvalePlanTable, PrepaymentRemarkAndShortenedTerm)
{
    // 30 booked at slot 2 (dated on the second payment day) with months worked out: the search
    // adds 10, 20, 30 and stops at equality, so 2 months come off and the plan has 10 payments;
    // from slot 3 on the principal part is 60 / 7. By hand the interest is 0.60 + 0.55 + 0.50 +
    // 0.005 × 60 / 7 × 28 = 2.85, 1.05 less than the 3.90 of the plan without the prepayment.
    // Handled the other way (reduce), the 90 owed after the third payment less 30 is repaid over
    // the 9 months left: 60 / 9 a month, interest 0.005 × 60 / 9 × (9 + 8 + ... + 1) = 1.50 after
    // the 1.65 of the first three months, 3.15 in all; the last payment 60 / 9 × 1.005 = 6.70.
    // Equal installment has no monthly decrease: its line is left out.
    const CProcessResult run = RunPlanProcess(
        PlanArgs("120", "12", "6", "principal", "2010-05-20", {"--prepay", "2010-06-20:30:shorten:auto"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u + 10u + 1u + 16u);
    EXPECT_EQ(lines[3],
              "2010-07-20       3     10.00      0.50     10.50             60.00              1.65             61.65     60.00"
              "  提前还款30.00元 缩短还款期");
    EXPECT_EQ(lines[4].substr(0, 28), "2010-08-20       4      8.57");
    EXPECT_EQ(lines[10].substr(lines[10].size() - 6), "  0.00");
    EXPECT_EQ(lines[12], "最后还款日期  2011-02-20");
    EXPECT_EQ(lines[13], "实际还款期数  10");
    EXPECT_EQ(lines[14], "累计还款本金  120.00");
    EXPECT_EQ(lines[15], "累计还款利息  2.85");
    EXPECT_EQ(lines[18], "末月还款  8.61 元");
    EXPECT_EQ(lines[20], "提前还款节省利息  1.05 元");
    EXPECT_EQ(lines[21], "提前还款缩短  2个月");
    EXPECT_EQ(lines[25], "另一种处理方式总利息  3.15 元");
    EXPECT_EQ(lines[26], "另一种处理方式还款期数  12个月");
    EXPECT_EQ(lines[27], "另一种处理方式末月还款  6.70 元");

    const CProcessResult installment = RunPlanProcess(
        PlanArgs("120", "12", "6", "installment", "2010-05-20", {"--prepay", "2010-06-20:30:shorten:auto"}));
    ASSERT_EQ(installment.status, 0) << installment.err;
    EXPECT_EQ(installment.out.find("每月递减额"), std::string::npos);
    EXPECT_NE(installment.out.find("\n每月还款  "), std::string::npos);
    EXPECT_NE(installment.out.find("\n等额本金总利息  "), std::string::npos);
}

TEST(TessvalePlanTable, PaymentAfterALoweringPrepaymentIsAFigure)
{
    // 30 prepaid with payment 3 (dated on the second payment day) lowering the payment: the 90
    // owed after it less 30 is repaid over the 9 months left, 60 / 9 = 6.6667 a month; payment 4
    // owes 0.005 × 60 = 0.30 of interest: 6.97 from then on (by hand); the last is 60 / 9 × 1.005.
    // The five lines scripts read stay first.
    const CProcessResult run = RunPlanProcess(
        PlanArgs("120", "12", "6", "principal", "2010-05-20", {"--prepay", "2010-06-20:30:reduce"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\n\n最后还款日期  2011-04-20\n实际还款期数  12\n累计还款本金  120.00\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n首月还款  10.60 元\n调整后月供  6.97 元\n末月还款  6.70 元\n"), std::string::npos) << run.out;

    // Without a lowering prepayment there is no such line.
    const CProcessResult shortened = RunPlanProcess(
        PlanArgs("120", "12", "6", "principal", "2010-05-20", {"--prepay", "2010-06-20:30:shorten:auto"}));
    ASSERT_EQ(shortened.status, 0) << shortened.err;
    EXPECT_EQ(shortened.out.find("调整后月供"), std::string::npos);
}

TEST(TessvalePlanCsv, EqualInstallmentOf100Over12Months)
{
    // Spreadsheet PMT(0.5 %, 12, -100) = 8.6066; the first month's interest is 0.50. A prepayment
    // of 20 at slot 3 lowering the payment gives 6.0501 from slot 4 on (the same PMT over the
    // 8 months left on 100 - 4 regular principal parts - 20).
    const CProcessResult run = RunPlanProcess(PlanArgs("100", "12", "6", "installment", "2010-05-20",
                                                       {"--prepay", "2010-07-20:20:reduce", "--format", "csv"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.out.substr(0, 3), "\xEF\xBB\xBF");
    const auto lines = Lines(run.out.substr(3), "\r\n");
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "\r\n");
    EXPECT_EQ(lines[0], "还款日期,月份,还款本金,还款利息,月还款额,已还本金(含本月),已还利息(含本月),已还总额(含本月),剩余本金,备注");
    EXPECT_EQ(lines[1], "2010-05-20,1,8.11,0.50,8.61,8.11,0.50,8.61,91.89,");
    EXPECT_EQ(lines[4], "2010-08-20,4,8.23,0.38,8.61,52.67,1.76,54.43,47.33,提前还款20.00元 减少月还款额");
    for (int row = 1; row <= 12; ++row) {
        const auto fields = CsvFields(lines[row]);
        ASSERT_EQ(fields.size(), 10u) << lines[row];
        EXPECT_EQ(fields[1], std::to_string(row));
        EXPECT_EQ(fields[4], row <= 4 ? "8.61" : "6.05") << lines[row];
    }
    // The last balance is a residue just below zero, which two decimals show as 0.00, never -0.00.
    EXPECT_EQ(lines[12], "2011-04-20,12,6.02,0.03,6.05,100.00,2.83,102.83,0.00,");
}

TEST(TessvalePlanJson, EqualInstallmentWithRateChange)
{
    // A change to 3 % dated 2010-11-20 (slot 7): payments of 8.6066 for slots 0 to 6 (PMT at
    // 0.5 %) and 8.5427 for slots 7 to 11 (PMT at 0.25 % over the 5 months left).
    const CProcessResult run = RunPlanProcess(PlanArgs("100", "12", "6", "installment", "2010-05-20",
                                                       {"--rate-change", "2010-11-20:3", "--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const Json plan = Json::parse(run.out);
    EXPECT_EQ(plan["resulting_term"], 12);
    EXPECT_EQ(plan["last_pay_date"], "2011-04-20");
    ASSERT_EQ(plan["schedule"].size(), 12u);
    for (int k = 0; k < 12; ++k) {
        const Json& row = plan["schedule"][k];
        EXPECT_EQ(row["month"], k + 1);
        EXPECT_NEAR(row["payment"].get<double>(), k < 7 ? 8.6066 : 8.5427, 5e-5) << k;
        EXPECT_EQ(row["remark"], "");
    }
    EXPECT_NEAR(plan["schedule"][11]["remaining"].get<double>(), 0.0, 1e-9);
    EXPECT_EQ(plan["prepayments"], Json::array());
    ASSERT_EQ(plan["rates"].size(), 12u);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(plan["rates"][k].get<double>(), k < 7 ? 6.0 : 3.0) << k;
}

TEST(TessvalePlanJson, PrepaymentRowsShowWorkedOutMonths)
{
    // Equal principal 120 over 12: 30 at slot 2 worked out to 2 months; 5 at slot 4 lowering
    // the payment (months given with it are dropped); an amount of 0 without a handling at slot 5
    // books nothing, so it is neither listed nor named in a remark. (An amount above 0 without a
    // handling is refused: it would be paid but listed nowhere.)
    const CProcessResult run = RunPlanProcess(PlanArgs(
        "120", "12", "6", "principal", "2010-05-20",
        {"--prepay", "2010-06-20:30:shorten:auto", "--prepay", "2010-08-20:5:reduce:9", "--prepay",
         "2010-09-20:0:none", "--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const Json plan = Json::parse(run.out);
    const Json expected = Json::parse(R"([
        {"month": 3, "amount": 30.0, "mode": "shorten", "reduce_months": 2},
        {"month": 5, "amount": 5.0, "mode": "reduce", "reduce_months": 0}])");
    EXPECT_EQ(plan["prepayments"], expected);
    EXPECT_EQ(plan["schedule"][5]["remark"], "");

    // Months given by hand are listed as given, next to those worked out.
    const CProcessResult given = RunPlanProcess(PlanArgs(
        "120", "12", "6", "principal", "2010-05-20",
        {"--prepay", "2010-06-20:30:shorten:auto", "--prepay", "2010-08-20:5:reduce:9", "--prepay",
         "2010-09-20:1:shorten:3", "--format", "json"}));
    ASSERT_EQ(given.status, 0) << given.err;
    const Json givenPlan = Json::parse(given.out);
    ASSERT_EQ(givenPlan["prepayments"].size(), 3u);
    EXPECT_EQ(givenPlan["prepayments"][2],
              Json::parse(R"({"month": 6, "amount": 1.0, "mode": "shorten", "reduce_months": 3})"));
    EXPECT_EQ(givenPlan["schedule"][5]["remark"], "提前还款1.00元 缩短还款期");
}

TEST(TessvalePlanJson, BookingsApplyInCommandLineOrder)
{
    // A change to 5 from slot 3 and one to 4 from slot 8: booked in that order slots 3 to 7 hold
    // 5 and 8 to 11 hold 4; the other way round the later change covers slots 3 to 11. A
    // prepayment between them must not disturb the order; of two prepayments at one slot the
    // later stays. Slots before the first change get the base rate at the calculation.
    const Args toFive = {"--rate-change", "2010-07-20:5"};
    const Args toFour = {"--rate-change", "2010-12-20:4"};
    const Args firstPrepay = {"--prepay=2010-06-25:9:shorten:1"};
    const Args secondPrepay = {"--prepay", "2010-07-01:2:reduce"};
    const struct {
        const char* name;
        std::vector<Args> order;
        std::vector<double> rates;
    } cases[] = {
        {"five then four", {toFive, firstPrepay, toFour, secondPrepay}, {6, 6, 6, 5, 5, 5, 5, 5, 4, 4, 4, 4}},
        {"four then five", {toFour, secondPrepay, toFive, firstPrepay}, {6, 6, 6, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
    };
    for (const auto& c : cases) {
        Args more;
        for (const Args& part : c.order)
            more.insert(more.end(), part.begin(), part.end());
        more.insert(more.end(), {"--format", "json"});
        const CProcessResult run = RunPlanProcess(PlanArgs("120", "12", "6", "principal", "2010-05-20", more));
        ASSERT_EQ(run.status, 0) << run.err;
        const Json plan = Json::parse(run.out);
        EXPECT_EQ(plan["rates"].get<std::vector<double>>(), c.rates) << c.name;
        ASSERT_EQ(plan["prepayments"].size(), 1u) << c.name;
        const bool secondLast = c.order.back() == secondPrepay;
        EXPECT_EQ(plan["prepayments"][0]["mode"], secondLast ? "reduce" : "shorten") << c.name;
        EXPECT_EQ(plan["prepayments"][0]["amount"], secondLast ? 2.0 : 9.0) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// JSON against the engine run directly

struct CDirectPrepay {
    const char* date;
    double amount;
    std::int32_t mode;
    std::int32_t months;
    std::int32_t autoAdjust;
};
struct CDirectRateChange {
    const char* date;
    double rate;
};
/// One booking of a direct run; an entry with a prepayment date is a prepayment.
struct CDirectBooking {
    CDirectPrepay prepay{nullptr, 0, 0, 0, 0};
    CDirectRateChange rateChange{nullptr, 0};
};

struct CExactCase {
    const char* name;
    const char* loan;
    const char* months;
    const char* rate;
    const char* method;
    const char* first;
    Args bookingArgs;
    std::vector<CDirectBooking> bookings;  // the same bookings, in the same order
};

CDirectBooking Prepay(const char* date, double amount, std::int32_t mode, std::int32_t months = 0,
                      std::int32_t autoAdjust = 0)
{
    CDirectBooking booking;
    booking.prepay = {date, amount, mode, months, autoAdjust};
    return booking;
}

CDirectBooking RateChange(const char* date, double rate)
{
    CDirectBooking booking;
    booking.rateChange = {date, rate};
    return booking;
}

void ExpectSameDouble(const Json& written, double engine, const std::string& where)
{
    if (std::isfinite(engine)) {
        ASSERT_TRUE(written.is_number_float()) << where << ": " << written;
        EXPECT_EQ(Bits(written.get<double>()), Bits(engine)) << where;
    } else {
        EXPECT_TRUE(written.is_null()) << where << ": " << written;
    }
}

TEST(TessvalePlanJson, SameBitsAsTheEngineRunDirectly)
{
    const std::vector<CExactCase> cases = {
        {"principal with worked-out months and a rate change", "120", "12", "6", "principal", "2010-05-20",
         {"--prepay", "2010-06-20:30:shorten:auto", "--rate-change", "2010-11-20:3"},
         {Prepay("2010-06-20", 30, 0, 0, 1), RateChange("2010-11-20", 3)}},
        {"installment with interleaved bookings", "100", "12", "6", "installment", "2010-05-20",
         {"--rate-change", "2010-08-20:5", "--prepay", "2010-07-20:20:reduce", "--rate-change",
          "2011-01-20:4.25", "--prepay", "2010-09-01:5:shorten:1", "--prepay", "2010-09-05:7:shorten"},
         {RateChange("2010-08-20", 5), Prepay("2010-07-20", 20, 1), RateChange("2011-01-20", 4.25),
          Prepay("2010-09-01", 5, 0, 1), Prepay("2010-09-05", 7, 0)}},
        {"full term, bookings at the table's edges", "1000000", "360", "4.9", "installment", "2024-03-15",
         {"--prepay", "2025-03-15:50000:shorten:auto", "--prepay", "2027-06-01:100000:reduce",
          "--prepay", "2030-01-20:30000:shorten:12", "--prepay", "2024-01-01:99:shorten",
          "--prepay", "2054-02-15:77:shorten", "--prepay", "2054-03-15:88:reduce",
          "--rate-change", "2026-01-01:4.1", "--rate-change", "2054-03-15:9"},
         {Prepay("2025-03-15", 50000, 0, 0, 1), Prepay("2027-06-01", 100000, 1),
          Prepay("2030-01-20", 30000, 0, 12), Prepay("2024-01-01", 99, 0), Prepay("2054-02-15", 77, 0),
          Prepay("2054-03-15", 88, 1), RateChange("2026-01-01", 4.1), RateChange("2054-03-15", 9)}},
        {"full term equal principal", "1000000", "360", "4.9", "principal", "2024-03-15",
         {"--prepay", "2029-03-15:250000:shorten:auto"}, {Prepay("2029-03-15", 250000, 0, 0, 1)}},
        {"lengthening months, a payment day past the month's end", "1000", "24", "3", "principal",
         "2020-01-31", {"--prepay", "2020-03-01:50:shorten:-2", "--prepay", "2020-06-30:10:shorten:3"},
         {Prepay("2020-03-01", 50, 0, -2), Prepay("2020-06-30", 10, 0, 3)}},
        {"zero rate equal installment", "12", "12", "0", "installment", "2024-02-29",
         {"--prepay", "2024-02-29:3.01:shorten:auto"}, {Prepay("2024-02-29", 3.01, 0, 0, 1)}},
        {"months given past the end, a booking in the last month", "50000", "24", "4.35", "installment",
         "2021-08-31", {"--prepay", "2022-02-28:1000:shorten:30", "--prepay", "2022-05-01:0:shorten:-2"},
         {Prepay("2022-02-28", 1000, 0, 30), Prepay("2022-05-01", 0, 0, -2)}},
        {"subnormal values, a rate change to -0 counting as none", "3e-310", "6", "6", "principal",
         "2010-05-20", {"--rate-change", "2010-07-20:-0"}, {RateChange("2010-07-20", -0.0)}},
    };
    for (const CExactCase& c : cases) {
        SCOPED_TRACE(c.name);
        Args more = c.bookingArgs;
        more.insert(more.end(), {"--format", "json"});
        const CProcessResult run = RunPlanProcess(PlanArgs(c.loan, c.months, c.rate, c.method, c.first, more));
        ASSERT_EQ(run.status, 0) << run.err;
        const Json plan = Json::parse(run.out);

        // The same plan, straight from the engine: submit commands in order, then Calculate.
        const CLocalDate first = ParsePlanDate(c.first, "first");
        const int term = static_cast<int>(Number(c.months));
        CPlanTable table;
        for (const CDirectBooking& booking : c.bookings) {
            if (booking.prepay.date != nullptr) {
                const int slot = SlotOfDate(ParsePlanDate(booking.prepay.date, "date"), first);
                table.BookPrepayment(slot, booking.prepay.amount, booking.prepay.mode, booking.prepay.months,
                                     booking.prepay.autoAdjust);
            } else {
                const int slot = SlotOfDate(ParsePlanDate(booking.rateChange.date, "date"), first);
                table.BookRateChange(slot, term, booking.rateChange.rate);
            }
        }
        table.PrepareCalculation(Number(c.rate));
        const int resulting = std::string(c.method) == "principal"
                                  ? table.ComputeEqualPrincipal(Number(c.loan), term)
                                  : table.ComputeEqualInstallment(Number(c.loan), term);

        EXPECT_EQ(plan["resulting_term"], resulting);
        EXPECT_EQ(plan["last_pay_date"], ComputeLastPayDate(first, resulting));
        // One row per payment; the prepayment and rate lists cover the asked term and the plan.
        const int rows = CPlanTable::SlotsOfTerm(resulting);
        const int slots = std::max(CPlanTable::SlotsOfTerm(term), rows);
        ASSERT_EQ(plan["schedule"].size(), static_cast<std::size_t>(rows));
        for (int k = 0; k < rows; ++k) {
            const Json& row = plan["schedule"][k];
            const std::string at = "slot " + std::to_string(k);
            EXPECT_EQ(row["month"], k + 1) << at;
            ExpectSameDouble(row["principal"], table.m_principal[k], at + " principal");
            ExpectSameDouble(row["interest"], table.m_interest[k], at + " interest");
            ExpectSameDouble(row["payment"], table.m_payment[k], at + " payment");
            ExpectSameDouble(row["paid_principal"], table.m_paidPrincipal[k], at + " paid_principal");
            ExpectSameDouble(row["paid_interest"], table.m_paidInterest[k], at + " paid_interest");
            ExpectSameDouble(row["paid_total"], table.m_paidTotal[k], at + " paid_total");
            ExpectSameDouble(row["remaining"], table.m_remaining[k], at + " remaining");
            EXPECT_EQ(row["date"], ComputeLastPayDate(first, k + 1)) << at;
        }
        std::size_t listed = 0;
        for (int k = 0; k < slots; ++k) {
            if (table.m_prepayModeAt[k] == PREPAY_NONE)
                continue;
            ASSERT_LT(listed, plan["prepayments"].size());
            const Json& row = plan["prepayments"][listed++];
            EXPECT_EQ(row["month"], k + 1);
            ExpectSameDouble(row["amount"], table.m_prepay[k], "amount of slot " + std::to_string(k));
            EXPECT_EQ(row["mode"], table.m_prepayModeAt[k] == 0 ? "shorten" : "reduce");
            EXPECT_EQ(row["reduce_months"], table.m_reduceMonthsAt[k]);
        }
        EXPECT_EQ(plan["prepayments"].size(), listed);
        ASSERT_EQ(plan["rates"].size(), static_cast<std::size_t>(slots));
        for (int k = 0; k < slots; ++k)
            ExpectSameDouble(plan["rates"][k], table.m_rate[k], "rate of slot " + std::to_string(k));

        CPlanInputs inputs;
        inputs.loanAmount = Number(c.loan);
        inputs.termMonths = term;
        inputs.annualRate = Number(c.rate);
        inputs.method = std::string(c.method) == "principal" ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
        inputs.firstPayDate = first;
        const CPlanSummary summary = SummarizePlan(table, inputs, resulting);
        const Json& written = plan["summary"];
        ExpectSameDouble(written["payment_first"], summary.paymentFirst, "payment_first");
        ExpectSameDouble(written["payment_last"], summary.paymentLast, "payment_last");
        ExpectSameDouble(written["total_interest"], summary.totals.totalInterest, "total_interest");
        ExpectSameDouble(written["total_paid"], summary.totals.totalPaid, "total_paid");
        EXPECT_EQ(written["payments"], summary.totals.payments);
        EXPECT_EQ(written["last_pay_date"], summary.lastPayDate);
        ExpectSameDouble(written["interest_saved"], summary.interestSaved, "interest_saved");
        EXPECT_EQ(written["months_saved"], summary.monthsSaved);
        ExpectSameDouble(written["other_method"]["total_interest"], summary.otherMethod.totalInterest,
                         "other total_interest");
        ExpectSameDouble(written["other_method"]["total_paid"], summary.otherMethod.totalPaid, "other total_paid");
        EXPECT_EQ(written["other_method"]["payments"], summary.otherMethod.payments);
        const Json& otherHandling = written["other_handling"];
        ExpectSameDouble(otherHandling["total_interest"], summary.otherHandling.totals.totalInterest,
                         "other handling total_interest");
        ExpectSameDouble(otherHandling["total_paid"], summary.otherHandling.totals.totalPaid,
                         "other handling total_paid");
        EXPECT_EQ(otherHandling["payments"], summary.otherHandling.totals.payments);
        ExpectSameDouble(otherHandling["payment_last"], summary.otherHandling.paymentLast,
                         "other handling payment_last");
    }
}

TEST(TessvalePlanJson, KeysInTheirOrderWithDateAndSummaryAdded)
{
    // The keys scripts read keep their order; each row ends with its payment date, the document
    // with the summary. A first payment on 31 January puts later payments in short months on
    // their last day (29 February 2024, a leap year; 30 April, 30 June, 30 September).
    const CProcessResult run = RunPlanProcess(PlanArgs("120", "12", "6", "principal", "2024-01-31",
                                                       {"--prepay", "2024-03-15:30:shorten:auto", "--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::ordered_json plan = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (auto it = plan.begin(); it != plan.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"resulting_term", "last_pay_date", "schedule", "prepayments",
                                              "rates", "summary"}));
    std::vector<std::string> rowKeys;
    for (auto it = plan["schedule"][0].begin(); it != plan["schedule"][0].end(); ++it)
        rowKeys.push_back(it.key());
    EXPECT_EQ(rowKeys, (std::vector<std::string>{"month", "principal", "interest", "payment", "paid_principal",
                                                 "paid_interest", "paid_total", "remaining", "remark", "date"}));
    const std::vector<std::string> dates = {"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30",
                                            "2024-05-31", "2024-06-30", "2024-07-31", "2024-08-31",
                                            "2024-09-30", "2024-10-31"};
    ASSERT_EQ(plan["schedule"].size(), dates.size());
    for (std::size_t k = 0; k < dates.size(); ++k)
        EXPECT_EQ(plan["schedule"][k]["date"], dates[k]) << k;
    EXPECT_EQ(plan["last_pay_date"], "2024-10-31");

    // By hand (see the table test): 2.85 of interest against 3.90, two payments fewer; the
    // equal-installment plan works its months out again (closed formula: 9 payments).
    const auto& summary = plan["summary"];
    std::vector<std::string> summaryKeys;
    for (auto it = summary.begin(); it != summary.end(); ++it)
        summaryKeys.push_back(it.key());
    EXPECT_EQ(summaryKeys, (std::vector<std::string>{"payment_first", "payment_last", "total_interest",
                                                     "total_paid", "payments", "last_pay_date", "interest_saved",
                                                     "months_saved", "other_method", "other_handling"}));
    EXPECT_NEAR(summary["payment_first"].get<double>(), 10.60, 1e-9);
    EXPECT_NEAR(summary["payment_last"].get<double>(), 60.0 / 7 * 1.005, 1e-9);
    EXPECT_NEAR(summary["total_interest"].get<double>(), 2.85, 1e-9);
    EXPECT_NEAR(summary["total_paid"].get<double>(), 122.85, 1e-9);
    EXPECT_EQ(summary["payments"], 10);
    EXPECT_EQ(summary["last_pay_date"], "2024-10-31");
    EXPECT_NEAR(summary["interest_saved"].get<double>(), 1.05, 1e-9);
    EXPECT_EQ(summary["months_saved"], 2);
    EXPECT_EQ(summary["other_method"]["payments"], 9);
}

TEST(TessvalePlanJson, SameBytesAsTheFlatReferenceWriter)
{
    // The benchmark's reference writer must write what the planner writes, so that their times
    // compare like with like.
    const struct {
        const char* name;
        double loan;
        int term;
        double rate;
        EPlanMethod method;
        std::vector<const char*> prepays;
        std::vector<const char*> rateChanges;
    } cases[] = {
        {"full plan with bookings", 1000000, 360, 4.9, EPlanMethod::EqualInstallment,
         {"2026-03-15:50000:reduce", "2029-06-20:80000:shorten:auto", "2030-01-01:7:shorten:3", "2031-01-01:0:none"},
         {"2027-01-15:4.2"}},
        {"equal principal, no bookings", 120, 12, 6, EPlanMethod::EqualPrincipal, {}, {}},
        {"lengthened past the asked term", 250000, 120, 4.1, EPlanMethod::EqualPrincipal,
         {"2024-06-15:0:shorten:-30"}, {"2025-01-15:3.6"}},
        {"whole numbers and subnormals", 3e-310, 6, 0, EPlanMethod::EqualInstallment, {"2024-05-15:0:shorten"}, {}},
        {"one payment", 100, 1, 6, EPlanMethod::EqualInstallment, {}, {}},
    };
    for (const auto& c : cases) {
        CPlanRequest request;
        request.loanAmount = c.loan;
        request.termMonths = c.term;
        request.annualRate = c.rate;
        request.method = c.method;
        request.firstPayDate = CLocalDate{2024, 3, 15};
        for (const char* text : c.prepays)
            request.bookings.push_back(ParsePrepayBooking(text));
        for (const char* text : c.rateChanges)
            request.bookings.push_back(ParseRateChangeBooking(text));
        const auto plan = ComputePlan(request);
        const std::string written = FormatPlanJson(*plan);
        EXPECT_EQ(written, reference_json::PlanJson(*plan)) << c.name;
        EXPECT_TRUE(Json::accept(written)) << c.name;
    }
}

TEST(TessvalePlanJson, PrepaymentAboveWhatIsOwedIsCutAndEndsThePlan)
{
    // 100,000 over 12 months at 6 %, 500,000 prepaid with payment 10, by both methods and each
    // handling: the prepayment is cut to the balance left after payment 10's principal, that
    // balance becomes 0 and the plan ends with payment 10; no figure turns negative. By hand for
    // equal principal: 100,000 − 10 × 8,333.33 = 16,666.67 is prepaid.
    for (const char* method : {"principal", "installment"}) {
        for (const char* handling : {"shorten", "shorten:auto", "shorten:1", "shorten:-2", "reduce"}) {
            const std::string where = std::string(method) + " " + handling;
            const CProcessResult run = RunPlanProcess(
                PlanArgs("100000", "12", "6", method, "2010-05-20",
                         {"--prepay", std::string("2011-01-20:500000:") + handling, "--format", "json"}));
            ASSERT_EQ(run.status, 0) << where << ": " << run.err;
            const Json plan = Json::parse(run.out);
            EXPECT_EQ(plan["resulting_term"], 10) << where;
            EXPECT_EQ(plan["last_pay_date"], "2011-02-20") << where;
            ASSERT_EQ(plan["schedule"].size(), 10u) << where;
            const Json& last = plan["schedule"][9];
            EXPECT_EQ(last["remaining"].get<double>(), 0.0) << where;
            EXPECT_NEAR(last["paid_principal"].get<double>(), 100000.0, 1e-6) << where;
            for (const Json& row : plan["schedule"]) {
                EXPECT_GE(row["principal"].get<double>(), 0.0) << where;
                EXPECT_GE(row["interest"].get<double>(), 0.0) << where;
                EXPECT_GE(row["remaining"].get<double>(), 0.0) << where;
            }
            // What payment 10 repaid besides its principal part.
            const double prepaid = last["paid_principal"].get<double>() -
                                   plan["schedule"][8]["paid_principal"].get<double>() - last["principal"].get<double>();
            if (std::string(method) == "principal") {
                EXPECT_NEAR(prepaid, 100000.0 - 10 * (100000.0 / 12), 1e-6) << where;
            }
            EXPECT_EQ(plan["summary"]["payments"], 10) << where;
            EXPECT_GT(plan["summary"]["total_interest"].get<double>(), 0.0) << where;
            // The list shows the amount actually paid; worked-out months are the months the plan
            // lost by ending here, months given by hand (also negative ones) stay as given.
            ASSERT_EQ(plan["prepayments"].size(), 1u) << where;
            EXPECT_NEAR(plan["prepayments"][0]["amount"].get<double>(), prepaid, 1e-6) << where;
            if (std::string(handling) == "shorten" || std::string(handling) == "shorten:auto") {
                EXPECT_EQ(plan["prepayments"][0]["reduce_months"], 2) << where;
            }
            if (std::string(handling) == "shorten:1") {
                EXPECT_EQ(plan["prepayments"][0]["reduce_months"], 1) << where;
            }
            if (std::string(handling) == "shorten:-2") {
                EXPECT_EQ(plan["prepayments"][0]["reduce_months"], -2) << where;
            }
            if (std::string(handling) == "reduce") {
                EXPECT_EQ(plan["prepayments"][0]["reduce_months"], 0) << where;
            }
        }
    }
}

TEST(TessvalePlanProcess, PlanTooLargeForDoublesIsRefused)
{
    // 6 % of 1e308, and 1.5 % of 1.7e308, overflow the interest (rate × balance). No format gets
    // a plan of inf and nan: one line, status 2, nothing out.
    for (const Args& args :
         {PlanArgs("1e308", "12", "6", "principal", "2010-05-20", {"--format", "json"}),
          PlanArgs("1e308", "12", "6", "installment", "2010-05-20"),
          PlanArgs("1.7e308", "2", "1.5", "installment", "2010-05-20", {"--format", "csv"})}) {
        const CProcessResult run = RunPlanProcess(args);
        EXPECT_EQ(run.status, PLAN_EXIT_USAGE) << args[1];
        EXPECT_EQ(run.out, "") << args[1];
        EXPECT_EQ(run.err, "tessvale-plan: 数额过大，无法计算\n") << args[1];
    }
}

// ---------------------------------------------------------------------------------------------
// Bad input (real executable)

TEST(TessvalePlanProcess, BadInputGivesOneLineAndStatus2)
{
    const Args valid = PlanArgs("100", "12", "6", "principal", "2010-05-20");
    const auto with = [&valid](const std::string& option, const std::string& value) {
        Args args = valid;
        for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
            if (args[i] == option) {
                args[i + 1] = value;
                return args;
            }
        }
        args.push_back(option);
        args.push_back(value);
        return args;
    };
    const auto without = [&valid](const std::string& option) {
        Args args;
        for (std::size_t i = 0; i + 1 < valid.size(); i += 2) {
            if (valid[i] != option) {
                args.push_back(valid[i]);
                args.push_back(valid[i + 1]);
            }
        }
        return args;
    };
    const struct {
        const char* name;
        Args args;
    } cases[] = {
        {"trailing text", with("--loan", "12x")},
        {"empty number", with("--loan", "")},
        {"nan", with("--loan", "nan")},
        {"inf", with("--rate", "inf")},
        {"negative inf", with("--rate", "-inf")},
        {"overflow", with("--loan", "1e400")},
        {"plus sign", with("--loan", "+5")},
        {"decimal comma", with("--rate", "4,9")},
        {"hex", with("--loan", "0x10")},
        {"fractional term", with("--months", "12.5")},
        {"term above 360", with("--months", "361")},
        {"term of 0", with("--months", "0")},
        {"negative term", with("--months", "-5")},
        {"loan of 0", with("--loan", "0")},
        {"loan of -0", with("--loan", "-0")},
        {"negative loan", with("--loan", "-100")},
        {"smallest negative loan", with("--loan", "-5e-324")},
        {"negative base rate", with("--rate", "-0.1")},
        {"negative rate change", with("--rate-change", "2010-06-20:-3")},
        {"negative prepayment", with("--prepay", "2010-06-20:-5:reduce")},
        {"negative prepayment with months", with("--prepay", "2010-06-20:-0.01:shorten:2")},
        {"term beyond 32 bits", with("--months", "4294967308")},
        {"30 February", with("--first", "2024-02-30")},
        {"month 13", with("--first", "2024-13-01")},
        {"unpadded date", with("--first", "2024-2-3")},
        {"year 0", with("--first", "0000-06-01")},
        {"unknown method", with("--method", "annuity")},
        {"unknown format", with("--format", "xml")},
        {"unknown mode", with("--prepay", "2010-06-20:5:sooner")},
        {"prepay without mode", with("--prepay", "2010-06-20:5")},
        {"prepay months not a number", with("--prepay", "2010-06-20:5:shorten:two")},
        {"prepay junk after auto", with("--prepay", "2010-06-20:5:shorten:3:auto:x")},
        {"prepay bad date", with("--prepay", "2010-06-31:5:shorten")},
        {"prepay bad amount", with("--prepay", "2010-06-20:nan:reduce")},
        {"rate change without rate", with("--rate-change", "2010-06-20")},
        {"rate change bad rate", with("--rate-change", "2010-06-20:3%")},
        {"missing loan", without("--loan")},
        {"missing months", without("--months")},
        {"missing rate", without("--rate")},
        {"missing method", without("--method")},
        {"missing first", without("--first")},
        {"unknown option", with("--colour", "red")},
        {"stray argument", [&valid] { Args a = valid; a.push_back("extra"); return a; }()},
        {"option twice", [&valid] { Args a = valid; a.insert(a.end(), {"--loan", "5"}); return a; }()},
    };
    for (const auto& c : cases) {
        const CProcessResult run = RunPlanProcess(c.args);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        ASSERT_FALSE(run.err.empty()) << c.name;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.name << ": " << run.err;
        EXPECT_EQ(run.err.rfind("tessvale-plan: ", 0), 0u) << c.name << ": " << run.err;
    }
    // The same arguments without the fault are fine.
    const CProcessResult run = RunPlanProcess(valid);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

TEST(TessvalePlanProcess, NamesTheFaultyValue)
{
    const CProcessResult run = RunPlanProcess(PlanArgs("100", "12", "6", "principal", "2024-02-30"));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tessvale-plan: --first: '2024-02-30' is no date of the calendar\n");
    // A first payment in 9999 dated the later rows in year 10029.
    const CProcessResult late = RunPlanProcess(PlanArgs("100000", "360", "4", "installment", "9999-03-15"));
    EXPECT_EQ(late.status, 2);
    EXPECT_EQ(late.out, "");
    EXPECT_EQ(late.err, "tessvale-plan: --first '9999-03-15': 首个还款日须在1900-01-01到2199-12-31之间\n");
    // The latest first payment's last row is still dated in four digits.
    const CProcessResult latest = RunPlanProcess(PlanArgs("100000", "360", "4", "installment", "2199-12-31"));
    ASSERT_EQ(latest.status, 0) << latest.err;
    EXPECT_NE(latest.out.find("\n2229-11-30 "), std::string::npos);
}

TEST(TessvalePlanProcess, RefusesValuesThatMakeNoLoanInTheFormsOrder)
{
    // Checked as the form checks them: loan, term below 1, term above 360, base rate; a negative
    // value written as its own argument is read as the option's value, not as an option.
    const struct {
        const char* name;
        Args args;
        const char* message;
    } cases[] = {
        {"loan first", PlanArgs("-120", "0", "-6", "principal", "2010-05-20"),
         "tessvale-plan: --loan '-120': 贷款额必须大于0\n"},
        {"then the term", PlanArgs("120", "0", "-6", "principal", "2010-05-20"),
         "tessvale-plan: --months '0': 还款期至少为1个月\n"},
        {"term above 360", PlanArgs("120", "361", "-6", "principal", "2010-05-20"),
         "tessvale-plan: --months '361': 还款期不能超过360个月\n"},
        {"then the rate", PlanArgs("120", "12", "-6", "principal", "2010-05-20"),
         "tessvale-plan: --rate '-6': 贷款利率不能为负数\n"},
        {"a prepayment", PlanArgs("120", "12", "6", "principal", "2010-05-20", {"--prepay", "2010-06-20:-1:none"}),
         "tessvale-plan: --prepay '2010-06-20:-1:none' amount '-1': 提前还款额不能为负数\n"},
        {"a rate change", PlanArgs("120", "12", "6", "principal", "2010-05-20", {"--rate-change=2010-06-20:-1e-9"}),
         "tessvale-plan: --rate-change '2010-06-20:-1e-9' rate '-1e-9': 贷款利率不能为负数\n"},
    };
    for (const auto& c : cases) {
        const CProcessResult run = RunPlanProcess(c.args);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, c.message) << c.name;
    }
}

TEST(TessvalePlanProcess, AcceptsTheSmallestValuesThatMakeALoan)
{
    // A rate of 0 (also written -0), a prepayment of 0, a term of 1 and negative given months
    // (which lengthen the term) remain allowed.
    // 120 over 3 months: 40, 40, then two months more from slot 1 on, 40 / 3 from slot 2.
    const CProcessResult run = RunPlanProcess(PlanArgs(
        "120", "3", "-0", "principal", "2010-05-20",
        {"--prepay", "2010-05-20:0:shorten:-2", "--rate-change", "2010-05-20:0", "--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const Json plan = Json::parse(run.out);
    EXPECT_EQ(plan["resulting_term"], 5);
    EXPECT_EQ(plan["schedule"][1]["principal"].get<double>(), 40.0);
    EXPECT_EQ(plan["schedule"][2]["principal"].get<double>(), 40.0 / 3);
    EXPECT_EQ(plan["schedule"][2]["interest"].get<double>(), 0.0);

    const CProcessResult one = RunPlanProcess(PlanArgs("120", "1", "6", "installment", "2010-05-20"));
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.out.find("\n实际还款期数  1\n"), std::string::npos) << one.out;
}

TEST(TessvalePlanProcess, MethodAndFormatInAnyLetterCaseAndChineseMethodNames)
{
    const std::string principal = RunPlanProcess(PlanArgs("120", "12", "6", "principal", "2010-05-20")).out;
    const std::string installment = RunPlanProcess(PlanArgs("120", "12", "6", "installment", "2010-05-20")).out;
    ASSERT_NE(principal, installment);
    const struct {
        const char* method;
        const std::string* expected;
    } methods[] = {
        {"PRINCIPAL", &principal}, {"Principal", &principal}, {"等额本金", &principal},
        {"InstallMent", &installment}, {"等额本息", &installment},
    };
    for (const auto& c : methods) {
        const CProcessResult run = RunPlanProcess(PlanArgs("120", "12", "6", c.method, "2010-05-20"));
        EXPECT_EQ(run.status, 0) << c.method << ": " << run.err;
        EXPECT_EQ(run.out, *c.expected) << c.method;
    }
    const CProcessResult json = RunPlanProcess(PlanArgs("120", "12", "6", "principal", "2010-05-20", {"--format", "JSON"}));
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out)["resulting_term"], 12);
    const CProcessResult csv = RunPlanProcess(PlanArgs("120", "12", "6", "principal", "2010-05-20", {"--format=Csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.substr(0, 3), "\xEF\xBB\xBF");
    for (const char* wrong : {"等额", "principals", "Équal"}) {
        const CProcessResult run = RunPlanProcess(PlanArgs("120", "12", "6", wrong, "2010-05-20"));
        EXPECT_EQ(run.status, 2) << wrong;
        EXPECT_EQ(run.out, "") << wrong;
    }
}

TEST(TessvalePlanProcess, VersionGoesToStandardOutput)
{
    const CProcessResult run = RunPlanProcess({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, std::string("tessvale-plan ") + TESSVALE_VERSION + "\n");
}

// --help goes to standard output and describes every group of options, each by what a person types.
TEST(TessvalePlanProcess, HelpGoesToStandardOutputAndDescribesEveryOption)
{
    const CProcessResult run = RunPlanProcess({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const struct {
        const char* group;
        std::vector<const char*> texts;
    } groups[] = {
        {"the loan and its bookings", {"--prepay DATE:AMOUNT:MODE[:MONTHS][:auto]", "数额过大，无法计算"}},
        {"组合贷款",
         {"--fund-loan X", "--fund-months N", "--fund-rate R", "--fund-prepay DATE:AMOUNT:MODE",
          "--fund-rate-change DATE:RATE", "\"commercial_payment\"", "组合还款"}},
        {"方案 files", {"--scenario FILE", "--save-scenario FILE"}},
        {"按日计息", {"--daily-interest", "--disbursed YYYY-MM-DD"}},
    };
    for (const auto& group : groups) {
        for (const char* text : group.texts)
            EXPECT_NE(run.out.find(text), std::string::npos) << group.group << ": " << text;
    }
}

TEST(TessvalePlanCommand, InProcessBadInputLeavesOutputEmpty)
{
    // The same command function without a process: bad input leaves the output stream empty.
    const Args args = PlanArgs("120", "12", "6", "principal", "2010-05-20", {"--format", "json", "--months", "0"});
    std::vector<const char*> argv = {"tessvale-plan"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out, err;
    EXPECT_EQ(RunPlanCommand(static_cast<int>(argv.size()), argv.data(), out, err), PLAN_EXIT_USAGE);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "tessvale-plan: --months: At Most 1 required but received 2\n");
}

// ---------------------------------------------------------------------------------------------
// 组合贷款: a 公积金 part beside the commercial loan (real executable)

Args FundArgs(const std::string& loan, const std::string& months, const std::string& rate, const Args& more = {})
{
    Args args = {"--fund-loan", loan, "--fund-months", months, "--fund-rate", rate};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

Args Joined(Args first, const Args& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

nlohmann::ordered_json RunOrderedJson(const Args& args)
{
    const CProcessResult run = RunPlanProcess(Joined(args, {"--format", "json"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return nlohmann::ordered_json::parse(run.out);
}

std::vector<std::string> KeysOf(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Each part is the single loan that its options describe, and every combined figure is the
// commercial part's plus the 公积金 part's, bit for bit, a part that has ended counting as 0.
TEST(TessvalePlanCombined, JsonPartsAreSingleLoansAndCombinedRowsTheirSums)
{
    const struct {
        const char* name;
        Args commercial;
        Args fund;  ///< the 公积金 part's values written as a single loan's options
    } cases[] = {
        {"fund ends first, a prepayment in each part",
         PlanArgs("700000", "360", "4.9", "installment", "2025-01-31",
                  {"--prepay", "2027-03-15:100000:shorten", "--rate-change", "2028-01-01:4.2"}),
         PlanArgs("300000", "240", "3.25", "installment", "2025-01-31",
                  {"--prepay", "2026-01-31:50000:reduce", "--rate-change", "2026-01-01:2.85"})},
        {"commercial ends with its second payment",
         PlanArgs("700000", "360", "4.9", "principal", "2025-01-20", {"--prepay", "2025-01-20:1e9:shorten"}),
         PlanArgs("300000", "360", "3.25", "principal", "2025-01-20")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Args fundOptions;
        for (std::size_t i = 0; i + 1 < c.fund.size(); i += 2) {
            const std::string& option = c.fund[i];
            if (option == "--method" || option == "--first")
                continue;
            fundOptions.push_back("--fund-" + option.substr(2));
            fundOptions.push_back(c.fund[i + 1]);
        }
        const nlohmann::ordered_json combined = RunOrderedJson(Joined(c.commercial, fundOptions));
        const nlohmann::ordered_json commercial = RunOrderedJson(c.commercial);
        const nlohmann::ordered_json fund = RunOrderedJson(c.fund);

        // The existing keys, in their order and with the same values, stay the commercial part's.
        std::vector<std::string> keys = KeysOf(commercial);
        keys.push_back("fund");
        keys.push_back("combined");
        ASSERT_EQ(KeysOf(combined), keys);
        for (auto it = commercial.begin(); it != commercial.end(); ++it)
            EXPECT_EQ(combined[it.key()], it.value()) << it.key();
        EXPECT_EQ(combined["fund"], fund);
        EXPECT_EQ(KeysOf(combined["combined"]), (std::vector<std::string>{"schedule", "summary"}));

        const auto& cRows = commercial["schedule"];
        const auto& fRows = fund["schedule"];
        const auto& rows = combined["combined"]["schedule"];
        ASSERT_EQ(rows.size(), std::max(cRows.size(), fRows.size()));
        ASSERT_NE(cRows.size(), fRows.size()) << "the case must have one part end first";
        const auto partValue = [](const auto& partRows, std::size_t k, const char* key) {
            return k < partRows.size() ? partRows[k][key].template get<double>() : 0.0;
        };
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const auto& row = rows[k];
            const std::string at = "month " + std::to_string(k + 1);
            EXPECT_EQ(KeysOf(row), (std::vector<std::string>{"month", "date", "commercial_payment", "fund_payment",
                                                             "payment", "principal", "interest", "remaining"}))
                << at;
            EXPECT_EQ(row["month"], k + 1);
            EXPECT_EQ(row["date"], (k < cRows.size() ? cRows : fRows)[k]["date"]) << at;
            const double cPayment = partValue(cRows, k, "payment");
            const double fPayment = partValue(fRows, k, "payment");
            ExpectSameDouble(row["commercial_payment"], cPayment, at + " commercial_payment");
            ExpectSameDouble(row["fund_payment"], fPayment, at + " fund_payment");
            ExpectSameDouble(row["payment"], cPayment + fPayment, at + " payment");
            for (const char* key : {"principal", "interest", "remaining"})
                ExpectSameDouble(row[key], partValue(cRows, k, key) + partValue(fRows, k, key), at + " " + key);
        }

        const auto& summary = combined["combined"]["summary"];
        const auto& cs = commercial["summary"];
        const auto& fs = fund["summary"];
        EXPECT_EQ(KeysOf(summary), (std::vector<std::string>{"payment_first", "payment_last", "total_interest",
                                                             "total_paid", "payments", "last_pay_date"}));
        for (const char* key : {"total_interest", "total_paid"})
            ExpectSameDouble(summary[key], cs[key].get<double>() + fs[key].get<double>(), key);
        ExpectSameDouble(summary["payment_first"], rows.front()["payment"].get<double>(), "payment_first");
        ExpectSameDouble(summary["payment_last"], rows.back()["payment"].get<double>(), "payment_last");
        EXPECT_EQ(summary["payments"], rows.size());
        EXPECT_EQ(summary["last_pay_date"], std::max(cs["last_pay_date"].get<std::string>(),
                                                     fs["last_pay_date"].get<std::string>()));
        EXPECT_EQ(summary["last_pay_date"], rows.back()["date"]);
    }
}

// Published combined example: 700,000 at 4.9 % and 300,000 at 3.25 % over 30 years by equal
// installment, 3,715.09 + 1,305.62 = 5,020.71 a month by the annuity formula.
TEST(TessvalePlanCombined, PublishedExampleInEveryFormat)
{
    const Args args = Joined(PlanArgs("700000", "360", "4.9", "installment", "2025-01-15"),
                             FundArgs("300000", "360", "3.25"));
    const nlohmann::ordered_json plan = RunOrderedJson(args);
    const auto& rows = plan["combined"]["schedule"];
    ASSERT_EQ(rows.size(), 360u);
    for (const auto& row : rows) {
        ASSERT_NEAR(row["commercial_payment"].get<double>(), 3715.09, 0.005) << row["month"];
        ASSERT_NEAR(row["fund_payment"].get<double>(), 1305.62, 0.005) << row["month"];
        ASSERT_NEAR(row["payment"].get<double>(), 5020.71, 0.005) << row["month"];
    }
    EXPECT_EQ(plan["combined"]["summary"]["last_pay_date"], "2054-12-15");

    const CProcessResult table = RunPlanProcess(args);
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("\n2025-01-15       1   3715.09     1305.62   5020.71"), std::string::npos);

    const CProcessResult csv = RunPlanProcess(Joined(args, {"--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_NE(csv.out.find("\r\n2054-12-15,360,3715.09,1305.62,5020.71,"), std::string::npos);
}

// The table prints each part as its own table would be printed, then the combined list. By hand:
// 120 over 12 months and 60 over 6 months, both at 6 % by equal principal: 10 + 10 of principal
// and 0.60 + 0.30 of interest in month 1; from month 7 on the commercial part alone; interest
// 3.90 + 1.05 = 4.95.
TEST(TessvalePlanCombined, TableAndCsvPrintTheCombinedListAfterTheParts)
{
    const Args commercial = PlanArgs("120", "12", "6", "principal", "2010-05-20");
    const Args fund = PlanArgs("60", "6", "6", "principal", "2010-05-20");
    const Args args = Joined(commercial, FundArgs("60", "6", "6"));

    const CProcessResult run = RunPlanProcess(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string commercialTable = RunPlanProcess(commercial).out;
    const std::string fundTable = RunPlanProcess(fund).out;
    EXPECT_EQ(run.out,
              "商业贷款\n" + commercialTable + "\n公积金贷款\n" + fundTable +
                  "\n组合还款\n"
                  "还款日期      月份  商贷月供  公积金月供  合计月供  合计本金  合计利息  剩余本金合计\n"
                  "2010-05-20       1     10.60       10.30     20.90     20.00      0.90        160.00\n"
                  "2010-06-20       2     10.55       10.25     20.80     20.00      0.80        140.00\n"
                  "2010-07-20       3     10.50       10.20     20.70     20.00      0.70        120.00\n"
                  "2010-08-20       4     10.45       10.15     20.60     20.00      0.60        100.00\n"
                  "2010-09-20       5     10.40       10.10     20.50     20.00      0.50         80.00\n"
                  "2010-10-20       6     10.35       10.05     20.40     20.00      0.40         60.00\n"
                  "2010-11-20       7     10.30        0.00     10.30     10.00      0.30         50.00\n"
                  "2010-12-20       8     10.25        0.00     10.25     10.00      0.25         40.00\n"
                  "2011-01-20       9     10.20        0.00     10.20     10.00      0.20         30.00\n"
                  "2011-02-20      10     10.15        0.00     10.15     10.00      0.15         20.00\n"
                  "2011-03-20      11     10.10        0.00     10.10     10.00      0.10         10.00\n"
                  "2011-04-20      12     10.05        0.00     10.05     10.00      0.05          0.00\n"
                  "\n"
                  "最后还款日期  2011-04-20\n"
                  "实际还款期数  12\n"
                  "累计还款本金  180.00\n"
                  "累计还款利息  4.95\n"
                  "累计还款总额  184.95\n"
                  "首月还款  20.90 元\n"
                  "末月还款  10.05 元\n");

    // One CSV document: one byte-order mark, three sections, each part's rows as its own CSV.
    const CProcessResult csv = RunPlanProcess(Joined(args, {"--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::string bom = "\xEF\xBB\xBF";
    ASSERT_EQ(csv.out.substr(0, 3), bom);
    EXPECT_EQ(csv.out.find(bom, 3), std::string::npos);
    const auto csvLines = [&bom](const Args& single) {
        return RunPlanProcess(Joined(single, {"--format", "csv"})).out.substr(bom.size());
    };
    EXPECT_EQ(csv.out, bom + "商业贷款\r\n" + csvLines(commercial) + "\r\n公积金贷款\r\n" + csvLines(fund) +
                           "\r\n组合还款\r\n"
                           "还款日期,月份,商贷月供,公积金月供,合计月供,合计本金,合计利息,剩余本金合计\r\n"
                           "2010-05-20,1,10.60,10.30,20.90,20.00,0.90,160.00\r\n"
                           "2010-06-20,2,10.55,10.25,20.80,20.00,0.80,140.00\r\n"
                           "2010-07-20,3,10.50,10.20,20.70,20.00,0.70,120.00\r\n"
                           "2010-08-20,4,10.45,10.15,20.60,20.00,0.60,100.00\r\n"
                           "2010-09-20,5,10.40,10.10,20.50,20.00,0.50,80.00\r\n"
                           "2010-10-20,6,10.35,10.05,20.40,20.00,0.40,60.00\r\n"
                           "2010-11-20,7,10.30,0.00,10.30,10.00,0.30,50.00\r\n"
                           "2010-12-20,8,10.25,0.00,10.25,10.00,0.25,40.00\r\n"
                           "2011-01-20,9,10.20,0.00,10.20,10.00,0.20,30.00\r\n"
                           "2011-02-20,10,10.15,0.00,10.15,10.00,0.15,20.00\r\n"
                           "2011-03-20,11,10.10,0.00,10.10,10.00,0.10,10.00\r\n"
                           "2011-04-20,12,10.05,0.00,10.05,10.00,0.05,0.00\r\n");
}

// The 公积金 part's values are refused as the commercial part's are, after them, each message
// naming the --fund- option; the part's three values go together.
TEST(TessvalePlanCombined, RefusedFundValuesNameThePart)
{
    const Args valid = PlanArgs("120", "12", "6", "principal", "2010-05-20");
    const struct {
        const char* name;
        Args args;
        const char* message;
    } cases[] = {
        {"loan of 0", FundArgs("0", "12", "3"), "tessvale-plan: --fund-loan '0': 贷款额必须大于0\n"},
        {"loan not a number", FundArgs("3e", "12", "3"), "tessvale-plan: --fund-loan: '3e' is not a number\n"},
        {"term of 0", FundArgs("60", "0", "3"), "tessvale-plan: --fund-months '0': 还款期至少为1个月\n"},
        {"term above 360", FundArgs("60", "361", "3"), "tessvale-plan: --fund-months '361': 还款期不能超过360个月\n"},
        {"negative rate", FundArgs("60", "12", "-0.5"), "tessvale-plan: --fund-rate '-0.5': 贷款利率不能为负数\n"},
        {"checked in the form's order", FundArgs("-1", "0", "-1"), "tessvale-plan: --fund-loan '-1': 贷款额必须大于0\n"},
        {"negative prepayment", FundArgs("60", "12", "3", {"--fund-prepay", "2010-06-20:-1:reduce"}),
         "tessvale-plan: --fund-prepay '2010-06-20:-1:reduce' amount '-1': 提前还款额不能为负数\n"},
        {"unknown mode", FundArgs("60", "12", "3", {"--fund-prepay", "2010-06-20:5:sooner"}),
         "tessvale-plan: --fund-prepay '2010-06-20:5:sooner' mode: 'sooner' is not a handling (shorten, reduce or none)\n"},
        {"negative rate change", FundArgs("60", "12", "3", {"--fund-rate-change", "2010-06-20:-1"}),
         "tessvale-plan: --fund-rate-change '2010-06-20:-1' rate '-1': 贷款利率不能为负数\n"},
        {"without its term", {"--fund-loan", "60", "--fund-rate", "3"}, "tessvale-plan: the 公积金 part needs --fund-months\n"},
        {"without its rate", {"--fund-loan", "60", "--fund-months", "12"}, "tessvale-plan: the 公积金 part needs --fund-rate (or --fund-repricing)\n"},
        {"a booking without the part", {"--fund-prepay", "2010-06-20:5:reduce"},
         "tessvale-plan: the 公积金 part needs --fund-loan\n"},
        {"a term without the part", {"--fund-months", "12"}, "tessvale-plan: the 公积金 part needs --fund-loan\n"},
    };
    for (const auto& c : cases) {
        const CProcessResult run = RunPlanProcess(Joined(valid, c.args));
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, c.message) << c.name;
    }
    // The commercial part's values come first.
    const CProcessResult both = RunPlanProcess(Joined(PlanArgs("0", "12", "6", "principal", "2010-05-20"),
                                                      FundArgs("0", "12", "3")));
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.err, "tessvale-plan: --loan '0': 贷款额必须大于0\n");
}

// ---------------------------------------------------------------------------------------------
// Priced rates: LPR + 加点 and the 公积金 table

/// The command function in-process, with its status and both streams.
CProcessResult RunPlanInProcess(const Args& args)
{
    std::vector<const char*> argv = {"tessvale-plan"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out, err;
    CProcessResult result;
    result.status = RunPlanCommand(static_cast<int>(argv.size()), argv.data(), out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

/// A loan first paid on 2021-07-15 at LPR − 30 BP, −60 BP from 2023-09-25, repriced each 1 January.
Args PricedArgs(const Args& more)
{
    Args args = {"--loan", "1000000", "--months", "360", "--method", "installment", "--first", "2021-07-15",
                 "--lpr-spread", "-30", "--spread-change", "2023-09-25:-60"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

struct CPricedStep {
    const char* date;
    double rate;
    int month;  ///< the first payment at the new rate
};

TEST(TessvalePlanPricing, JsonListsTheBookedChangesAndTheRatesFollowThem)
{
    const CProcessResult run = RunPlanInProcess(PricedArgs({"--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::ordered_json plan = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (auto it = plan.begin(); it != plan.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"resulting_term", "last_pay_date", "schedule", "prepayments",
                                              "rates", "summary", "pricing"}));
    const auto& pricing = plan["pricing"];
    std::vector<std::string> pricingKeys;
    for (auto it = pricing.begin(); it != pricing.end(); ++it)
        pricingKeys.push_back(it.key());
    EXPECT_EQ(pricingKeys, (std::vector<std::string>{"spread_bp", "repricing", "repricing_months", "changes"}));
    EXPECT_EQ(pricing["spread_bp"], -30);
    EXPECT_EQ(pricing["repricing"], "01-01");
    EXPECT_EQ(pricing["repricing_months"], 12);

    // Worked out by hand from the LPR table: base 4.65 − 0.30 (LPR before the start, 2021-06-15),
    // the LPR before each 1 January − 0.30, from 2023-09-25 the LPR fixed on 2023-01-01 − 0.60,
    // then − 0.60; from 2026 on LPR 3.50 holds, one change a year up to 2051-01-01 (month 355).
    const std::vector<CPricedStep> steps = {
        {"2022-01-01", 4.35, 7},  {"2023-01-01", 4.00, 19}, {"2023-09-25", 3.70, 28},
        {"2024-01-01", 3.60, 31}, {"2025-01-01", 3.00, 43}, {"2026-01-01", 2.90, 55},
    };
    const auto& changes = pricing["changes"];
    ASSERT_EQ(changes.size(), steps.size() + 25);  // 2027 to 2051
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(changes[i]["date"], steps[i].date);
        EXPECT_EQ(changes[i]["rate"].get<double>(), steps[i].rate) << steps[i].date;
    }
    EXPECT_EQ(changes.back()["date"], "2051-01-01");
    EXPECT_EQ(changes.back()["rate"].get<double>(), 2.90);

    const auto& rates = plan["rates"];
    ASSERT_EQ(rates.size(), 360u);
    double expected = 4.35;  // the priced base rate
    std::size_t next = 0;
    for (int month = 1; month <= 360; ++month) {
        if (next < steps.size() && steps[next].month == month)
            expected = steps[next++].rate;
        EXPECT_EQ(rates[month - 1].get<double>(), expected) << "month " << month;
    }
}

TEST(TessvalePlanPricing, SamePlanAsTheChangesBookedByHand)
{
    // With --rate the base rate stays as typed; the priced changes book exactly as --rate-change.
    const CProcessResult priced = RunPlanInProcess(PricedArgs({"--rate", "4.9", "--format", "json"}));
    ASSERT_EQ(priced.status, 0) << priced.err;
    nlohmann::ordered_json plan = nlohmann::ordered_json::parse(priced.out);
    EXPECT_EQ(plan["rates"][0].get<double>(), 4.9);
    Args byHand = {"--loan", "1000000", "--months", "360", "--rate", "4.9", "--method", "installment",
                   "--first", "2021-07-15", "--format", "json"};
    for (const auto& change : plan["pricing"]["changes"]) {
        byHand.push_back("--rate-change");
        byHand.push_back(change["date"].get<std::string>() + ":" + JsonNumberText(change["rate"].get<double>()));
    }
    const CProcessResult hand = RunPlanInProcess(byHand);
    ASSERT_EQ(hand.status, 0) << hand.err;
    plan.erase("pricing");
    EXPECT_EQ(plan.dump(), nlohmann::ordered_json::parse(hand.out).dump());
}

TEST(TessvalePlanPricing, HandMadeRateChangesAreBookedAfterThePricedOnes)
{
    // A --rate-change from 2024-06-01 (from month 36) wins over the later repricing days to the end.
    const CProcessResult run =
        RunPlanInProcess(PricedArgs({"--rate-change", "2024-06-01:5", "--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const Json plan = Json::parse(run.out);
    EXPECT_EQ(plan["rates"][34].get<double>(), 3.60);
    for (int k = 35; k < 360; ++k)
        EXPECT_EQ(plan["rates"][k].get<double>(), 5.0) << k;
    // The pricing still lists what it booked.
    EXPECT_EQ(plan["pricing"]["changes"].size(), 31u);
}

TEST(TessvalePlanPricing, AnniversaryHalfYearlyWithAnAddedLpr)
{
    // Repriced on 06-15 and 12-15 (a payment day: from the next payment); an LPR of 3.40 assumed
    // from 2026-02-20 reaches 2026-06-15. Hand-worked from the LPR table, spread −30 throughout.
    const CProcessResult run = RunPlanInProcess(
        {"--loan", "500000", "--months", "60", "--method", "principal", "--first", "2021-07-15",
         "--lpr-spread", "-30", "--repricing", "06-15", "--repricing-months", "6", "--lpr", "2026-02-20:3.4",
         "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json plan = Json::parse(run.out);
    EXPECT_EQ(plan["pricing"]["repricing"], "06-15");
    EXPECT_EQ(plan["pricing"]["repricing_months"], 6);
    const std::vector<CPricedStep> steps = {
        {"2021-12-15", 4.35, 7},  {"2022-06-15", 4.15, 13}, {"2022-12-15", 4.00, 19},
        {"2023-06-15", 4.00, 25}, {"2023-12-15", 3.90, 31}, {"2024-06-15", 3.65, 37},
        {"2024-12-15", 3.30, 43}, {"2025-06-15", 3.20, 49}, {"2025-12-15", 3.20, 55},
    };
    const auto& changes = plan["pricing"]["changes"];
    ASSERT_EQ(changes.size(), steps.size());  // 2026-06-15 would be month 61, past the term
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(changes[i]["date"], steps[i].date);
        EXPECT_EQ(changes[i]["rate"].get<double>(), steps[i].rate) << steps[i].date;
        EXPECT_EQ(plan["rates"][steps[i].month - 1].get<double>(), steps[i].rate) << steps[i].date;
    }
    EXPECT_EQ(plan["rates"][0].get<double>(), 4.35);

    // Over 72 months the added value is reached: 3.40 − 0.30 from 2026-06-15.
    const CProcessResult longer = RunPlanInProcess(
        {"--loan", "500000", "--months", "72", "--method", "principal", "--first", "2021-07-15",
         "--lpr-spread", "-30", "--repricing", "06-15", "--repricing-months", "6", "--lpr", "2026-02-20:3.4",
         "--format", "json"});
    ASSERT_EQ(longer.status, 0) << longer.err;
    const Json longerPlan = Json::parse(longer.out);
    EXPECT_EQ(longerPlan["pricing"]["changes"][9]["date"], "2026-06-15");
    EXPECT_EQ(longerPlan["pricing"]["changes"][9]["rate"].get<double>(), 3.1);
}

TEST(TessvalePlanPricing, FundTableOfTheTermWithAnAddedValue)
{
    // First paid 2023-03-15: base from before 2023-02-15, then each 1 January (months 11, 23, 35...).
    const auto fund = [](const std::string& months, const Args& more = {}) {
        Args args = {"--loan", "600000", "--months", months, "--method", "installment",
                     "--first", "2023-03-15", "--fund-repricing", "--format", "json"};
        args.insert(args.end(), more.begin(), more.end());
        const CProcessResult run = RunPlanInProcess(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return Json::parse(run.out);
    };
    const Json above = fund("61");
    EXPECT_EQ(above["rates"][0].get<double>(), 3.10);
    EXPECT_EQ(above["rates"][22].get<double>(), 2.85);
    EXPECT_EQ(above["rates"][34].get<double>(), 2.60);
    EXPECT_EQ(above["pricing"]["spread_bp"], 0);
    EXPECT_EQ(above["pricing"]["repricing"], "01-01");
    EXPECT_EQ(above["pricing"]["repricing_months"], 12);
    const Json upTo5 = fund("60");
    EXPECT_EQ(upTo5["rates"][0].get<double>(), 2.60);
    EXPECT_EQ(upTo5["rates"][22].get<double>(), 2.35);
    EXPECT_EQ(upTo5["rates"][34].get<double>(), 2.10);
    // A value announced on 2026-05-01 counts from 2027-01-01 (month 47).
    const Json added = fund("61", {"--fund-table", "2026-05-01:1.95:2.45"});
    EXPECT_EQ(added["rates"][45].get<double>(), 2.60);
    EXPECT_EQ(added["rates"][46].get<double>(), 2.45);
    // A typed base rate stays.
    const Json typed = fund("61", {"--rate", "3.25"});
    EXPECT_EQ(typed["rates"][0].get<double>(), 3.25);
    EXPECT_EQ(typed["rates"][10].get<double>(), 3.10);
}

TEST(TessvalePlanPricing, TableShowsThePricingAfterTheKeyFigures)
{
    const CProcessResult run = RunPlanInProcess(
        {"--loan", "1000000", "--months", "60", "--method", "installment", "--first", "2021-07-15",
         "--lpr-spread", "-30", "--spread-change", "2023-09-25:-60"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto pricing = run.out.find("\n利率定价  LPR 3.50% + 加点 −60BP，每年1月1日重定价\n");
    ASSERT_NE(pricing, std::string::npos) << run.out;
    EXPECT_LT(run.out.find("\n等额本金还款期数  "), pricing);
    const std::vector<std::string> lines = Lines(run.out.substr(pricing + 1));
    const std::vector<std::string> expected = {
        "利率定价  LPR 3.50% + 加点 −60BP，每年1月1日重定价",
        "首期利率  4.35%",
        "调整日期    起始月份  LPR(%)  加点(BP)  年利率(%)  说明",
        "2022-01-01         7    4.65       -30       4.35  重定价",
        "2023-01-01        19    4.30       -30       4.00  重定价",
        "2023-09-25        28    4.30       -60       3.70  调整加点",
        "2024-01-01        31    4.20       -60       3.60  重定价",
        "2025-01-01        43    3.60       -60       3.00  重定价",
        "2026-01-01        55    3.50       -60       2.90  重定价",
    };
    EXPECT_EQ(lines, expected);
    // Without a pricing rule nothing is added.
    const CProcessResult plain = RunPlanInProcess(PlanArgs("100", "12", "6", "principal", "2010-05-20"));
    EXPECT_EQ(plain.out.find("利率定价"), std::string::npos);
}

TEST(TessvalePlanPricing, BadPricingInputGivesOneLineAndStatus2)
{
    const Args loan = {"--loan", "1000000", "--months", "360", "--method", "installment", "--first", "2021-07-15"};
    const auto with = [&loan](const Args& more) {
        Args args = loan;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const struct {
        Args args;
        const char* message;
    } cases[] = {
        {with({"--lpr-spread", "3.5"}), "--lpr-spread: '3.5' is not a whole number of basis points"},
        {with({"--lpr-spread", ""}), "--lpr-spread: '' is not a whole number of basis points"},
        {with({"--lpr-spread", "+30"}), "--lpr-spread: '+30' is not a whole number of basis points"},
        {with({"--lpr-spread", "99999999999"}), "--lpr-spread: '99999999999' is out of range"},
        {with({"--lpr-spread", "0", "--repricing-months", "4"}),
         "--repricing-months: '4' is not a cycle of 12, 6 or 3 months"},
        {with({"--lpr-spread", "0", "--repricing-months", "012"}),
         "--repricing-months: '012' is not a cycle of 12, 6 or 3 months"},
        {with({"--lpr-spread", "0", "--repricing", "02-30"}), "--repricing: '02-30' is no day of the year"},
        {with({"--lpr-spread", "0", "--repricing", "04-31"}), "--repricing: '04-31' is no day of the year"},
        {with({"--lpr-spread", "0", "--repricing", "13-01"}), "--repricing: '13-01' is no day of the year"},
        {with({"--lpr-spread", "0", "--repricing", "00-10"}), "--repricing: '00-10' is no day of the year"},
        {with({"--lpr-spread", "0", "--repricing", "1-1"}), "--repricing: '1-1' is not a day written MM-DD"},
        {with({"--lpr-spread", "0", "--lpr", "2026-01-20:3.455"}),
         "--lpr '2026-01-20:3.455' rate: '3.455' has more than two decimals"},
        {with({"--lpr", "2026-01-20:3.4", "--lpr-spread", "0", "--lpr", "2026-01-20:3,4"}),
         "--lpr '2026-01-20:3,4' rate: '3,4' is not a rate in percent"},
        {with({"--lpr-spread", "0", "--lpr", "2026-02-30:3.4"}),
         "--lpr '2026-02-30:3.4' date: '2026-02-30' is no date of the calendar"},
        {with({"--lpr-spread", "0", "--lpr", "3.4"}), "--lpr '3.4': expected DATE:RATE"},
        {with({"--lpr-spread", "0", "--spread-change", "2023-09-25:-6.5"}),
         "--spread-change '2023-09-25:-6.5' spread: '-6.5' is not a whole number of basis points"},
        {with({"--lpr-spread", "0", "--spread-change", "2023-09-25"}),
         "--spread-change '2023-09-25': expected DATE:BP"},
        // A rule that a 方案 could not be opened with (CheckPricingRule) is refused before anything
        // is computed or saved.
        {with({"--lpr-spread", "20000"}), "--lpr-spread '20000': 加点必须在-10000到10000基点之间"},
        {with({"--lpr-spread", "-10001"}), "--lpr-spread '-10001': 加点必须在-10000到10000基点之间"},
        {with({"--lpr-spread", "0", "--spread-change", "2023-09-25:10001"}),
         "--spread-change '2023-09-25:10001': 加点必须在-10000到10000基点之间"},
        {with({"--lpr-spread", "0", "--spread-change", "2024-01-01:-30", "--spread-change", "2023-09-25:-60"}),
         "加点调整（2023-09-25）早于前一项（2024-01-01）：加点调整须按日期先后排列"},
        {with({"--fund-repricing", "--fund-table", "2026-01-01:2.1"}),
         "--fund-table '2026-01-01:2.1': expected DATE:RATE:RATE"},
        {with({"--fund-repricing", "--fund-table", "2026-01-01:2.1:2.605"}),
         "--fund-table '2026-01-01:2.1:2.605' rate above 5 years: '2.605' has more than two decimals"},
        {with({"--repricing", "01-01"}), "--repricing requires --lpr-spread"},
        {with({"--lpr", "2026-01-20:3.4"}), "--lpr requires --lpr-spread (or a 方案 priced on the LPR)"},
        {with({"--fund-table", "2026-01-01:2:2.5"}), "--fund-table requires --fund-repricing (or a 方案 priced on the 公积金 table)"},
        {with({"--lpr-spread", "0", "--fund-repricing"}),
         "--lpr-spread excludes --fund-repricing without a 公积金 part (--fund-loan)"},
        {loan, "--rate is required"},
        // Refused prices name their day: LPR 3.60 − 4.00 on 2025-01-01; a typed rate does not help.
        {with({"--rate", "4", "--lpr-spread", "-400"}), "2025-01-01: 贷款利率不能为负数"},
        {with({"--lpr-spread", "0", "--spread-change", "2025-03-01:-400"}), "2025-03-01: 贷款利率不能为负数"},
        // Base rates asked before the tables' first values (the loans start 2019-02-15, 2015-07-20).
        {{"--loan", "1000", "--months", "12", "--method", "principal", "--first", "2019-03-15", "--lpr-spread", "0"},
         "2019-02-15: 该日期之前没有LPR"},
        {{"--loan", "1000", "--months", "12", "--method", "principal", "--first", "2015-08-20", "--fund-repricing"},
         "2015-07-20: 该日期之前没有公积金利率"},
    };
    for (const auto& c : cases) {
        const CProcessResult run = RunPlanInProcess(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.err, std::string("tessvale-plan: ") + c.message + "\n");
    }
    // The real executable too, and a typed base rate before the first LPR is fine.
    const CProcessResult refused = RunPlanProcess(with({"--lpr-spread", "2.5"}));
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    const CProcessResult typed = RunPlanProcess(
        {"--loan", "1000", "--months", "24", "--rate", "4.9", "--method", "principal", "--first", "2019-03-15",
         "--lpr-spread", "0", "--format", "json"});
    ASSERT_EQ(typed.status, 0) << typed.err;
    const Json plan = Json::parse(typed.out);
    EXPECT_EQ(plan["rates"][0].get<double>(), 4.9);
    EXPECT_EQ(plan["pricing"]["changes"][0]["date"], "2020-01-01");
    EXPECT_EQ(plan["pricing"]["changes"][0]["rate"].get<double>(), 4.8);
}

// In a 组合贷款 --fund-repricing prices the 公积金 part and --lpr-spread the commercial one, each
// part exactly as the single loan that its options describe: "fund" is that loan's document, its
// own "pricing" included.
TEST(TessvalePlanPricing, EachPartOfACombinedPlanHasItsOwnRule)
{
    const Args commercial = {"--loan", "1000000", "--months", "360", "--method", "installment",
                             "--first", "2023-03-15", "--lpr-spread", "-30"};
    const Args fundAlone = {"--loan", "600000", "--months", "61", "--method", "installment",
                            "--first", "2023-03-15", "--fund-repricing", "--fund-table", "2026-05-01:1.95:2.45"};
    const Args fund = {"--fund-loan", "600000", "--fund-months", "61", "--fund-repricing",
                       "--fund-table", "2026-05-01:1.95:2.45"};
    const auto json = [](const Args& args) {
        const CProcessResult run = RunPlanInProcess(Joined(args, {"--format", "json"}));
        EXPECT_EQ(run.status, 0) << run.err;
        return nlohmann::ordered_json::parse(run.out.empty() ? "{}" : run.out);
    };
    const nlohmann::ordered_json both = json(Joined(commercial, fund));
    EXPECT_EQ(both["fund"], json(fundAlone));
    const nlohmann::ordered_json single = json(commercial);
    for (auto it = single.begin(); it != single.end(); ++it)
        EXPECT_EQ(both[it.key()], it.value()) << it.key();
    // Both base rates priced (LPR 4.30 − 30 BP before 2023-02-15; 公积金 above 5 years 3.10), and
    // the 公积金 part takes its added value from 2027-01-01 (month 47).
    EXPECT_EQ(both["rates"][0].get<double>(), 4.0);
    EXPECT_EQ(both["fund"]["rates"][0].get<double>(), 3.1);
    EXPECT_EQ(both["fund"]["rates"][46].get<double>(), 2.45);
    EXPECT_EQ(both["pricing"]["spread_bp"], -30);
    EXPECT_EQ(both["fund"]["pricing"]["spread_bp"], 0);

    // A typed --fund-rate stays the 公积金 part's base rate; without --fund-repricing the part is
    // not priced, and without --lpr-spread the commercial part is not either.
    const nlohmann::ordered_json typed = json(Joined(commercial, Joined(fund, {"--fund-rate", "3.25"})));
    EXPECT_EQ(typed["fund"]["rates"][0].get<double>(), 3.25);
    EXPECT_EQ(typed["fund"]["rates"][10].get<double>(), 3.1);
    const nlohmann::ordered_json unpriced =
        json(Joined(PlanArgs("1000000", "360", "4.9", "installment", "2023-03-15", {"--fund-repricing"}),
                    FundArgs("600000", "61", "3.25")));
    EXPECT_FALSE(unpriced.contains("pricing"));
    EXPECT_TRUE(unpriced["fund"].contains("pricing"));
    EXPECT_EQ(unpriced["rates"][0].get<double>(), 4.9);

    // The table prints each part's pricing after that part's key figures.
    const CProcessResult table = RunPlanInProcess(Joined(commercial, fund));
    ASSERT_EQ(table.status, 0) << table.err;
    const auto commercialPricing = table.out.find("利率定价  LPR");
    const auto fundHeading = table.out.find("\n公积金贷款\n");
    const auto fundPricing = table.out.find("利率定价  ", fundHeading);
    EXPECT_LT(commercialPricing, fundHeading);
    EXPECT_NE(fundPricing, std::string::npos);
    EXPECT_LT(fundPricing, table.out.find("\n组合还款\n"));

    // A refused price of the 公积金 part names the part (the loan starts 2015-07-20).
    const CProcessResult refused = RunPlanInProcess(
        {"--loan", "1000", "--months", "12", "--rate", "4", "--method", "principal", "--first", "2015-08-20",
         "--fund-loan", "1000", "--fund-months", "12", "--fund-repricing"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "tessvale-plan: 公积金贷款: 2015-07-20: 该日期之前没有公积金利率\n");
}

}

// ---------------------------------------------------------------------------------------------
// 方案 files: --scenario and --save-scenario (real executable)
// ---------------------------------------------------------------------------------------------

/// A fresh folder for the files of one test, removed with it.
class TessvalePlanScenario : public testing::Test {
protected:
    void SetUp() override
    {
        std::string dirTemplate = (std::filesystem::temp_directory_path() / "tessvale-scenario-XXXXXX").string();
        ASSERT_NE(mkdtemp(dirTemplate.data()), nullptr);
        m_dir = dirTemplate;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream file(m_dir / name, std::ios::binary);
        file << text;
    }

    /// The names in the folder, so that a test sees any file a save left behind.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path m_dir;
};

Args With(Args args, const Args& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST_F(TessvalePlanScenario, SavedThenOpenedGivesTheSameRowsAndSavesTheSameBytes)
{
    const struct {
        const char* name;
        Args args;
    } cases[] = {
        {"no bookings, table", PlanArgs("1000000", "360", "4.9", "installment", "2025-01-15")},
        {"worked-out and given months, rate changes, json",
         PlanArgs("100000", "24", "4.9", "installment", "2024-03-15",
                  {"--prepay", "2024-09-20:20000:shorten", "--prepay", "2025-02-01:5000:shorten:2",
                   "--prepay", "2025-03-20:1000:reduce", "--rate-change", "2025-01-01:3.6",
                   "--rate-change", "2025-06-01:0", "--format", "json"})},
        {"a prepayment above what is owed is cut, csv",
         PlanArgs("120", "12", "6", "principal", "2010-05-20",
                  {"--prepay", "2010-08-20:1000:shorten:auto", "--format", "csv"})},
        {"negative months lengthen the term, 31st of the month, json",
         PlanArgs("50000", "120", "3.25", "principal", "2024-01-31",
                  {"--prepay", "2024-06-30:0:shorten:-12", "--prepay", "2054-01-31:1:reduce", "--format", "json"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = Path("saved.tessvale");
        const CProcessResult save = RunPlanProcess(With(c.args, {"--save-scenario", saved}));
        ASSERT_EQ(save.status, 0) << save.err;
        EXPECT_EQ(save.out, RunPlanProcess(c.args).out);

        // Only the format option is given again: everything else comes from the file.
        Args open = {"--scenario", saved};
        for (std::size_t i = 0; i + 1 < c.args.size(); ++i) {
            if (c.args[i] == "--format")
                open = With(open, {"--format", c.args[i + 1]});
        }
        const CProcessResult opened = RunPlanProcess(open);
        ASSERT_EQ(opened.status, 0) << opened.err;
        EXPECT_EQ(opened.out, save.out);

        const std::string again = Path("again.tessvale");
        ASSERT_EQ(RunPlanProcess({"--scenario", saved, "--save-scenario", again}).status, 0);
        EXPECT_EQ(ReadFile(again), ReadFile(saved));
        EXPECT_EQ(Names(), (std::vector<std::string>{"again.tessvale", "saved.tessvale"}));
        std::filesystem::remove(again);
    }
}

TEST_F(TessvalePlanScenario, TheFileHoldsTheFormAndTheBookingsAsSubmitted)
{
    const std::string saved = Path("plan.tessvale");
    ASSERT_EQ(RunPlanProcess(PlanArgs("100000", "24", "4.9", "installment", "2024-03-15",
                                      {"--prepay", "2024-09-20:20000:shorten", "--rate-change", "2025-01-01:3.6",
                                       "--save-scenario", saved}))
                  .status,
              0);
    CScenario scenario;
    std::string fault;
    ASSERT_TRUE(ReadScenario(ReadFile(saved), scenario, fault)) << fault;
    EXPECT_EQ(scenario.method, METHOD_EQUAL_INSTALLMENT);
    EXPECT_EQ(scenario.firstPayDate, (CLocalDate{2024, 3, 15}));
    EXPECT_FALSE(scenario.combined);
    EXPECT_EQ(scenario.commercial.fields.loanAmount, 100000.0);
    EXPECT_EQ(scenario.commercial.fields.termMonths, 24);
    EXPECT_EQ(scenario.commercial.fields.annualRate, 4.9);
    // The bookings as the options gave them, with their own dates: the months the calculation
    // works out are not saved as months typed.
    EXPECT_EQ(scenario.commercial.prepayments,
              (std::vector<CPrepaymentBooking>{{{2024, 9, 20}, 20000.0, PREPAY_SHORTEN_TERM, 0, 0}}));
    EXPECT_EQ(scenario.commercial.rateChanges, (std::vector<CRateBooking>{{{2025, 1, 1}, 3.6}}));

    // Opened and calculated: 2024-09-20 is slot 7 (six payment days from 15 March to 15 September,
    // plus one), 2025-01-01 slot 10; the prepayment's months are worked out again (the JSON list
    // shows 4) and the change reaches the end of the term.
    CPlanModel model;
    model.SetPlan(scenario);
    ASSERT_FALSE(model.Calculate(BuiltInRateTables()).has_value());
    const CPlanTable& t = model.Calculation().parts[PART_COMMERCIAL].table;
    EXPECT_EQ(t.m_prepay[7], 20000.0);
    EXPECT_EQ(t.m_prepayModeAt[7], PREPAY_SHORTEN_TERM);
    EXPECT_EQ(t.m_reduceMonthsAt[7], 4);
    EXPECT_FALSE(t.m_rateChangedAt[9]);
    EXPECT_TRUE(t.m_rateChangedAt[10] && t.m_rateChangedAt[23] && !t.m_rateChangedAt[24]);
    EXPECT_EQ(t.m_rate[23], 3.6);
}

TEST_F(TessvalePlanScenario, OptionsReplaceTheFilesFieldsAndBookAfterItsBookings)
{
    const std::string saved = Path("plan.tessvale");
    ASSERT_EQ(RunPlanProcess(PlanArgs("100000", "24", "4.9", "installment", "2024-03-15",
                                      {"--prepay", "2024-09-20:20000:reduce", "--rate-change", "2025-01-01:3.6",
                                       "--save-scenario", saved}))
                  .status,
              0);

    // Another loan, rate and method on the same bookings: as if typed with them.
    const CProcessResult replaced = RunPlanProcess({"--scenario", saved, "--loan", "80000", "--rate", "5.5",
                                                    "--method", "principal", "--format", "json"});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(replaced.out, RunPlanProcess(PlanArgs("80000", "24", "5.5", "principal", "2024-03-15",
                                                    {"--prepay", "2024-09-20:20000:reduce", "--rate-change",
                                                     "2025-01-01:3.6", "--format", "json"}))
                                .out);

    // A longer term: the file's bookings are booked afresh on the changed form, and a booked rate
    // change reaches the current term, so 3.6 holds from slot 10 up to month 36 (it does not stop
    // at the 24 months it was booked with); the plan is the one typed with 36 months.
    const CProcessResult longer = RunPlanProcess({"--scenario", saved, "--months", "36", "--format", "json"});
    ASSERT_EQ(longer.status, 0) << longer.err;
    const Json rates = Json::parse(longer.out)["rates"];
    ASSERT_EQ(rates.size(), 36u);
    EXPECT_EQ(rates[9].get<double>(), 4.9);
    for (int k = 10; k < 36; ++k)
        EXPECT_EQ(rates[k].get<double>(), 3.6) << "month " << k + 1;
    EXPECT_EQ(longer.out, RunPlanProcess(PlanArgs("100000", "36", "4.9", "installment", "2024-03-15",
                                                  {"--prepay", "2024-09-20:20000:reduce", "--rate-change",
                                                   "2025-01-01:3.6", "--format", "json"}))
                              .out);

    // A later first payment date: the bookings keep their dates and fall on other payments (slot
    // 4 for the prepayment, slot 7 for the change), as typed with that date.
    const CProcessResult moved = RunPlanProcess({"--scenario", saved, "--first", "2024-06-15", "--format", "json"});
    ASSERT_EQ(moved.status, 0) << moved.err;
    const Json movedPlan = Json::parse(moved.out);
    EXPECT_EQ(movedPlan["prepayments"][0]["month"], 5);
    EXPECT_EQ(movedPlan["rates"][6].get<double>(), 4.9);
    EXPECT_EQ(movedPlan["rates"][7].get<double>(), 3.6);
    EXPECT_EQ(moved.out, RunPlanProcess(PlanArgs("100000", "24", "4.9", "installment", "2024-06-15",
                                                 {"--prepay", "2024-09-20:20000:reduce", "--rate-change",
                                                  "2025-01-01:3.6", "--format", "json"}))
                             .out);

    // A prepayment given on the command line at the file's slot wins; a rate change books after the
    // file's from its own slot on.
    const CProcessResult added = RunPlanProcess({"--scenario", saved, "--prepay", "2024-10-01:5000:reduce",
                                                 "--rate-change", "2025-06-01:3", "--format", "json"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, RunPlanProcess(PlanArgs("100000", "24", "4.9", "installment", "2024-03-15",
                                                 {"--prepay", "2024-09-20:20000:reduce", "--rate-change",
                                                  "2025-01-01:3.6", "--prepay", "2024-10-01:5000:reduce",
                                                  "--rate-change", "2025-06-01:3", "--format", "json"}))
                             .out);
    EXPECT_EQ(Json::parse(added.out)["prepayments"][0]["amount"].get<double>(), 5000.0);
}

TEST_F(TessvalePlanScenario, BadFilesAreRefusedWithTheFault)
{
    const std::string good = Path("good.tessvale");
    ASSERT_EQ(RunPlanProcess(PlanArgs("100", "12", "6", "principal", "2010-05-20", {"--save-scenario", good})).status,
              0);
    const std::string text = ReadFile(good);
    const auto replacedIn = [](std::string changed, const std::string& from, const std::string& to) {
        const auto at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            changed.replace(at, from.size(), to);
        return changed;
    };
    const auto replaced = [&](const std::string& from, const std::string& to) { return replacedIn(text, from, to); };
    // The file with one prepayment, `entry` (format 2 saves its date, not a slot).
    const auto withPrepayment = [&replaced](const std::string& entry) {
        return replaced("\"prepayments\": []", "\"prepayments\": [" + entry + "]");
    };
    Write("not-json.tessvale", "not a plan");
    Write("newer.tessvale", replaced("\"format\": 2", "\"format\": 3"));
    Write("no-loan.tessvale", replaced("\"loan_amount\": 100.0", "\"loan_amount\": 0"));
    Write("twice.tessvale", replaced("\"loan_amount\": 100.0", "\"loan_amount\": 100.0, \"loan_amount\": 7"));
    Write("no-day.tessvale",
          withPrepayment(R"({"date": "2010-06-31", "amount": 1.0, "handling": 1, "months": 0, "auto": false})"));
    // In a format 2 file a booking's slot (as format 1 wrote it) does not stand for its date.
    Write("no-date.tessvale",
          withPrepayment(R"({"slot": 2, "amount": 1.0, "handling": 1, "months": 0, "auto": false})"));
    // A format 1 file still opens with its bookings as slots, checked as ever.
    Write("slot.tessvale",
          replacedIn(withPrepayment(R"({"slot": 361, "amount": 1.0, "handling": 1, "months": 0, "auto": false})"),
                     "\"format\": 2", "\"format\": 1"));
    Write("months.tessvale",
          withPrepayment(R"({"date": "2010-06-20", "amount": 1.0, "handling": 0, "months": 361, "auto": false})"));
    Write("months-low.tessvale",
          withPrepayment(R"({"date": "2010-06-20", "amount": 0.0, "handling": 0, "months": -2147483648, "auto": false})"));
    Write("no-handling.tessvale",
          withPrepayment(R"({"date": "2010-06-20", "amount": 1.0, "handling": -1, "months": 0, "auto": false})"));
    Write("combined.tessvale", replaced("\"combined\": false", "\"combined\": true"));
    Write("huge.tessvale", text + std::string(SCENARIO_MAX_BYTES, ' '));
    std::filesystem::create_directory(Path("folder.tessvale"));

    const struct {
        const char* file;
        std::string fault;
    } cases[] = {
        {"missing.tessvale", "cannot be opened (No such file or directory)"},
        {"folder.tessvale", "is a folder, not a file"},
        {"not-json.tessvale", "方案文件不是有效的 JSON（第 2 字节处）"},
        {"newer.tessvale", "方案文件格式较新（格式 3），请升级 Tessvale"},
        {"no-loan.tessvale", "商业贷款.贷款额必须大于0"},
        {"twice.tessvale", "方案文件中的字段“loan_amount”出现了两次"},
        {"no-day.tessvale", "商业贷款.提前还款第1项.日期不是日历上存在的日期"},
        {"no-date.tessvale", "缺少商业贷款.提前还款第1项.日期（commercial.prepayments[0].date）"},
        {"slot.tessvale", "商业贷款.提前还款第1项.期次必须在1到360之间"},
        {"months.tessvale", "商业贷款.提前还款第1项.减少还款期须在-360到360之间"},
        {"months-low.tessvale", "商业贷款.提前还款第1项.减少还款期须在-360到360之间"},
        {"no-handling.tessvale", "商业贷款.提前还款第1项.请选择处理方式"},
        {"combined.tessvale", "缺少公积金贷款（fund）"},
        {"huge.tessvale", "方案文件过大（超过1 MiB），不是方案文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CProcessResult run = RunPlanProcess({"--scenario", Path(c.file), "--format", "json"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tessvale-plan: --scenario '" + Path(c.file) + "': " + c.fault + "\n");
    }

    // The edges that the form takes open: months of ±360, and an amount of 0 without a handling.
    for (const char* entry :
         {R"({"date": "2010-06-20", "amount": 1.0, "handling": 0, "months": 360, "auto": false})",
          R"({"date": "2010-06-20", "amount": 1.0, "handling": 0, "months": -360, "auto": true})",
          R"({"date": "2010-06-20", "amount": 0.0, "handling": -1, "months": 0, "auto": false})"}) {
        SCOPED_TRACE(entry);
        Write("edge.tessvale", withPrepayment(entry));
        const CProcessResult run = RunPlanProcess({"--scenario", Path("edge.tessvale"), "--format", "json"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }

    // A value on the command line is checked as ever, over a good file.
    const CProcessResult badOption = RunPlanProcess({"--scenario", good, "--months", "361"});
    EXPECT_EQ(badOption.status, 2);
    EXPECT_EQ(badOption.out, "");
    EXPECT_EQ(badOption.err, "tessvale-plan: --months '361': 还款期不能超过360个月\n");
}

TEST_F(TessvalePlanScenario, AFailedOrRefusedSaveLeavesTheOldFileAndNothingBeside)
{
    const std::string saved = Path("plan.tessvale");
    ASSERT_EQ(RunPlanProcess(PlanArgs("100", "12", "6", "principal", "2010-05-20", {"--save-scenario", saved})).status,
              0);
    const std::string before = ReadFile(saved);
    std::filesystem::create_directories(Path("folder.tessvale/inside"));

    const struct {
        const char* name;
        Args args;
        std::string err;
    } cases[] = {
        {"the plan is refused", PlanArgs("0", "12", "6", "principal", "2010-05-20", {"--save-scenario", saved}),
         "tessvale-plan: --loan '0': 贷款额必须大于0\n"},
        {"a folder that does not exist",
         PlanArgs("100", "12", "6", "principal", "2010-05-20", {"--save-scenario", Path("none/plan.tessvale")}),
         "tessvale-plan: --save-scenario '" + Path("none/plan.tessvale") +
             "': cannot be written (No such file or directory)\n"},
        {"a folder in the file's place",
         PlanArgs("100", "12", "6", "principal", "2010-05-20", {"--save-scenario", Path("folder.tessvale")}),
         "tessvale-plan: --save-scenario '" + Path("folder.tessvale") + "': cannot be written (Is a directory)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CProcessResult run = RunPlanProcess(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(ReadFile(saved), before);
        EXPECT_EQ(Names(), (std::vector<std::string>{"folder.tessvale", "plan.tessvale"}));
    }

    // A successful save replaces the file.
    ASSERT_EQ(RunPlanProcess(PlanArgs("200", "12", "6", "principal", "2010-05-20", {"--save-scenario", saved})).status,
              0);
    EXPECT_NE(ReadFile(saved), before);
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder.tessvale", "plan.tessvale"}));
}

// --save-scenario replaces what a link names, keeps the file's mode, and saves no rule that the
// file could not be opened with.
TEST_F(TessvalePlanScenario, SavingKeepsTheModeFollowsALinkAndSavesNothingRefused)
{
    const std::string real = Path("real.tessvale");
    Write("real.tessvale", "old");
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    std::filesystem::create_symlink("real.tessvale", m_dir / "link.tessvale");
    const Args plan = PlanArgs("100", "12", "6", "principal", "2010-05-20");
    ASSERT_EQ(RunPlanProcess(With(plan, {"--save-scenario", Path("link.tessvale")})).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "link.tessvale"));
    EXPECT_EQ(std::filesystem::read_symlink(m_dir / "link.tessvale"), "real.tessvale");
    EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string saved = ReadFile(real);
    ASSERT_EQ(RunPlanProcess({"--scenario", Path("link.tessvale"), "--save-scenario", Path("again.tessvale")}).status, 0);
    EXPECT_EQ(ReadFile(Path("again.tessvale")), saved);

    for (const Args& refused : {With(plan, {"--lpr-spread", "20000"}),
                                With(plan, {"--lpr-spread", "0", "--spread-change", "2011-01-01:0", "--spread-change",
                                            "2010-12-01:0"})}) {
        const CProcessResult run = RunPlanProcess(With(refused, {"--save-scenario", Path("refused.tessvale")}));
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"again.tessvale", "link.tessvale", "real.tessvale"}));
}

// A 组合贷款 is saved with its 公积金 part and opened again to the same plan, in every format.
TEST_F(TessvalePlanScenario, ACombinedPlanSavedThenOpenedGivesTheSameRows)
{
    const Args args = Joined(PlanArgs("100000", "24", "4.9", "installment", "2024-03-15",
                                      {"--prepay", "2024-09-20:20000:shorten", "--rate-change", "2025-01-01:3.6"}),
                             FundArgs("50000", "36", "3.1",
                                      {"--fund-prepay", "2024-06-20:5000:reduce", "--fund-rate-change", "2025-01-01:2.85"}));
    const std::string saved = Path("both.tessvale");
    for (const char* format : {"table", "csv", "json"}) {
        SCOPED_TRACE(format);
        const CProcessResult save = RunPlanProcess(Joined(args, {"--format", format, "--save-scenario", saved}));
        ASSERT_EQ(save.status, 0) << save.err;
        EXPECT_EQ(save.out, RunPlanProcess(Joined(args, {"--format", format})).out);
        const CProcessResult opened = RunPlanProcess({"--scenario", saved, "--format", format});
        ASSERT_EQ(opened.status, 0) << opened.err;
        EXPECT_EQ(opened.out, save.out);
    }
    const std::string again = Path("again.tessvale");
    ASSERT_EQ(RunPlanProcess({"--scenario", saved, "--save-scenario", again}).status, 0);
    EXPECT_EQ(ReadFile(again), ReadFile(saved));

    // The file holds both parts, each with its bookings as the options submitted them.
    CScenario scenario;
    std::string fault;
    ASSERT_TRUE(ReadScenario(ReadFile(saved), scenario, fault)) << fault;
    EXPECT_TRUE(scenario.combined);
    EXPECT_EQ(scenario.commercial.fields.loanAmount, 100000.0);
    EXPECT_EQ(scenario.fund.fields.loanAmount, 50000.0);
    EXPECT_EQ(scenario.fund.fields.termMonths, 36);
    EXPECT_EQ(scenario.fund.fields.annualRate, 3.1);
    EXPECT_EQ(scenario.fund.prepayments,
              (std::vector<CPrepaymentBooking>{{{2024, 6, 20}, 5000.0, PREPAY_LOWER_PAYMENT, 0, 0}}));
    EXPECT_EQ(scenario.fund.rateChanges, (std::vector<CRateBooking>{{{2025, 1, 1}, 2.85}}));
    EXPECT_EQ(scenario.commercial.prepayments,
              (std::vector<CPrepaymentBooking>{{{2024, 9, 20}, 20000.0, PREPAY_SHORTEN_TERM, 0, 0}}));
    EXPECT_EQ(scenario.commercial.rateChanges, (std::vector<CRateBooking>{{{2025, 1, 1}, 3.6}}));
    // Calculated: 2024-06-20 belongs to the payment of 2024-07-15, slot 4 of a plan first paid
    // 2024-03-15; 2025-01-01 to that of 2025-01-15, slot 10.
    CPlanModel model;
    model.SetPlan(scenario);
    ASSERT_FALSE(model.Calculate(BuiltInRateTables()).has_value());
    const CPlanTable& fund = model.Calculation().parts[PART_FUND].table;
    EXPECT_EQ(fund.m_prepay[4], 5000.0);
    EXPECT_EQ(fund.m_prepayModeAt[4], PREPAY_LOWER_PAYMENT);
    EXPECT_EQ(fund.m_rate[10], 2.85);
    EXPECT_EQ(model.Calculation().parts[PART_COMMERCIAL].table.m_prepay[7], 20000.0);
}

// The --fund- options act on a combined file's 公积金 part as --loan and --prepay act on the
// commercial part: a value given replaces the file's, a booking comes after the file's; a file of
// one loan takes a 公积金 part from the options and is saved combined.
TEST_F(TessvalePlanScenario, FundOptionsReplaceTheFilesFundFieldsAndBookAfterItsBookings)
{
    const Args commercial = PlanArgs("100000", "24", "4.9", "installment", "2024-03-15");
    const Args fundBookings = {"--fund-prepay", "2024-06-20:5000:reduce"};
    const std::string saved = Path("both.tessvale");
    ASSERT_EQ(RunPlanProcess(Joined(commercial, FundArgs("50000", "36", "3.1", Joined(fundBookings, {"--save-scenario", saved}))))
                  .status,
              0);

    const CProcessResult replaced = RunPlanProcess({"--scenario", saved, "--fund-loan", "40000", "--fund-rate", "2.85",
                                                    "--fund-prepay", "2025-01-20:1000:shorten", "--format", "json"});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(replaced.out,
              RunPlanProcess(Joined(commercial, FundArgs("40000", "36", "2.85",
                                                         Joined(fundBookings, {"--fund-prepay", "2025-01-20:1000:shorten",
                                                                               "--format", "json"}))))
                  .out);

    // A file of one loan and a 公积金 part on the command line.
    const std::string single = Path("single.tessvale");
    ASSERT_EQ(RunPlanProcess(Joined(commercial, {"--save-scenario", single})).status, 0);
    const std::string combined = Path("combined.tessvale");
    const CProcessResult added =
        RunPlanProcess(Joined({"--scenario", single, "--save-scenario", combined}, FundArgs("50000", "36", "3.1", fundBookings)));
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, RunPlanProcess(Joined(commercial, FundArgs("50000", "36", "3.1", fundBookings))).out);
    CScenario scenario;
    std::string fault;
    ASSERT_TRUE(ReadScenario(ReadFile(combined), scenario, fault)) << fault;
    EXPECT_TRUE(scenario.combined);
    EXPECT_EQ(scenario.fund.fields.loanAmount, 50000.0);
    // Without a combined file the part's values are all needed.
    const CProcessResult partial = RunPlanProcess({"--scenario", single, "--fund-loan", "50000"});
    EXPECT_EQ(partial.status, 2);
    EXPECT_EQ(partial.err, "tessvale-plan: the 公积金 part needs --fund-months\n");
}

// A base rate priced by the command line is saved as the rate the plan was calculated with, so
// that the file opens to the same plan.
TEST_F(TessvalePlanScenario, APricedBaseRateIsSavedAsCalculated)
{
    const Args args = {"--loan", "1000000", "--months", "360", "--method", "installment", "--first", "2021-07-15",
                       "--lpr-spread", "-30", "--fund-loan", "300000", "--fund-months", "240", "--fund-repricing",
                       "--format", "json"};
    const std::string saved = Path("priced.tessvale");
    const CProcessResult save = RunPlanProcess(Joined(args, {"--save-scenario", saved}));
    ASSERT_EQ(save.status, 0) << save.err;
    const CProcessResult opened = RunPlanProcess({"--scenario", saved, "--format", "json"});
    ASSERT_EQ(opened.status, 0) << opened.err;
    // The file keeps each part's rule, which every calculation prices again: the schedules are
    // the same bit for bit, and the pricing of each part is shown again, the same as the first
    // run's.
    const nlohmann::ordered_json original = nlohmann::ordered_json::parse(save.out);
    const nlohmann::ordered_json reopened = nlohmann::ordered_json::parse(opened.out);
    EXPECT_EQ(original["rates"][0].get<double>(), 4.35);
    EXPECT_EQ(original["fund"]["rates"][0].get<double>(), 3.25);
    for (const char* key : {"resulting_term", "last_pay_date", "schedule", "prepayments", "rates", "summary"}) {
        EXPECT_EQ(reopened[key].dump(), original[key].dump()) << key;
        EXPECT_EQ(reopened["fund"][key].dump(), original["fund"][key].dump()) << "fund " << key;
    }
    EXPECT_EQ(reopened["combined"].dump(), original["combined"].dump());
    ASSERT_TRUE(original.contains("pricing"));
    ASSERT_TRUE(original["fund"].contains("pricing"));
    ASSERT_TRUE(reopened.contains("pricing"));
    ASSERT_TRUE(reopened["fund"].contains("pricing"));
    EXPECT_EQ(reopened["pricing"], original["pricing"]);
    EXPECT_EQ(reopened["fund"]["pricing"], original["fund"]["pricing"]);
    EXPECT_FALSE(reopened["pricing"]["changes"].empty());
    EXPECT_FALSE(reopened["fund"]["pricing"]["changes"].empty());
    // Nothing else differs: the whole document is written with the same bytes.
    EXPECT_EQ(opened.out, save.out);

    // The table shows the pricing too, under each part.
    const CProcessResult table = RunPlanProcess({"--scenario", saved});
    ASSERT_EQ(table.status, 0) << table.err;
    const auto commercialPricing = table.out.find("\n利率定价  LPR 3.50% + 加点 −30BP，每年1月1日重定价\n首期利率  4.35%\n");
    const auto fundHeading = table.out.find("\n公积金贷款\n");
    EXPECT_NE(commercialPricing, std::string::npos) << table.out;
    EXPECT_LT(commercialPricing, fundHeading);
    EXPECT_NE(table.out.find("\n利率定价  ", fundHeading), std::string::npos);

    // The rules themselves are kept with their parts, as the window keeps them.
    CScenario scenario;
    std::string fault;
    ASSERT_TRUE(ReadScenario(ReadFile(saved), scenario, fault)) << fault;
    EXPECT_EQ(scenario.commercial.pricing.kind, EPricingKind::Lpr);
    EXPECT_EQ(scenario.commercial.pricing.spreadBp, -30);
    EXPECT_TRUE(scenario.commercial.pricing.priceBaseRate);
    EXPECT_EQ(scenario.fund.pricing.kind, EPricingKind::Fund);

    // Saved again without pricing options, the file's rules stay.
    const std::string again = Path("again.tessvale");
    ASSERT_EQ(RunPlanProcess({"--scenario", saved, "--save-scenario", again}).status, 0);
    EXPECT_EQ(ReadFile(again), ReadFile(saved));
}

// Every planner option survives a save and an open: the plan opened from the file is the plan the
// options described, the same JSON bytes, and saving it again writes the same file.
TEST_F(TessvalePlanScenario, EachOptionSurvivesASaveAndAnOpen)
{
    const Args installment = PlanArgs("100000", "60", "4.9", "installment", "2024-03-15");
    const Args priced = {"--loan", "1000000", "--months", "360", "--method", "installment", "--first", "2021-07-15"};
    const struct {
        const char* name;
        Args args;
    } cases[] = {
        {"plain loan, equal principal", PlanArgs("1000000", "360", "4.9", "principal", "2025-01-15")},
        {"plain loan, equal installment, one payment", PlanArgs("100", "1", "6", "installment", "2010-05-20")},
        {"prepayments of each handling",
         Joined(installment,
                {"--prepay", "2024-06-20:5000:shorten",       // months worked out by the search
                 "--prepay", "2024-09-20:5000:shorten:auto",  // worked out, 自动调整 on
                 "--prepay", "2025-01-20:3000:shorten:6",     // months given
                 "--prepay", "2025-03-20:2000:shorten:-3",    // given months that lengthen the term
                 "--prepay", "2025-06-20:4000:reduce",
                 "--prepay", "2025-09-20:1000:reduce:7",      // months given with reduce count for nothing
                 "--prepay", "2026-01-20:0:none",             // an amount of 0 needs no handling
                 "--prepay", "2024-01-01:99:shorten",         // before the first payment: books nothing
                 "--prepay", "2028-01-20:999999:shorten:auto"})},  // cut to what is owed, ends the plan
        {"months given at their bounds",
         Joined(PlanArgs("100000", "60", "4.9", "principal", "2024-03-15"),
                {"--prepay", "2024-06-20:100:shorten:-360",  // the term becomes 360
                 "--prepay", "2030-09-20:0:shorten:360"})},  // given months never end a plan that owes
        {"two prepayments in one month, the later one stays",
         Joined(installment, {"--prepay", "2024-09-16:7000:reduce", "--prepay", "2024-10-14:3000:shorten:2"})},
        {"rate changes",
         Joined(installment, {"--rate-change", "2024-07-01:4.2", "--rate-change", "2025-01-01:3.6",
                              "--rate-change", "2025-06-01:0", "--rate-change", "2025-06-10:1",  // same month
                              "--rate-change", "2024-01-01:9"})},                              // before the first
        {"LPR half-yearly on an anniversary with spread changes",
         Joined(priced, {"--lpr-spread", "-30", "--repricing", "06-15", "--repricing-months", "6",
                         "--spread-change", "2023-09-25:-60", "--spread-change", "2024-10-31:-45"})},
        {"LPR quarterly under a typed base rate, with bookings after the priced changes",
         Joined(priced, {"--rate", "4.9", "--lpr-spread", "15", "--repricing-months", "3", "--rate-change",
                         "2030-01-01:3", "--prepay", "2025-01-01:100000:reduce"})},
        {"公积金 table, single loan, base rate priced",
         {"--loan", "600000", "--months", "61", "--method", "installment", "--first", "2023-03-15", "--fund-repricing"}},
        {"公积金 table, single loan of up to 5 years, base rate typed",
         {"--loan", "600000", "--months", "60", "--rate", "3.25", "--method", "principal", "--first", "2023-03-15",
          "--fund-repricing"}},
        {"组合贷款 with bookings in both parts",
         Joined(PlanArgs("100000", "24", "4.9", "installment", "2024-03-15",
                         {"--prepay", "2024-09-20:20000:shorten", "--rate-change", "2025-01-01:3.6"}),
                FundArgs("50000", "36", "3.1",
                         {"--fund-prepay", "2024-06-20:5000:reduce", "--fund-prepay", "2025-01-20:1000:shorten:auto",
                          "--fund-prepay", "2025-02-20:0:none", "--fund-rate-change", "2025-01-01:2.85"}))},
        {"组合贷款 with both parts priced",
         Joined(priced, {"--lpr-spread", "-30", "--fund-loan", "600000", "--fund-months", "61", "--fund-repricing",
                         "--fund-prepay", "2024-01-20:100000:shorten"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = Path("saved.tessvale");
        const CProcessResult save = RunPlanProcess(Joined(c.args, {"--format", "json", "--save-scenario", saved}));
        ASSERT_EQ(save.status, 0) << save.err;
        const CProcessResult opened = RunPlanProcess({"--scenario", saved, "--format", "json"});
        ASSERT_EQ(opened.status, 0) << opened.err;
        const Json before = Json::parse(save.out);
        const Json after = Json::parse(opened.out);
        EXPECT_TRUE(after == before) << "what opening the file changed: "
                                     << Json::diff(before, after).dump().substr(0, 2000);
        // Every double is written in its shortest round-trip form: equal bytes are equal bits.
        if (after == before) {
            EXPECT_TRUE(opened.out == save.out) << "the same values written with other bytes";
        }

        const std::string again = Path("again.tessvale");
        ASSERT_EQ(RunPlanProcess({"--scenario", saved, "--save-scenario", again}).status, 0);
        EXPECT_EQ(ReadFile(again), ReadFile(saved));
        EXPECT_EQ(Names(), (std::vector<std::string>{"again.tessvale", "saved.tessvale"}));
        std::filesystem::remove(again);
        std::filesystem::remove(saved);
    }
}

// A rule the reader would refuse is refused before anything is written: no file appears, an old
// file stays whole, and nothing is left beside it.
TEST_F(TessvalePlanScenario, ARuleTheReaderRefusesIsNeverSaved)
{
    const Args loan = {"--loan", "1000000", "--months", "120", "--method", "installment", "--first", "2021-07-15"};
    const std::string fresh = Path("fresh.tessvale");
    const CProcessResult run = RunPlanProcess(Joined(loan, {"--lpr-spread", "20000", "--save-scenario", fresh}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tessvale-plan: --lpr-spread '20000': 加点必须在-10000到10000基点之间\n");
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_TRUE(Names().empty());

    Write("old.tessvale", "old");
    const CProcessResult over =
        RunPlanProcess(Joined(loan, {"--lpr-spread", "20000", "--save-scenario", Path("old.tessvale")}));
    EXPECT_EQ(over.status, 2);
    EXPECT_EQ(over.out, "");
    EXPECT_EQ(ReadFile(Path("old.tessvale")), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"old.tessvale"}));

    // The greatest spread the reader takes is saved and opens.
    const std::string edge = Path("edge.tessvale");
    const CProcessResult saved = RunPlanProcess(Joined(loan, {"--lpr-spread", "10000", "--save-scenario", edge}));
    ASSERT_EQ(saved.status, 0) << saved.err;
    const CProcessResult opened = RunPlanProcess({"--scenario", edge});
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.out, saved.out);
}

// A priced file opened with a longer term prices the whole new term: months 121 to 240 of a
// 120-month loan at LPR − 30 BP keep the rule (they never fall back to the base rate).
TEST_F(TessvalePlanScenario, APricedFileLengthenedStaysPriced)
{
    const Args loan = {"--loan", "1000000", "--method", "installment", "--first", "2021-07-15", "--lpr-spread", "-30"};
    const std::string saved = Path("priced.tessvale");
    ASSERT_EQ(RunPlanProcess(Joined(loan, {"--months", "120", "--save-scenario", saved})).status, 0);
    const CProcessResult longer = RunPlanProcess({"--scenario", saved, "--months", "240", "--format", "json"});
    ASSERT_EQ(longer.status, 0) << longer.err;
    const Json plan = Json::parse(longer.out);
    const Json& rates = plan["rates"];
    ASSERT_EQ(rates.size(), 240u);
    // By hand from the LPR table: base 4.65 − 0.30 (the LPR before the loan's start, 2021-06-15);
    // from 2026-01-01 (month 55) on the LPR of 2025-05-20, 3.50, holds: 3.20 to the end. The last
    // repricing day is 2041-01-01, month 235.
    EXPECT_EQ(rates[0].get<double>(), 4.35);
    for (int month = 121; month <= 240; ++month)
        EXPECT_EQ(rates[month - 1].get<double>(), 3.2) << "month " << month;
    EXPECT_EQ(plan["pricing"]["changes"].back()["date"], "2041-01-01");
    EXPECT_EQ(plan["pricing"]["changes"].back()["rate"].get<double>(), 3.2);
    // The plan typed with 240 months.
    const CProcessResult typed = RunPlanProcess(Joined(loan, {"--months", "240", "--format", "json"}));
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(longer.out, typed.out);
}

// An assumed LPR added to a 方案 priced on the LPR: the file's rule prices it, no --lpr-spread needed.
TEST_F(TessvalePlanScenario, AnAddedLprPricesTheFilesRule)
{
    const std::string saved = Path("lpr.tessvale");
    ASSERT_EQ(RunPlanProcess({"--loan", "1000000", "--months", "120", "--method", "installment", "--first",
                              "2025-03-15", "--lpr-spread", "-30", "--save-scenario", saved})
                  .status,
              0);
    const CProcessResult assumed =
        RunPlanProcess({"--scenario", saved, "--lpr", "2026-12-20:3.00", "--format", "json"});
    ASSERT_EQ(assumed.status, 0) << assumed.err;
    // From the repricing day 2027-01-01 (slot 22, month 23) on: the assumed 3.00 − 0.30.
    const Json plan = Json::parse(assumed.out);
    EXPECT_EQ(plan["rates"][21].get<double>(), 3.2);
    EXPECT_EQ(plan["rates"][22].get<double>(), 2.7);
    // A 方案 priced on nothing still wants the rule.
    const std::string plain = Path("plain.tessvale");
    ASSERT_EQ(RunPlanProcess({"--loan", "1000", "--months", "12", "--rate", "4", "--method", "installment", "--first",
                              "2025-03-15", "--save-scenario", plain})
                  .status,
              0);
    const CProcessResult refused = RunPlanProcess({"--scenario", plain, "--lpr", "2026-12-20:3.00"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--lpr requires --lpr-spread"), std::string::npos) << refused.err;
}
