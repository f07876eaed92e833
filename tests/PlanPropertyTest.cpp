// Properties every accepted plan keeps, checked on thousands of generated plans (fixed seed) and on
// named plans: one row per payment, the loan repaid exactly, nothing negative, the summary read
// off the last row, every payment date in its own month, and the planner's table, CSV and JSON
// telling the same figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "CombinedPlan.h"
#include "PaymentCalendar.h"
#include "PlanReport.h"
#include "PlanRequest.h"
#include "PlanResult.h"
#include "PlanSummary.h"
#include "PlanTable.h"

namespace {

using Json = nlohmann::json;

// ---------------------------------------------------------------------------------------------
// Reading the planner's text back

double ReadNumber(std::string_view text)
{
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << "not a number: " << text;
    return value;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

/// The amount of a key figure's text, "1,234.56 元" or "-0.50 元".
double ReadFigureMoney(std::string text)
{
    const std::string yuan = " 元";
    EXPECT_TRUE(text.size() > yuan.size() && text.compare(text.size() - yuan.size(), yuan.size(), yuan) == 0)
        << "not an amount in 元: " << text;
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return ReadNumber(text.substr(0, text.size() - std::min(text.size(), yuan.size())));
}

/// A figure shown with two decimals stands for the exact value when it is within half a cent of it
/// (plus what the decimal digits of a large amount cannot hold).
void ExpectShownAs(double shown, double exact, const std::string& where)
{
    EXPECT_LE(std::fabs(shown - exact), 0.005 + std::fabs(exact) * 1e-15) << where << ": " << shown << " vs " << exact;
}

// ---------------------------------------------------------------------------------------------
// The properties

struct CheckedPlan {
    CPlanRequest request;
    std::string name;
};

/// Payment date of row k as a calendar: month Mf + k, day the first payment's or the month's last.
std::string ExpectedDate(const CLocalDate& first, int k)
{
    const long long monthIndex = static_cast<long long>(first.year) * 12 + (first.month - 1) + k;
    const long long year = monthIndex / 12;
    const int month = static_cast<int>(monthIndex % 12) + 1;
    const int day = std::min(first.day, DaysInMonth(year, month));
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", year, month, day);
    return text;
}

void CheckPlan(const CheckedPlan& c)
{
    SCOPED_TRACE(c.name);
    const auto plan = ComputePlan(c.request);
    const CPlanTable& t = plan->table;
    const double loan = c.request.loanAmount;
    const double tolerance = 1e-9 * std::max(loan, 1.0);

    // One row per payment: the resulting term, at least 1, never more than the table.
    const int rows = ScheduleRowCount(*plan);
    ASSERT_GE(plan->resultingTerm, 1);
    ASSERT_LE(plan->resultingTerm, MAX_PAYMENTS);
    ASSERT_EQ(rows, plan->resultingTerm);
    ASSERT_EQ(plan->summary.totals.payments, rows);
    if (rows < MAX_PAYMENTS) {
        EXPECT_EQ(t.m_payment[rows], 0.0) << "a payment past the plan";
    }
    const int last = rows - 1;

    // The last row owes nothing and has paid the loan; no row has a negative amount.
    EXPECT_LE(std::fabs(t.m_remaining[last]), tolerance) << "still owed";
    EXPECT_LE(std::fabs(t.m_paidPrincipal[last] - loan), tolerance) << "principal repaid";
    for (int k = 0; k < rows; ++k) {
        for (const double amount : {t.m_principal[k], t.m_interest[k], t.m_payment[k], t.m_prepay[k],
                                    t.m_paidPrincipal[k], t.m_paidInterest[k], t.m_paidTotal[k]}) {
            ASSERT_GE(amount, 0.0) << "row " << k + 1;
        }
        ASSERT_GE(t.m_remaining[k], -tolerance) << "row " << k + 1;
    }
    for (int k = 0; k < t.ListSlotCount(c.request.termMonths); ++k)
        ASSERT_GE(t.m_prepay[k], 0.0) << "booking of month " << k + 1;

    // The summary is the last row.
    const CPlanSummary& s = plan->summary;
    EXPECT_EQ(s.totals.totalPrincipal, t.m_paidPrincipal[last]);
    EXPECT_EQ(s.totals.totalInterest, t.m_paidInterest[last]);
    EXPECT_EQ(s.totals.totalPaid, t.m_paidTotal[last]);
    EXPECT_EQ(s.paymentFirst, t.m_payment[0]);
    EXPECT_EQ(s.paymentLast, t.m_payment[last]);
    EXPECT_EQ(s.lastPayDate, plan->lastPayDate);
    EXPECT_EQ(PaymentDateText(*plan, last), plan->lastPayDate);
    EXPECT_TRUE(HasFiniteFigures(s));
    // The plans the summary compares with repay the loan too, in at least one payment.
    for (const CPlanTotals& compared : {s.otherMethod, s.otherHandling.totals}) {
        EXPECT_GE(compared.payments, 1);
        EXPECT_LE(std::fabs(compared.totalPrincipal - loan), tolerance) << "principal repaid by a compared plan";
    }

    // Every payment date lies in its own month.
    for (int k = 0; k < rows; ++k)
        ASSERT_EQ(PaymentDateText(*plan, k), ExpectedDate(c.request.firstPayDate, k)) << "row " << k + 1;

    // JSON: the exact values of the table.
    const Json json = Json::parse(FormatPlanJson(*plan));
    EXPECT_EQ(json["resulting_term"], rows);
    EXPECT_EQ(json["last_pay_date"], plan->lastPayDate);
    ASSERT_EQ(json["schedule"].size(), static_cast<std::size_t>(rows));
    for (int k = 0; k < rows; ++k) {
        const Json& row = json["schedule"][k];
        ASSERT_EQ(row["paid_principal"].get<double>(), t.m_paidPrincipal[k]) << "row " << k + 1;
        ASSERT_EQ(row["remaining"].get<double>(), t.m_remaining[k]) << "row " << k + 1;
        ASSERT_EQ(row["payment"].get<double>(), t.m_payment[k]) << "row " << k + 1;
    }
    const Json& lastRow = json["schedule"][last];
    EXPECT_EQ(json["summary"]["total_interest"].get<double>(), lastRow["paid_interest"].get<double>());
    EXPECT_EQ(json["summary"]["total_paid"].get<double>(), lastRow["paid_total"].get<double>());
    EXPECT_EQ(json["summary"]["payment_last"].get<double>(), lastRow["payment"].get<double>());
    EXPECT_EQ(json["summary"]["payments"], rows);
    EXPECT_EQ(json["summary"]["last_pay_date"], lastRow["date"]);
    EXPECT_EQ(json["summary"]["other_handling"]["payments"], s.otherHandling.totals.payments);
    EXPECT_EQ(json["summary"]["other_handling"]["total_paid"].get<double>(), s.otherHandling.totals.totalPaid);
    const int listed = t.ListSlotCount(c.request.termMonths);
    EXPECT_EQ(json["rates"].size(), static_cast<std::size_t>(listed));
    EXPECT_GE(listed, rows);
    for (const Json& booking : json["prepayments"]) {
        EXPECT_GE(booking["amount"].get<double>(), 0.0);
        EXPECT_LE(booking["month"].get<int>(), listed);
    }

    // CSV: the same rows, two decimals.
    std::string csv = FormatPlanCsv(*plan);
    ASSERT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0u);
    csv.erase(0, 3);
    std::vector<std::string> csvLines = Split(csv, "\r\n");
    ASSERT_EQ(csvLines.back(), "");
    csvLines.pop_back();
    ASSERT_EQ(csvLines.size(), static_cast<std::size_t>(rows) + 1);
    static const char* const kMoneyKeys[] = {"principal", "interest", "payment", "paid_principal",
                                             "paid_interest", "paid_total", "remaining"};
    for (int k = 0; k < rows; ++k) {
        const std::vector<std::string> fields = Split(csvLines[k + 1], ",");
        ASSERT_GE(fields.size(), 10u) << csvLines[k + 1];
        const Json& row = json["schedule"][k];
        EXPECT_EQ(fields[0], row["date"]);
        EXPECT_EQ(fields[1], std::to_string(k + 1));
        for (int m = 0; m < 7; ++m)
            ExpectShownAs(ReadNumber(fields[2 + m]), row[kMoneyKeys[m]].get<double>(),
                          "csv row " + std::to_string(k + 1) + " " + kMoneyKeys[m]);
    }

    // Table: the same rows, then key figures that are the last row's.
    const std::vector<std::string> lines = Split(FormatPlanTable(*plan), "\n");
    ASSERT_GE(lines.size(), static_cast<std::size_t>(rows) + 3);
    for (int k = 0; k < rows; ++k) {
        const std::vector<std::string> words = Words(lines[k + 1]);
        ASSERT_GE(words.size(), 9u) << lines[k + 1];
        const Json& row = json["schedule"][k];
        EXPECT_EQ(words[0], row["date"]);
        EXPECT_EQ(words[1], std::to_string(k + 1));
        for (int m = 0; m < 7; ++m)
            ExpectShownAs(ReadNumber(words[2 + m]), row[kMoneyKeys[m]].get<double>(),
                          "table row " + std::to_string(k + 1) + " " + kMoneyKeys[m]);
    }
    ASSERT_EQ(lines[rows + 1], "");
    std::vector<std::pair<std::string, std::string>> figures;
    for (std::size_t i = rows + 2; i < lines.size() && !lines[i].empty(); ++i) {
        const std::size_t gap = lines[i].find("  ");
        ASSERT_NE(gap, std::string::npos) << lines[i];
        figures.emplace_back(lines[i].substr(0, gap), lines[i].substr(gap + 2));
    }
    const auto figure = [&figures](const std::string& label) {
        for (const auto& [name, value] : figures) {
            if (name == label)
                return value;
        }
        ADD_FAILURE() << "no figure " << label;
        return std::string("0");
    };
    EXPECT_EQ(figure("最后还款日期"), lastRow["date"]);
    EXPECT_EQ(figure("实际还款期数"), std::to_string(rows));
    ExpectShownAs(ReadNumber(figure("累计还款本金")), lastRow["paid_principal"].get<double>(), "累计还款本金");
    ExpectShownAs(ReadNumber(figure("累计还款利息")), lastRow["paid_interest"].get<double>(), "累计还款利息");
    ExpectShownAs(ReadNumber(figure("累计还款总额")), lastRow["paid_total"].get<double>(), "累计还款总额");
    const char* const firstCaption = s.method == METHOD_EQUAL_PRINCIPAL ? "首月还款" : "每月还款";
    ExpectShownAs(ReadFigureMoney(figure(firstCaption)), json["schedule"][0]["payment"].get<double>(), firstCaption);
    ExpectShownAs(ReadFigureMoney(figure("末月还款")), lastRow["payment"].get<double>(), "末月还款");
    // The other handling's figures are JSON's, shown for a plan with prepayments only.
    const Json& other = json["summary"]["other_handling"];
    if (s.hasPrepayments) {
        ExpectShownAs(ReadFigureMoney(figure("另一种处理方式总利息")), other["total_interest"].get<double>(),
                      "另一种处理方式总利息");
        ExpectShownAs(ReadFigureMoney(figure("另一种处理方式末月还款")), other["payment_last"].get<double>(),
                      "另一种处理方式末月还款");
        EXPECT_EQ(figure("另一种处理方式还款期数"), std::to_string(other["payments"].get<int>()) + "个月");
    } else {
        for (const auto& [name, value] : figures)
            EXPECT_EQ(name.rfind("另一种处理方式", 0), std::string::npos) << name;
    }
}

// ---------------------------------------------------------------------------------------------
// Generated plans

/// Deterministic choices: mt19937_64's sequence is fixed by the standard, and the choices are
/// taken from its raw output so that no library distribution enters.
class Chooser {
public:
    explicit Chooser(std::uint64_t seed) : m_random(seed) {}
    int Below(int n) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(n)); }
    bool OneIn(int n) { return Below(n) == 0; }
    double Cents(std::int64_t maxCents)
    {
        return static_cast<double>(static_cast<std::int64_t>(m_random() % static_cast<std::uint64_t>(maxCents + 1))) / 100;
    }

