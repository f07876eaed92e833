// Tests of the 方案 file: an example file read field by field, round trips of generated plans bit
// for bit, and every refusal of the reader with its message.
#include "Scenario.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PaymentCalendar.h"

namespace {

using Json = nlohmann::json;

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

/// The first slot where the booking columns and the rate columns differ, or -1.
int FirstDifferentSlot(const CPlanTable& a, const CPlanTable& b)
{
    for (int k = 0; k < PLAN_SLOTS; ++k) {
        if (!SameBits(a.m_prepay[k], b.m_prepay[k]) || a.m_prepayModeAt[k] != b.m_prepayModeAt[k] ||
            a.m_reduceMonthsAt[k] != b.m_reduceMonthsAt[k] || a.m_autoAdjustAt[k] != b.m_autoAdjustAt[k] ||
            !SameBits(a.m_rate[k], b.m_rate[k]) || a.m_rateChangedAt[k] != b.m_rateChangedAt[k])
            return k;
    }
    return -1;
}

bool SameDate(const CLocalDate& a, const CLocalDate& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

void ExpectSameFields(const CPartFields& a, const CPartFields& b)
{
    EXPECT_TRUE(SameBits(a.loanAmount, b.loanAmount));
    EXPECT_EQ(a.termMonths, b.termMonths);
    EXPECT_TRUE(SameBits(a.annualRate, b.annualRate));
    EXPECT_TRUE(SameBits(a.prepayAmount, b.prepayAmount));
    EXPECT_TRUE(SameDate(a.prepayDate, b.prepayDate));
    EXPECT_EQ(a.prepayMode, b.prepayMode);
    EXPECT_EQ(a.autoAdjust, b.autoAdjust);
    EXPECT_EQ(a.reduceMonths, b.reduceMonths);
    EXPECT_TRUE(SameDate(a.rateChangeDate, b.rateChangeDate));
    EXPECT_TRUE(SameBits(a.newRate, b.newRate));
}

void ExpectSamePricing(const CPricingRule& a, const CPricingRule& b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.spreadBp, b.spreadBp);
    EXPECT_EQ(a.repricingMonth, b.repricingMonth);
    EXPECT_EQ(a.repricingDay, b.repricingDay);
    EXPECT_EQ(a.repricingCycleMonths, b.repricingCycleMonths);
    ASSERT_EQ(a.spreadChanges.size(), b.spreadChanges.size());
    for (std::size_t i = 0; i < a.spreadChanges.size(); ++i) {
        EXPECT_TRUE(SameDate(a.spreadChanges[i].date, b.spreadChanges[i].date));
        EXPECT_EQ(a.spreadChanges[i].spreadBp, b.spreadChanges[i].spreadBp);
    }
    EXPECT_EQ(a.priceBaseRate, b.priceBaseRate);
}

// =============================================================================================
// An example file, as README.md shows it
// =============================================================================================

// A loan of 1,000,000 over 240 months from 2024-03-15, a prepayment on 2026-05-20 and a rate
// change on 2025-01-01, booked through the form's fields.
constexpr const char* kExample = R"({
  "format": 1,
  "method": 1,
  "first_pay_date": "2024-03-15",
  "combined": false,
  "commercial": {
    "loan_amount": 1000000.0,
    "term_months": 240,
    "annual_rate": 4.2,
    "prepay_amount": 100000.0,
    "prepay_date": "2026-05-20",
    "prepay_handling": 0,
    "prepay_auto": true,
    "prepay_months": 0,
    "rate_change_date": "2025-01-01",
    "new_rate": 3.6,
    "prepayments": [
      {"slot": 27, "amount": 100000.0, "handling": 0, "months": 0, "auto": true}
    ],
    "rate_changes": [
      {"slot": 10, "last_slot": 239, "rate": 3.6}
    ],
    "pricing": {"kind": "none", "spread_bp": 0, "repricing": "01-01", "repricing_months": 12, "spread_changes": [], "price_base_rate": false}
  }
}
)";

