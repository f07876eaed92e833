// The values that make no loan, checked in their order, each with its one message.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LoanChecks.h"

namespace {

struct LoanCase {
    const char* name;
    double loan;
    // The term is a long long so that cases can hold terms beyond int's range (±5000000000), which
    // must still be refused as too short or too long.
    long long term;
    double rate;
    ELoanRefusal refusal;
    const char* message;
};

// Cases with several bad values fix the order: loan -1, term 0 and rate -1 must give
// LoanNotPositive, and term 361 with rate -1 must give TermTooLong, so the loan is checked before
// the term and the term before the rate.
TEST(LoanChecks, FirstRefusalInTheFormsOrder)
{
    // NaN compares false with everything, so a loan of NaN must still fail the positive check.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const LoanCase cases[] = {
        {"a loan", 100000, 360, 4.9, ELoanRefusal::None, ""},
        {"rate 0 and one month", 0.01, 1, 0.0, ELoanRefusal::None, ""},
        {"loan 0", 0.0, 360, 4.9, ELoanRefusal::LoanNotPositive, "贷款额必须大于0"},
        {"loan NaN", nan, 360, 4.9, ELoanRefusal::LoanNotPositive, "贷款额必须大于0"},
        {"loan before term", -1.0, 0, -1.0, ELoanRefusal::LoanNotPositive, "贷款额必须大于0"},
        {"term 0", 1000, 0, 4.9, ELoanRefusal::TermTooShort, "还款期至少为1个月"},
        {"term below int", 1000, -5000000000LL, 4.9, ELoanRefusal::TermTooShort, "还款期至少为1个月"},
        {"term 361", 1000, 361, -1.0, ELoanRefusal::TermTooLong, "还款期不能超过360个月"},
        {"term above int", 1000, 5000000000LL, 4.9, ELoanRefusal::TermTooLong, "还款期不能超过360个月"},
        {"rate below 0", 1000, 12, -0.01, ELoanRefusal::RateNegative, "贷款利率不能为负数"},
    };
    for (const LoanCase& c : cases) {
        EXPECT_EQ(CheckLoan(c.loan, c.term, c.rate), c.refusal) << c.name;
        // The text is taken from the refusal that CheckLoan returned, so each case also ties that
        // refusal to its one message, with "" for None.
        EXPECT_STREQ(LoanRefusalText(CheckLoan(c.loan, c.term, c.rate)), c.message) << c.name;
    }
}

TEST(LoanChecks, BookingsAreRefusedBelowZeroOnly)
{
    // A prepayment of 0 books nothing but is allowed; -0 is not below 0. A new rate follows the
    // base rate's rule.
    EXPECT_EQ(CheckPrepaymentAmount(0.0), ELoanRefusal::None);
    EXPECT_EQ(CheckPrepaymentAmount(-0.0), ELoanRefusal::None);
    EXPECT_EQ(CheckPrepaymentAmount(-0.01), ELoanRefusal::PrepaymentNegative);
    EXPECT_STREQ(LoanRefusalText(ELoanRefusal::PrepaymentNegative), "提前还款额不能为负数");
    EXPECT_EQ(CheckRate(0.0), ELoanRefusal::None);
    // Even -1e-9 is refused: no tolerance is allowed below zero.
    EXPECT_EQ(CheckRate(-1e-9), ELoanRefusal::RateNegative);
}

// A first payment in 9999 dated its later payments in year 10029; 1900-01-01..2199-12-31 keeps
// every payment of 360 within four-digit years.
TEST(LoanChecks, FirstPayDateLiesFrom1900To2199)
{
    // Each case pairs a date with whether CheckFirstPayDate must return the refusal text rather
    // than nullptr.
    const struct {
        const char* name;
        CLocalDate date;
        bool refused;
    } cases[] = {
        {"earliest", {1900, 1, 1}, false},
        {"latest", {2199, 12, 31}, false},
        {"a plan of today", {2025, 1, 15}, false},
        {"a leap day", {2024, 2, 29}, false},
        {"the day before the earliest", {1899, 12, 31}, true},
        {"the day after the latest", {2200, 1, 1}, true},
        {"year 9999", {9999, 3, 15}, true},
        {"year 1", {1, 1, 1}, true},
        {"no leap day in a common year", {2023, 2, 29}, true},
        {"month 13", {2025, 13, 1}, true},
        {"day 0", {2025, 1, 0}, true},
        {"a time that could not be broken down", {0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* refusal = CheckFirstPayDate(c.date);
        // A refused date must give exactly this one message, whatever makes it invalid: out of
        // range, a non-existent day or month, or all fields zero.
        if (c.refused)
            EXPECT_STREQ(refusal, "首个还款日须在1900-01-01到2199-12-31之间");
        else
            EXPECT_EQ(refusal, nullptr);
    }
}

}  // namespace