private:
    std::mt19937_64 m_random;
};

/// A day of the month, often one of its last days (where payment days 29 to 31 are cut).
int ChooseDay(Chooser& choose, int year, int month)
{
    const int length = DaysInMonth(year, month);
    return choose.OneIn(2) ? length - choose.Below(4) : 1 + choose.Below(length);
}

CLocalDate MonthsAfter(const CLocalDate& first, int months, Chooser& choose)
{
    const int index = first.year * 12 + (first.month - 1) + months;
    CLocalDate date{index / 12, index % 12 + 1, 1};
    date.day = ChooseDay(choose, date.year, date.month);
    return date;
}

/// A generated loan with bookings; with `sharing`, on its method and first payment date (the 公积金
/// part of a 组合贷款).
CPlanRequest RandomRequest(Chooser& choose, const CPlanRequest* sharing = nullptr)
{
    CPlanRequest r;
    r.loanAmount = choose.OneIn(10) ? 1.0 + choose.Below(1000) : 0.01 + choose.Cents(9999999998);
    r.termMonths = choose.OneIn(8) ? 1 + choose.Below(3) : 1 + choose.Below(MAX_PAYMENTS);
    r.annualRate = choose.OneIn(6) ? 0.0 : choose.Cents(1500);
    r.method = choose.OneIn(2) ? EPlanMethod::EqualPrincipal : EPlanMethod::EqualInstallment;
    const int year = 2000 + choose.Below(40);
    const int month = 1 + choose.Below(12);
    r.firstPayDate = CLocalDate{year, month, ChooseDay(choose, year, month)};
    if (sharing != nullptr) {
        r.method = sharing->method;
        r.firstPayDate = sharing->firstPayDate;
    }

    const int bookings = choose.Below(7);
    for (int b = 0; b < bookings; ++b) {
        CPlanBooking booking;
        // From before the first payment to past the term, the last month of the term included.
        const int monthsOn = choose.OneIn(6) ? r.termMonths - 1 : choose.Below(r.termMonths + 3) - 1;
        booking.date = MonthsAfter(r.firstPayDate, monthsOn, choose);
        if (choose.OneIn(4)) {
            booking.kind = CPlanBooking::EKind::RateChange;
            booking.amount = choose.OneIn(3) ? 0.0 : choose.Cents(1200);
        } else {
            booking.kind = CPlanBooking::EKind::Prepayment;
            switch (choose.Below(6)) {
            case 0: booking.amount = 0.0; break;
            case 1: booking.amount = r.loanAmount * 2; break;  // more than is ever owed
            default: booking.amount = choose.Cents(static_cast<std::int64_t>(r.loanAmount * 40) + 1); break;
            }
            booking.mode = choose.OneIn(5) ? PREPAY_NONE : (choose.OneIn(2) ? PREPAY_SHORTEN_TERM : PREPAY_LOWER_PAYMENT);
            if (booking.mode == PREPAY_SHORTEN_TERM) {
                switch (choose.Below(5)) {
                case 0: break;  // worked out
                case 1: booking.autoAdjust = 1; booking.reduceMonths = choose.Below(50); break;
                case 2: booking.reduceMonths = -1 - choose.Below(400); break;  // lengthen
                default: booking.reduceMonths = 1 + choose.Below(400); break;
                }
            }
        }
        r.bookings.push_back(booking);
    }
    return r;
}