TEST(ScenarioExample, ReadsTheFormAndTheBookingsThatItsSubmitsMake)
{
    CScenario scenario;
    std::string fault;
    ASSERT_TRUE(ReadScenario(kExample, scenario, fault)) << fault;
    EXPECT_EQ(scenario.method, METHOD_EQUAL_INSTALLMENT);
    EXPECT_TRUE(SameDate(scenario.firstPayDate, {2024, 3, 15}));
    EXPECT_FALSE(scenario.combined);
    const CPartFields& f = scenario.commercial.fields;
    EXPECT_EQ(f.loanAmount, 1000000.0);
    EXPECT_EQ(f.termMonths, 240);
    EXPECT_EQ(f.annualRate, 4.2);
    EXPECT_EQ(f.prepayMode, PREPAY_SHORTEN_TERM);
    EXPECT_EQ(f.autoAdjust, 1);
    EXPECT_TRUE(SameDate(f.rateChangeDate, {2025, 1, 1}));
    EXPECT_EQ(scenario.commercial.pricing.kind, EPricingKind::None);

    // The same bookings as the two "提交" make them from the form's fields.
    CPlanTable booked;
    booked.BookPrepayment(SlotOfDate(f.prepayDate, scenario.firstPayDate), f.prepayAmount, f.prepayMode,
                          f.reduceMonths, f.autoAdjust);
    booked.BookRateChange(SlotOfDate(f.rateChangeDate, scenario.firstPayDate), f.termMonths, f.newRate);
    EXPECT_EQ(FirstDifferentSlot(scenario.commercial.bookings, booked), -1);
    EXPECT_EQ(scenario.commercial.bookings.m_rate[9], 0.0);
    EXPECT_EQ(scenario.commercial.bookings.m_rate[239], 3.6);
    EXPECT_FALSE(scenario.commercial.bookings.m_rateChangedAt[240]);

    // What the writer makes of it is the example itself.
    EXPECT_EQ(WriteScenario(scenario), kExample);
}

// =============================================================================================
// Round trips
// =============================================================================================

class CRandom {
public:
    explicit CRandom(unsigned seed) : m_rng(seed) {}

    int Int(int lowest, int highest) { return std::uniform_int_distribution<int>(lowest, highest)(m_rng); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }

    /// Amounts and rates with awkward bits: -0.0, the smallest subnormal, sums that do not round
    /// to short decimals, and large values.
    double Amount(double scale)
    {
        switch (Int(0, 7)) {
        case 0:
            return 0.0;
        case 1:
            return -0.0;
        case 2:
            return std::numeric_limits<double>::denorm_min();
        case 3:
            return 0.1 + 0.2;
        case 4:
            return 1e15 / 3;
        default:
            return std::uniform_real_distribution<double>(0.0, scale)(m_rng);
        }
    }

    std::int32_t Months()
    {
        switch (Int(0, 4)) {
        case 0:
            return std::numeric_limits<std::int32_t>::min();
        case 1:
            return std::numeric_limits<std::int32_t>::max();
        default:
            return Int(-400, 400);
        }
    }

    CLocalDate Date()
    {
        const int year = Int(1, 9999);
        const int month = Int(1, 12);
        return {year, month, Int(1, DaysInMonth(year, month))};
    }

private:
    std::mt19937 m_rng;
};

