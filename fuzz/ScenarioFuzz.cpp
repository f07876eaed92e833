// Fuzz target of the 方案 reader: any bytes give a 方案 whose values the form would accept, or a
// refusal that names a fault and changes nothing; a 方案 read is written and read again to the same
// bytes and the same booking columns, and a Calculate of each part runs on it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "PlanTable.h"
#include "Scenario.h"

namespace {

bool SameBookingColumns(const CPlanTable& a, const CPlanTable& b)
{
    for (int k = 0; k < PLAN_SLOTS; ++k) {
        if (!SameBits(a.m_prepay[k], b.m_prepay[k]) || a.m_prepayModeAt[k] != b.m_prepayModeAt[k] ||
            a.m_reduceMonthsAt[k] != b.m_reduceMonthsAt[k] || a.m_autoAdjustAt[k] != b.m_autoAdjustAt[k] ||
            !SameBits(a.m_rate[k], b.m_rate[k]) || a.m_rateChangedAt[k] != b.m_rateChangedAt[k])
            return false;
    }
    return true;
}

bool IsHandling(std::int32_t mode)
{
    return mode == PREPAY_NONE || mode == PREPAY_SHORTEN_TERM || mode == PREPAY_LOWER_PAYMENT;
}

bool IsDate(const CLocalDate& date)
{
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= 31;
}

/// What the reader promises of a part it accepted, and a Calculate of it that stays in the table.
void CheckPart(const CScenarioPart& part, int method)
{
    const CPartFields& f = part.fields;
    FUZZ_CHECK(std::isfinite(f.loanAmount) && f.loanAmount > 0);
    FUZZ_CHECK(f.termMonths >= 1 && f.termMonths <= MAX_PAYMENTS);
    FUZZ_CHECK(std::isfinite(f.annualRate) && f.annualRate >= 0);
    FUZZ_CHECK(std::isfinite(f.prepayAmount) && f.prepayAmount >= 0);
    FUZZ_CHECK(std::isfinite(f.newRate) && f.newRate >= 0);
    FUZZ_CHECK(IsHandling(f.prepayMode));
    FUZZ_CHECK(f.autoAdjust == 0 || f.autoAdjust == 1);
    FUZZ_CHECK(IsDate(f.prepayDate) && IsDate(f.rateChangeDate));
    const CPlanTable& t = part.bookings;
    for (int k = 0; k < PLAN_SLOTS; ++k) {
        FUZZ_CHECK(std::isfinite(t.m_prepay[k]) && t.m_prepay[k] >= 0);
        FUZZ_CHECK(IsHandling(t.m_prepayModeAt[k]));
        FUZZ_CHECK(t.m_autoAdjustAt[k] == 0 || t.m_autoAdjustAt[k] == 1);
        FUZZ_CHECK(std::isfinite(t.m_rate[k]) && t.m_rate[k] >= 0);
        if (k == 0 || k >= MAX_PAYMENTS)
            FUZZ_CHECK(!t.m_rateChangedAt[k] && SameBits(t.m_rate[k], 0.0));
        if (!t.m_rateChangedAt[k])
            FUZZ_CHECK(SameBits(t.m_rate[k], 0.0));
    }
    FUZZ_CHECK(t.m_prepayModeAt[0] == PREPAY_NONE && SameBits(t.m_prepay[0], 0.0));
    const CPricingRule& rule = part.pricing;
    FUZZ_CHECK(rule.repricingCycleMonths == 12 || rule.repricingCycleMonths == 6 || rule.repricingCycleMonths == 3);
    FUZZ_CHECK(rule.repricingMonth >= 1 && rule.repricingMonth <= 12 && rule.repricingDay >= 1 &&
               rule.repricingDay <= 31);

    // Opening runs Calculate: it must stay inside the table whatever the bookings hold.
    auto table = std::make_unique<CPlanTable>(t);
    const int resultingTerm = table->Calculate(f.annualRate, method, f.loanAmount, f.termMonths);
    FUZZ_CHECK(resultingTerm <= MAX_PAYMENTS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto scenario = std::make_unique<CScenario>();
    scenario->commercial.fields.loanAmount = -1.0;  // a mark that a refusal must leave in place
    scenario->commercial.bookings.BookRateChange(5, 10, 7.0);
    const auto untouched = std::make_unique<CScenario>(*scenario);
    std::string fault;
    if (!ReadScenario(text, *scenario, fault)) {
        FUZZ_CHECK(!fault.empty());
        FUZZ_CHECK(SameBits(scenario->commercial.fields.loanAmount, -1.0));
        FUZZ_CHECK(SameBookingColumns(scenario->commercial.bookings, untouched->commercial.bookings));
        return 0;
    }
    FUZZ_CHECK(scenario->method == METHOD_EQUAL_PRINCIPAL || scenario->method == METHOD_EQUAL_INSTALLMENT);
    FUZZ_CHECK(IsDate(scenario->firstPayDate));
    CheckPart(scenario->commercial, scenario->method);
    if (scenario->combined)
        CheckPart(scenario->fund, scenario->method);
    else
        FUZZ_CHECK(SameBookingColumns(scenario->fund.bookings, CPlanTable()));

    const std::string written = WriteScenario(*scenario);
    auto again = std::make_unique<CScenario>();
    FUZZ_CHECK(ReadScenario(written, *again, fault));
    FUZZ_CHECK(WriteScenario(*again) == written);
    FUZZ_CHECK(SameBookingColumns(again->commercial.bookings, scenario->commercial.bookings));
    FUZZ_CHECK(SameBookingColumns(again->fund.bookings, scenario->fund.bookings));
    return 0;
}