TEST(PlanProperties, HoldForGeneratedPlans)
{
    Chooser choose(0x5EED'1313);
    for (int index = 0; index < 3000; ++index) {
        CheckedPlan c{RandomRequest(choose), "generated plan " + std::to_string(index)};
        CheckPlan(c);
        if (HasFailure())
            return;  // one plan's faults are enough to read
    }
}

/// A 组合贷款 of two generated loans on one method and first payment date: each part is the plan of
/// its own request, the last combined row owes nothing, the principal paid is both loans, and the
/// JSON and CSV give the same combined rows.
void CheckCombinedPlan(const CPlanRequest& request, const std::string& name)
{
    SCOPED_TRACE(name);
    const auto plan = ComputeCombinedPlan(request);
    const auto fundAlone = ComputePlan(FundPartRequest(request));
    EXPECT_EQ(FormatPlanJson(*plan->fund), FormatPlanJson(*fundAlone));
    const double loans = request.loanAmount + request.fund->loanAmount;
    const double tolerance = 1e-9 * std::max(loans, 1.0);

    const std::vector<CCombinedRow>& rows = plan->combined.rows;
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(std::max(plan->commercial->resultingTerm, plan->fund->resultingTerm)));
    EXPECT_LE(std::fabs(rows.back().remaining), tolerance) << "still owed";
    const CCombinedSummary& s = plan->combined.summary;
    EXPECT_LE(std::fabs(s.totalPrincipal - loans), tolerance) << "principal repaid";
    EXPECT_EQ(s.payments, static_cast<int>(rows.size()));
    EXPECT_EQ(s.paymentLast, rows.back().payment);
    for (const CCombinedRow& row : rows) {
        ASSERT_EQ(row.payment, row.commercialPayment + row.fundPayment) << "month " << row.month;
        ASSERT_GE(row.remaining, -tolerance) << "month " << row.month;
    }

    const Json json = Json::parse(FormatCombinedPlanJson(*plan));
    const Json& schedule = json["combined"]["schedule"];
    ASSERT_EQ(schedule.size(), rows.size());
    std::string csv = FormatCombinedPlanCsv(*plan);
    const std::vector<std::string> csvLines = Split(csv, "\r\n");
    const auto heading = std::find(csvLines.begin(), csvLines.end(), "组合还款");
    ASSERT_NE(heading, csvLines.end());
    ASSERT_EQ(static_cast<std::size_t>(csvLines.end() - heading), rows.size() + 3);  // titles and the last line end
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(schedule[k]["payment"].get<double>(), rows[k].payment);
        EXPECT_EQ(schedule[k]["remaining"].get<double>(), rows[k].remaining);
        const std::vector<std::string> fields = Split(heading[static_cast<std::ptrdiff_t>(k) + 2], ",");
        ASSERT_EQ(fields.size(), 8u);
        EXPECT_EQ(fields[0], rows[k].date);
        ExpectShownAs(ReadNumber(fields[4]), rows[k].payment, "csv combined payment");
        ExpectShownAs(ReadNumber(fields[7]), rows[k].remaining, "csv combined remaining");
    }
}