/// A part with every field and pricing setting drawn at random, and random bookings; with
/// `calculate` a Calculate runs after them, so cut amounts, worked-out months and base rates in
/// the unbooked slots are in the table as a window would save it.
CScenarioPart RandomPart(CRandom& random, int method, bool calculate)
{
    CScenarioPart part;
    CPartFields& f = part.fields;
    f.loanAmount = random.Chance(10) ? std::numeric_limits<double>::denorm_min() : 1 + random.Amount(5e6);
    f.termMonths = random.Int(1, MAX_PAYMENTS);
    f.annualRate = random.Amount(20);
    f.prepayAmount = random.Amount(1e6);
    f.prepayDate = random.Date();
    f.prepayMode = random.Int(-1, 1);
    f.autoAdjust = random.Int(0, 1);
    f.reduceMonths = random.Months();
    f.rateChangeDate = random.Date();
    f.newRate = random.Amount(20);

    const int bookings = random.Int(0, 60);
    for (int i = 0; i < bookings; ++i) {
        if (random.Chance(50)) {
            part.bookings.BookPrepayment(random.Int(1, MAX_PAYMENTS), random.Amount(2e6), random.Int(-1, 1),
                                         random.Months(), random.Int(0, 1));
        } else {
            // Terms other than the form's: a rate change booked before the term was changed.
            part.bookings.BookRateChange(random.Int(1, MAX_PAYMENTS + 5), random.Int(1, MAX_PAYMENTS),
                                         random.Amount(20));
        }
    }
    if (calculate)
        part.bookings.Calculate(f.annualRate, method, f.loanAmount, f.termMonths);

    CPricingRule& rule = part.pricing;
    rule.kind = static_cast<EPricingKind>(random.Int(0, 2));
    rule.spreadBp = random.Int(-10000, 10000);
    rule.repricingMonth = random.Int(1, 12);
    rule.repricingDay = random.Int(1, DaysInMonth(2000, rule.repricingMonth));
    rule.repricingCycleMonths = std::vector<int>{12, 6, 3}[random.Int(0, 2)];
    int year = random.Int(2000, 2030);
    for (int i = random.Int(0, 3); i > 0; --i) {
        year += random.Int(0, 2);
        rule.spreadChanges.push_back({{year, random.Int(1, 12), random.Int(1, 28)}, random.Int(-200, 200)});
        if (i > 1 && rule.spreadChanges.size() > 1 && random.Chance(30))
            rule.spreadChanges.back().date = rule.spreadChanges[rule.spreadChanges.size() - 2].date;
    }
    // Keep the dates in order where the random months went backwards within a year.
    for (std::size_t i = 1; i < rule.spreadChanges.size(); ++i) {
        CLocalDate& date = rule.spreadChanges[i].date;
        const CLocalDate& before = rule.spreadChanges[i - 1].date;
        if (date.year == before.year && (date.month < before.month || (date.month == before.month && date.day < before.day)))
            date = before;
    }
    rule.priceBaseRate = random.Chance(50);
    return part;
}

TEST(ScenarioRoundTrip, GeneratedPlansComeBackBitForBitAndWriteTheSameBytes)
{
    CRandom random(20240315);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool calculate = round % 2 == 1;
        CScenario scenario;
        scenario.method = random.Int(0, 1);
        scenario.firstPayDate = random.Date();
        scenario.combined = random.Chance(50);
        scenario.commercial = RandomPart(random, scenario.method, calculate);
        scenario.fund = RandomPart(random, scenario.method, calculate);
        const std::string text = WriteScenario(scenario);

        CScenario read;
        std::string fault;
        ASSERT_TRUE(ReadScenario(text, read, fault)) << fault << "\n" << text;
        ASSERT_EQ(WriteScenario(read), text);

        EXPECT_EQ(read.method, scenario.method);
        EXPECT_TRUE(SameDate(read.firstPayDate, scenario.firstPayDate));
        EXPECT_EQ(read.combined, scenario.combined);
        std::vector<std::pair<const CScenarioPart*, const CScenarioPart*>> parts{{&scenario.commercial, &read.commercial}};
        if (scenario.combined)
            parts.emplace_back(&scenario.fund, &read.fund);
        for (const auto& [saved, opened] : parts) {
            ExpectSameFields(saved->fields, opened->fields);
            ExpectSamePricing(saved->pricing, opened->pricing);
            if (calculate) {
                // Unbooked slots held the last Calculate's base rate, which the file does not keep:
                // the next Calculate gives both tables the same rates.
                CPlanTable savedTable = saved->bookings;
                CPlanTable openedTable = opened->bookings;
                savedTable.PrepareCalculation(saved->fields.annualRate);
                openedTable.PrepareCalculation(saved->fields.annualRate);
                EXPECT_EQ(FirstDifferentSlot(savedTable, openedTable), -1);
            } else {
                EXPECT_EQ(FirstDifferentSlot(saved->bookings, opened->bookings), -1);
            }
        }
        if (!scenario.combined) {
            EXPECT_EQ(FirstDifferentSlot(read.fund.bookings, CPlanTable()), -1);
        }
    }
}

TEST(ScenarioRoundTrip, OnlyACombinedPlanWritesItsFundPart)
{
    CRandom random(7);
    CScenario scenario;
    scenario.firstPayDate = {2024, 1, 31};
    scenario.commercial = RandomPart(random, 0, false);
    scenario.fund = RandomPart(random, 0, false);
    EXPECT_EQ(WriteScenario(scenario).find("\"fund\": {"), std::string::npos);
    scenario.combined = true;
    EXPECT_NE(WriteScenario(scenario).find("\"fund\": {"), std::string::npos);
}

TEST(ScenarioRoundTrip, ARateChangeOutlivingAShorterLaterTermKeepsEverySlot)
{
    // Booked over 360 months, then a change over a term of 120 from slot 50, then one at slot 200
    // over 300: the runs are 10..49, 50..119 (3.0), 120..199 (4.5) and 200..299 (2.0), 300..359 (4.5).
    CScenario scenario;
    scenario.firstPayDate = {2024, 3, 15};
    scenario.commercial.fields = {100000.0, 120, 4.9, 0.0, {2024, 3, 15}, 0, 0, 0, {2024, 3, 15}, 0.0};
    CPlanTable& t = scenario.commercial.bookings;
    t.BookRateChange(10, 360, 4.5);
    t.BookRateChange(50, 120, 3.0);
    t.BookRateChange(200, 300, 2.0);
    const std::string text = WriteScenario(scenario);
    EXPECT_NE(text.find(R"({"slot": 10, "last_slot": 49, "rate": 4.5},)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({"slot": 300, "last_slot": 359, "rate": 4.5})"), std::string::npos) << text;
    CScenario read;
    std::string fault;
    ASSERT_TRUE(ReadScenario(text, read, fault)) << fault;
    EXPECT_EQ(FirstDifferentSlot(read.commercial.bookings, t), -1);
}

TEST(ScenarioRoundTrip, LaterEntriesWinAtTheSameSlotAsLaterBookingsDo)
{
    Json doc = Json::parse(kExample);
    doc["commercial"]["prepayments"].push_back({{"slot", 27}, {"amount", 5.5}, {"handling", 1}, {"months", 0}, {"auto", false}});
    doc["commercial"]["rate_changes"].push_back({{"slot", 100}, {"last_slot", 120}, {"rate", 2.5}});
    CScenario read;
    std::string fault;
    ASSERT_TRUE(ReadScenario(doc.dump(), read, fault)) << fault;
    CPlanTable booked;
    booked.BookPrepayment(27, 5.5, PREPAY_LOWER_PAYMENT, 0, 0);
    booked.BookRateChange(10, 240, 3.6);
    booked.BookRateChange(100, 121, 2.5);
    EXPECT_EQ(FirstDifferentSlot(read.commercial.bookings, booked), -1);
}

TEST(ScenarioRoundTrip, AnExactlyFullSizeFileIsRead)
{
    std::string text = kExample;
    text.resize(SCENARIO_MAX_BYTES, ' ');
    CScenario read;
    std::string fault;
    EXPECT_TRUE(ReadScenario(text, read, fault)) << fault;
}

// =============================================================================================
// Refusals
// =============================================================================================

/// A valid combined 方案 with one booking of each kind and one change of 加点 in both parts.
Json ValidDocument()
{
    CScenario scenario;
    std::string fault;
    ReadScenario(kExample, scenario, fault);
    scenario.combined = true;
    scenario.commercial.pricing.spreadChanges = {{{2023, 9, 25}, -30}, {{2024, 10, 31}, -40}};
    scenario.fund = scenario.commercial;
    return Json::parse(WriteScenario(scenario));
}

/// Changes one value of the document: its JSON pointer and the new value, or nothing to remove it.
struct CEdit {
    const char* name;
    const char* pointer;
    Json value;  ///< discarded: remove the member
    const char* message;
};

Json Removed()
{
    return Json(Json::value_t::discarded);
}