TEST(PlanProperties, HoldForGeneratedCombinedPlans)
{
    Chooser choose(0xC0'4B1D);
    for (int index = 0; index < 300; ++index) {
        CPlanRequest request = RandomRequest(choose);
        const CPlanRequest fund = RandomRequest(choose, &request);
        request.fund = CPlanFundPart{fund.loanAmount, fund.termMonths, fund.annualRate, fund.bookings, nullptr, true, {}};
        CheckCombinedPlan(request, "generated combined plan " + std::to_string(index));
        if (HasFailure())
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// Named plans

CPlanRequest Request(double loan, int term, double rate, EPlanMethod method, const char* first,
                     const std::vector<const char*>& prepays, const std::vector<const char*>& rateChanges = {})
{
    CPlanRequest r;
    r.loanAmount = loan;
    r.termMonths = term;
    r.annualRate = rate;
    r.method = method;
    r.firstPayDate = ParsePlanDate(first, "--first");
    for (const char* text : rateChanges)
        r.bookings.push_back(ParseRateChangeBooking(text));
    for (const char* text : prepays)
        r.bookings.push_back(ParsePrepayBooking(text));
    return r;
}

struct NamedCase {
    const char* name;
    CPlanRequest request;
    int term;
    const char* lastPayDate;
    int bookedSlot;      ///< slot of the prepayment whose months are checked, or -1
    int recordedMonths;  ///< the months that booking shows after the calculation
};

void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.name; }

std::vector<NamedCase> NamedCases()
{
    std::vector<NamedCase> cases;
    for (const EPlanMethod method : {EPlanMethod::EqualPrincipal, EPlanMethod::EqualInstallment}) {
        const bool principal = method == EPlanMethod::EqualPrincipal;
        // 10 months given at payment 7 of 12 would end the plan there with 41,261.72 owed: payment 8
        // repays it, and the booking shows the 4 months actually taken off.
        cases.push_back({principal ? "GivenMonthsLeaveOneMorePayment_Principal" : "GivenMonthsLeaveOneMorePayment_Installment",
                         Request(100000, 12, 4.9, method, "2025-01-15", {"2025-06-20:1000:shorten:10"}), 8,
                         "2025-08-15", 6, 4});
        // 2 months more from payment 4: 14 payments, every one listed.
        cases.push_back({principal ? "NegativeMonthsShowTheLaterMonths_Principal" : "NegativeMonthsShowTheLaterMonths_Installment",
                         Request(100000, 12, 4.9, method, "2025-01-15", {"2025-03-15:0:shorten:-2"}), 14,
                         "2026-02-15", 3, -2});
        // A prepayment at the last payment meets a balance of 0: the plan ends there whatever the
        // given months say.
        cases.push_back({principal ? "PrepaymentMeetingTheBalanceEndsThePlan_Principal"
                                   : "PrepaymentMeetingTheBalanceEndsThePlan_Installment",
                         Request(973000, 2, 0, method, "2039-04-15", {"2039-04-15:310000:shorten:-360"},
                                 {"2039-04-15:3"}),
                         2, "2039-05-15", 1, -360});
        // Bookings in the last month of the term: neither months given to shorten nor to lengthen
        // change a plan that its last payment repays.
        cases.push_back({principal ? "ShorteningInTheLastMonth_Principal" : "ShorteningInTheLastMonth_Installment",
                         Request(360000, 12, 4.9, method, "2024-01-31", {"2024-11-30:500:shorten:5"}), 12,
                         "2024-12-31", 11, 0});
        cases.push_back({principal ? "LengtheningInTheLastMonth_Principal" : "LengtheningInTheLastMonth_Installment",
                         Request(360000, 12, 4.9, method, "2024-01-31", {"2024-11-30:0:shorten:-3"}), 12,
                         "2024-12-31", 11, -3});
        // A booking dated on the last day of February belongs with the March payment when the
        // payment day is the 31st.
        cases.push_back({principal ? "BookingOnTheLastDayOfFebruary_Principal" : "BookingOnTheLastDayOfFebruary_Installment",
                         Request(120000, 24, 4.2, method, "2023-01-31", {"2023-02-28:1000:shorten:30"}), 4,
                         "2023-04-30", 2, 20});
    }
    return cases;
}

class PlanPropertiesNamed : public ::testing::TestWithParam<NamedCase> {};

TEST_P(PlanPropertiesNamed, HoldWithTheTermAndDateWorkedOutByHand)
{
    const NamedCase& c = GetParam();
    CheckPlan({c.request, c.name});
    const auto plan = ComputePlan(c.request);
    EXPECT_EQ(plan->resultingTerm, c.term);
    EXPECT_EQ(plan->lastPayDate, c.lastPayDate);
    if (c.bookedSlot >= 0) {
        EXPECT_EQ(plan->table.m_reduceMonthsAt[c.bookedSlot], c.recordedMonths);
    }
}

INSTANTIATE_TEST_SUITE_P(PlanProperties, PlanPropertiesNamed, ::testing::ValuesIn(NamedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