const std::vector<CEdit>& Edits()
{
    static const std::vector<CEdit> edits = {
        {"FormatMissing", "/format", Removed(), "缺少格式号（format）"},
        {"FormatText", "/format", "1", "格式号必须是整数"},
        {"FormatZero", "/format", 0, "格式号必须至少为1"},
        {"FormatNewer", "/format", 2, "方案文件格式较新（格式 2），请升级 Tessvale"},
        {"MethodUnknown", "/method", 2, "还款方式必须是0（等额本金）或1（等额本息）"},
        {"MethodNotWhole", "/method", 1.0, "还款方式必须是整数"},
        {"FirstDateNotInCalendar", "/first_pay_date", "2023-02-29", "首次还款日期不是日历上存在的日期"},
        {"FirstDateYearZero", "/first_pay_date", "0000-01-01", "首次还款日期不是日历上存在的日期"},
        {"FirstDateUnpadded", "/first_pay_date", "2024-3-15", "首次还款日期必须是写成 YYYY-MM-DD 的日期"},
        {"FirstDateNumber", "/first_pay_date", 20240315, "首次还款日期必须是文本"},
        {"CombinedNumber", "/combined", 1, "组合贷款必须是 true 或 false"},
        {"CommercialMissing", "/commercial", Removed(), "缺少商业贷款（commercial）"},
        {"CommercialList", "/commercial", Json::array(), "商业贷款必须是一组字段（JSON 对象）"},
        {"LoanMissing", "/commercial/loan_amount", Removed(), "缺少商业贷款.贷款额（commercial.loan_amount）"},
        {"LoanText", "/commercial/loan_amount", "1000000", "商业贷款.贷款额必须是数字"},
        {"LoanZero", "/commercial/loan_amount", 0, "商业贷款.贷款额必须大于0"},
        {"LoanNegative", "/commercial/loan_amount", -1.5, "商业贷款.贷款额必须大于0"},
        {"TermZero", "/commercial/term_months", 0, "商业贷款.还款期至少为1个月"},
        {"TermAbove360", "/commercial/term_months", 361, "商业贷款.还款期不能超过360个月"},
        {"TermNotWhole", "/commercial/term_months", 12.5, "商业贷款.还款期必须是整数"},
        {"TermBeyond32Bits", "/commercial/term_months", 4294967296LL, "商业贷款.还款期超出32位整数的范围"},
        {"RateNegative", "/commercial/annual_rate", -0.01, "商业贷款.贷款利率不能为负数"},
        {"PrepayAmountNegative", "/commercial/prepay_amount", -1, "商业贷款.提前还款额不能为负数"},
        {"PrepayDateMonth13", "/commercial/prepay_date", "2024-13-01", "商业贷款.提前还款日期不是日历上存在的日期"},
        {"HandlingUnknown", "/commercial/prepay_handling", 2,
         "商业贷款.处理方式必须是-1（无）、0（缩短还款期）或1（减少月还款额）"},
        {"AutoNumber", "/commercial/prepay_auto", 0, "商业贷款.自动调整还款期必须是 true 或 false"},
        {"MonthsBeyond32Bits", "/commercial/prepay_months", -2147483649LL, "商业贷款.减少还款期超出32位整数的范围"},
        {"RateChangeDateMissing", "/commercial/rate_change_date", Removed(),
         "缺少商业贷款.利率调整日期（commercial.rate_change_date）"},
        {"NewRateNegative", "/commercial/new_rate", -3.6, "商业贷款.新利率不能为负数"},
        {"PrepaymentsObject", "/commercial/prepayments", Json::object(), "商业贷款.提前还款必须是一个列表（JSON 数组）"},
        {"PrepaymentNumber", "/commercial/prepayments/0", 5, "商业贷款.提前还款第1项必须是一组字段（JSON 对象）"},
        {"PrepaymentSlotZero", "/commercial/prepayments/0/slot", 0, "商业贷款.提前还款第1项.期次必须在1到360之间"},
        {"PrepaymentSlot361", "/commercial/prepayments/0/slot", 361, "商业贷款.提前还款第1项.期次必须在1到360之间"},
        {"PrepaymentAmountNegative", "/commercial/prepayments/0/amount", -5, "商业贷款.提前还款第1项.金额不能为负数"},
        {"PrepaymentHandling", "/commercial/prepayments/0/handling", -2,
         "商业贷款.提前还款第1项.处理方式必须是-1（无）、0（缩短还款期）或1（减少月还款额）"},
        {"PrepaymentMonthsMissing", "/commercial/prepayments/0/months", Removed(),
         "缺少商业贷款.提前还款第1项.减少还款期（commercial.prepayments[0].months）"},
        {"PrepaymentAutoText", "/commercial/prepayments/0/auto", "yes",
         "商业贷款.提前还款第1项.自动调整还款期必须是 true 或 false"},
        {"RateChangesMissing", "/commercial/rate_changes", Removed(), "缺少商业贷款.利率调整（commercial.rate_changes）"},
        {"RateChangeSlot360", "/commercial/rate_changes/0/slot", 360, "商业贷款.利率调整第1项.期次必须在1到359之间"},
        {"RateChangeLastBeforeFirst", "/commercial/rate_changes/0/last_slot", 9,
         "商业贷款.利率调整第1项.末期次必须在10到359之间"},
        {"RateChangeLast360", "/commercial/rate_changes/0/last_slot", 360, "商业贷款.利率调整第1项.末期次必须在10到359之间"},
        {"RateChangeRateNegative", "/commercial/rate_changes/0/rate", -1, "商业贷款.利率调整第1项.利率不能为负数"},
        {"RateChangeRateNull", "/commercial/rate_changes/0/rate", nullptr, "商业贷款.利率调整第1项.利率必须是数字"},
        {"PricingMissing", "/commercial/pricing", Removed(), "缺少商业贷款.利率定价（commercial.pricing）"},
        {"PricingKindUnknown", "/commercial/pricing/kind", "LPR", "商业贷款.利率定价.方式必须是 none、lpr 或 fund"},
        {"SpreadTooLarge", "/commercial/pricing/spread_bp", 10001, "商业贷款.利率定价.加点必须在-10000到10000基点之间"},
        {"SpreadNotWhole", "/commercial/pricing/spread_bp", 5.5, "商业贷款.利率定价.加点必须是整数"},
        {"RepricingUnpadded", "/commercial/pricing/repricing", "1-1", "商业贷款.利率定价.重定价日必须是写成 MM-DD 的月和日"},
        {"RepricingFebruary30", "/commercial/pricing/repricing", "02-30", "商业贷款.利率定价.重定价日不是存在的月和日"},
        {"RepricingMonth13", "/commercial/pricing/repricing", "13-01", "商业贷款.利率定价.重定价日不是存在的月和日"},
        {"CycleFourMonths", "/commercial/pricing/repricing_months", 4, "商业贷款.利率定价.重定价周期必须是12、6或3个月"},
        {"SpreadChangeDate", "/commercial/pricing/spread_changes/1/date", "2024-02-30",
         "商业贷款.利率定价.加点调整第2项.日期不是日历上存在的日期"},
        {"SpreadChangesOutOfOrder", "/commercial/pricing/spread_changes/1/date", "2023-09-24",
         "商业贷款.利率定价.加点调整第2项的日期早于前一项：加点调整须按日期先后排列"},
        {"SpreadChangeSpreadMissing", "/commercial/pricing/spread_changes/0/spread_bp", Removed(),
         "缺少商业贷款.利率定价.加点调整第1项.加点（commercial.pricing.spread_changes[0].spread_bp）"},
        {"PriceBaseRateNull", "/commercial/pricing/price_base_rate", nullptr,
         "商业贷款.利率定价.以LPR确定首期利率必须是 true 或 false"},
        {"FundMissing", "/fund", Removed(), "缺少公积金贷款（fund）"},
        {"FundLoanZero", "/fund/loan_amount", 0, "公积金贷款.贷款额必须大于0"},
        {"FundTermAbove360", "/fund/term_months", 400, "公积金贷款.还款期不能超过360个月"},
        {"FundPrepaymentSlot", "/fund/prepayments/0/slot", 0, "公积金贷款.提前还款第1项.期次必须在1到360之间"},
        {"FundRepricing", "/fund/pricing/repricing", "04-31", "公积金贷款.利率定价.重定价日不是存在的月和日"},
    };
    return edits;
}

/// A 方案 that a refused read must leave exactly as it was.
CScenario Untouched()
{
    CScenario scenario;
    scenario.method = METHOD_EQUAL_INSTALLMENT;
    scenario.firstPayDate = {2020, 2, 29};
    scenario.commercial.fields.loanAmount = 123.0;
    scenario.commercial.fields.termMonths = 7;
    scenario.commercial.bookings.BookPrepayment(3, 9.0, PREPAY_LOWER_PAYMENT, 0, 0);
    scenario.commercial.bookings.BookRateChange(2, 7, 1.5);
    return scenario;
}

void ExpectRefused(const std::string& text, const std::string& message)
{
    CScenario out = Untouched();
    const std::string before = WriteScenario(out);
    std::string fault;
    EXPECT_FALSE(ReadScenario(text, out, fault));
    EXPECT_EQ(fault, message);
    EXPECT_EQ(WriteScenario(out), before);
    EXPECT_EQ(FirstDifferentSlot(out.commercial.bookings, Untouched().commercial.bookings), -1);
}

class ScenarioRefusal : public testing::TestWithParam<CEdit> {};

TEST_P(ScenarioRefusal, NamesTheFieldAndChangesNothing)
{
    const CEdit& edit = GetParam();
    Json doc = ValidDocument();
    const Json::json_pointer pointer(edit.pointer);
    ASSERT_TRUE(doc.contains(pointer)) << "the valid document has no " << edit.pointer;
    if (edit.value.is_discarded())
        doc[pointer.parent_pointer()].erase(pointer.back());
    else
        doc[pointer] = edit.value;
    ExpectRefused(doc.dump(2), edit.message);
}

INSTANTIATE_TEST_SUITE_P(EveryField, ScenarioRefusal, testing::ValuesIn(Edits()),
                         [](const testing::TestParamInfo<CEdit>& info) { return std::string(info.param.name); });

TEST(ScenarioRefusalText, ValidDocumentIsRead)
{
    CScenario read;
    std::string fault;
    EXPECT_TRUE(ReadScenario(ValidDocument().dump(), read, fault)) << fault;
    EXPECT_TRUE(read.combined);
    EXPECT_EQ(read.fund.pricing.spreadChanges.size(), 2u);
}

TEST(ScenarioRefusalText, TheWholeTextIsCheckedFirst)
{
    struct CCase {
        const char* name;
        std::string text;
        std::string message;
    };
    std::string tooLong = kExample;
    tooLong.resize(SCENARIO_MAX_BYTES + 1, ' ');
    std::string number = kExample;
    number.replace(number.find("1000000.0"), 9, "1e400");
    const std::vector<CCase> cases = {
        {"Empty", "", "方案文件不是有效的 JSON（第 1 字节处）"},
        {"CutShort", std::string(kExample).substr(0, 40), "方案文件不是有效的 JSON（第 41 字节处）"},
        {"NotUtf8", "{\"format\": \"\xff\"}", "方案文件不是有效的 JSON（第 13 字节处）"},
        {"TrailingText", std::string(kExample) + "x", "方案文件不是有效的 JSON（第 " +
                                                            std::to_string(std::string(kExample).size() + 1) +
                                                            " 字节处）"},
        {"List", "[1, 2]", "方案文件的内容必须是一组字段（JSON 对象）"},
        {"NumberTooLarge", number, "方案文件中有超出范围的数字"},
        {"MoreThanOneMiB", tooLong, "方案文件过大（超过1 MiB），不是方案文件"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(c.text, c.message);
    }
}

TEST(ScenarioRefusalText, TheFirstFaultInReadingOrderIsNamed)
{
    Json doc = ValidDocument();
    doc["fund"]["loan_amount"] = 0;
    doc["commercial"]["prepayments"][0]["slot"] = 0;
    doc["commercial"]["term_months"] = 0;
    ExpectRefused(doc.dump(), "商业贷款.还款期至少为1个月");
    // A newer format is named whatever else the file holds.
    doc["format"] = 7;
    doc.erase("commercial");
    ExpectRefused(doc.dump(), "方案文件格式较新（格式 7），请升级 Tessvale");
}

}  // namespace
