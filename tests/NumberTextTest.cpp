// Tests of the exchange's text conversions: scans of a whole text as one number, amount, rate or
// integer and the 15-digit "%g" form, in the C locale and again under a locale whose decimal
// separator is a comma.
#include "NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

namespace {

/// Expected outcome of a scan: nullopt when the text is refused.
struct NumberCase {
    const char* name;
    std::string text;
    std::optional<double> value;
};

struct IntegerCase {
    const char* name;
    std::string text;
    std::optional<int> value;
};

struct FormatCase {
    const char* name;
    double value;
    const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

const NumberCase kNumberCases[] = {
    {"Integral", "250000", 250000.0},
    {"Decimal", "4.9", 4.9},
    {"Negative", "-12.5", -12.5},
    {"ExplicitPlus", "+7", 7.0},
    {"LeadingBlankAndExponent", " 3.5e2", 350.0},
    {"LeadingTabsAndNewlines", "\t\n\v\f\r 8", 8.0},
    {"TrailingBlank", "5 ", 5.0},
    {"BlanksAround", " \t4.9 \t", 4.9},
    {"LeadingDecimalPoint", ".5", 0.5},
    {"TrailingDecimalPoint", "5.", 5.0},
    // The whole text must be the number: what follows it is refused, not ignored.
    {"TrailingLetters", "12abc", std::nullopt},
    {"ThousandsSeparators", "1,000,000", std::nullopt},
    {"CommaDecimalAfterDigits", "3,75", std::nullopt},
    {"PercentSign", "4.9%", std::nullopt},
    {"HanUnit", "100万", std::nullopt},
    {"SecondNumber", "1 2", std::nullopt},
    {"IncompleteExponent", "2e", std::nullopt},
    {"SignAfterTheNumber", "5-", std::nullopt},
    {"FullWidthBlankAfter", "5\u3000", std::nullopt},
    // Hexadecimal, which strtod would read, is no number here.
    {"Hexadecimal", "0x10", std::nullopt},
    {"HexadecimalUpperCase", " -0X1A", std::nullopt},
    {"HexadecimalFloat", "0x1p3", std::nullopt},
    {"HexPrefixAlone", "0x", std::nullopt},
    {"ZeroThenLetterX", "0 x", std::nullopt},
    {"TinyValueUnderflowsToSubnormal", "4.9e-324", 4.9e-324},
    {"LargestFinite", "1.7976931348623157e308", 1.7976931348623157e308},
    {"NegativeZero", "-0", -0.0},
    {"Empty", "", std::nullopt},
    {"OnlyBlanks", "   ", std::nullopt},
    {"Letters", "abc", std::nullopt},
    {"SignAlone", "-", std::nullopt},
    {"PointAlone", ".", std::nullopt},
    {"CommaDecimal", ",5", std::nullopt},
    {"FullWidthDigits", "１２", std::nullopt},
    {"NotANumber", "nan", std::nullopt},
    {"NotANumberWithPayload", "nan(123)", std::nullopt},
    {"Infinity", "inf", std::nullopt},
    {"InfinitySpelledOut", "-Infinity", std::nullopt},
    {"OverflowToInfinity", "1e999", std::nullopt},
    {"NegativeOverflow", "-1e999", std::nullopt},
    // Too small for a double: 0 with its sign, as strtod reads it; too large: refused.
    {"UnderflowToZero", "1e-400", 0.0},
    {"NegativeUnderflowToZero", "-1e-400", -0.0},
    {"ExponentBeyond64Bits", "1e-99999999999999999999", 0.0},
    {"HugeExponentOfZero", "0e99999999999999999999", 0.0},
    {"HugeExponentOverflows", "1e99999999999999999999", std::nullopt},
    {"LeadingZerosDoNotOverflow", "0.000000000000000000001e329", 1e308},
    // Many digits are one correctly rounded conversion, not a sum of rounded parts.
    {"HalfwayBetweenDoublesRoundsToEven", "9007199254740993", 9007199254740992.0},
    {"JustAboveHalfwayRoundsUp", "9007199254740993.0000000000000000000001", 9007199254740994.0},
    // Only the first 399 characters are looked at.
    {"DigitAt399", Blanks(398) + "7", 7.0},
    {"DigitPast399", Blanks(399) + "7", std::nullopt},
    {"BlanksPast399AfterTheNumber", "7" + Blanks(600), 7.0},
    // A number that runs past the 399th character is not cut short: the text goes on after it.
    {"NumberRunningPast399", Blanks(397) + "123", std::nullopt},
};

// Amounts: the plain numbers above, and as a buyer writes them: grouping commas in threes, 万 for
// ten thousand, a trailing 元.
const NumberCase kAmountCases[] = {
    {"PlainNumber", "250000", 250000.0},
    {"PlainWithExponent", " 3.5e2", 350.0},
    {"GroupedMillion", "1,000,000", 1000000.0},
    {"GroupedWithDecimals", "1,234.5", 1234.5},
    {"ShortFirstGroup", "12,345,678.90", 12345678.9},
    {"GroupedTrailingPoint", "1,000.", 1000.0},
    {"GroupedNegative", "-1,000", -1000.0},
    {"GroupedWithPlus", "+999,999", 999999.0},
    {"HanUnit", "100万", 1000000.0},
    {"HanUnitWithDecimals", "1.5万", 15000.0},
    {"GroupedHanUnit", "1,000万", 10000000.0},
    {"Yuan", "800000元", 800000.0},
    {"HanUnitAndYuan", "1.5万元", 15000.0},
    {"GroupedYuan", "1,000元", 1000.0},
    {"BlankBeforeHanUnit", "100 万", 1000000.0},
    {"BlanksAroundAndBeforeYuan", " 1,000 元 ", 1000.0},
    {"BlanksBeforeBothSuffixes", "\t1.5 万\t元\t", 15000.0},
    {"ExponentBeforeHanUnit", "1e2万", 1000000.0},
    {"ZeroHanUnit", "0万", 0.0},
    {"NegativeZeroHanUnit", "-0万", -0.0},
    // 万 moves the decimal point in the text: "0.57万" is the double of "5700", where 0.57 × 10000
    // in doubles is 5699.999999999999 (hand computation: 0.57 is stored as 0.56999999999999995...).
    {"HanUnitMovesThePointNotAProduct", "0.57万", 5700.0},
    {"SmallestHanUnitStepIsOne", "0.0001万", 1.0},
    {"ThirdOfAYuanIsThree", "0.0003万", 3.0},
    {"HanUnitAsTheDecimalText", "1.23456789万", 12345.6789},
    {"HanUnitOfTheLargestDouble", "1.7976931348623157e304万", 1.7976931348623157e308},
    {"HanUnitOverflows", "1.8e304万", std::nullopt},
    {"HanUnitOfASubnormalKeepsItsDigits", "1e-310万", 1e-306},
    // Commas stand between groups of three: anything else is no grouping.
    {"IndianGrouping", "1,00,000", std::nullopt},
    {"GroupOfFour", "1,0000", std::nullopt},
    {"FirstGroupOfFour", "1234,567", std::nullopt},
    {"CommaFirst", ",100", std::nullopt},
    {"CommaLast", "1,000,", std::nullopt},
    {"DoubledComma", "1,,000", std::nullopt},
    {"DecimalComma", "3,75", std::nullopt},
    {"ZeroBeforeTheComma", "0,500", std::nullopt},
    {"LeadingZeroGroup", "01,000", std::nullopt},
    {"CommaAfterThePoint", "1.000,5", std::nullopt},
    {"CommaInTheExponent", "1e3,000", std::nullopt},
    {"BlankAfterTheComma", "1, 000", std::nullopt},
    {"BlankBeforeTheComma", "1 ,000", std::nullopt},
    {"FullWidthComma", "1，000", std::nullopt},
    // The suffixes once each, in order, after a number.
    {"HanUnitTwice", "1万万", std::nullopt},
    {"HanUnitAlone", "万", std::nullopt},
    {"YuanAlone", "元", std::nullopt},
    {"SuffixesAlone", "万元", std::nullopt},
    {"YuanBeforeHanUnit", "1元万", std::nullopt},
    {"YuanTwice", "1元元", std::nullopt},
    {"HanUnitFirst", "万100", std::nullopt},
    {"PercentOnAnAmount", "100%", std::nullopt},
    {"OtherHanUnit", "1亿", std::nullopt},
    {"TextAfterTheSuffix", "100万块", std::nullopt},
    {"FullWidthBlankBeforeHanUnit", "100\u3000万", std::nullopt},
    {"BlankBetweenSignAndDigits", "- 1万", std::nullopt},
    {"SecondNumber", "1 2万", std::nullopt},
    {"HexadecimalHanUnit", "0x10万", std::nullopt},
    {"NotANumberHanUnit", "nan万", std::nullopt},
    {"InfinityYuan", "inf元", std::nullopt},
    {"Empty", "", std::nullopt},
    // Only blanks may reach past the 399th character.
    {"HanUnitWithin399", Blanks(395) + "1万", 10000.0},
    {"HanUnitPast399", Blanks(396) + "1万", std::nullopt},
    {"BlanksPast399AfterTheYuan", "1元" + Blanks(600), 1.0},
};

// Rates: the plain numbers above with an optional trailing percent sign.
const NumberCase kRateCases[] = {
    {"PlainRate", "4.9", 4.9},
    {"Percent", "4.9%", 4.9},
    {"BlankBeforePercent", "4.9 %", 4.9},
    {"BlanksAround", " 3.25% ", 3.25},
    {"ZeroPercent", "0%", 0.0},
    {"NegativePercent", "-0.5%", -0.5},
    {"ExponentPercent", "4.9e0%", 4.9},
    {"PercentTwice", "4.9%%", std::nullopt},
    {"PercentAlone", "%", std::nullopt},
    {"PercentFirst", "%4.9", std::nullopt},
    {"FullWidthPercent", "4.9％", std::nullopt},
    {"HanUnitOnARate", "4.9万", std::nullopt},
    {"YuanOnARate", "4.9元", std::nullopt},
    {"GroupingOnARate", "1,000%", std::nullopt},
    {"DecimalCommaRate", "4,9%", std::nullopt},
    {"TextAfterThePercent", "4.9%年", std::nullopt},
    {"NotANumberPercent", "nan%", std::nullopt},
};

const IntegerCase kIntegerCases[] = {
    {"Plain", "360", 360},
    {"Zero", "0", 0},
    {"Negative", "-12", -12},
    {"ExplicitPlus", "+12", 12},
    {"LeadingBlanks", " \t 42", 42},
    {"BlanksAround", "  12 \t", 12},
    {"TrailingLetters", "12abc", std::nullopt},
    {"HanUnit", "12个月", std::nullopt},
    {"DecimalPart", "7.9", std::nullopt},
    {"Exponent", " 3.5e2", std::nullopt},
    {"ThousandsSeparator", "1,000", std::nullopt},
    {"Hexadecimal", "0x10", std::nullopt},
    {"HexPrefixAlone", "0x", std::nullopt},
    {"SecondNumber", "1 2", std::nullopt},
    {"LeadingZeros", "0000000000000000000000000000042", 42},
    {"Largest", "2147483647", 2147483647},
    {"Smallest", "-2147483648", -2147483647 - 1},
    {"AboveLargest", "2147483648", std::nullopt},
    {"BelowSmallest", "-2147483649", std::nullopt},
    {"FarBeyond32Bits", "99999999999999999999", std::nullopt},
    {"Empty", "", std::nullopt},
    {"OnlyBlanks", "  ", std::nullopt},
    {"Letters", "x1", std::nullopt},
    {"SignAlone", "+", std::nullopt},
    {"DoubleSign", "--1", std::nullopt},
    {"BlankAfterSign", "- 1", std::nullopt},
    {"DecimalPointFirst", ".5", std::nullopt},
    {"FullWidthDigits", "３６０", std::nullopt},
    // Only the first 63 characters are looked at.
    {"DigitAt63", Blanks(62) + "5", 5},
    {"DigitPast63", Blanks(63) + "5", std::nullopt},
    {"BlanksPast63AfterTheNumber", "5" + Blanks(100), 5},
    {"NumberRunningPast63", Blanks(61) + "123", std::nullopt},
};

const FormatCase kFormatCases[] = {
    {"Zero", 0.0, "0"},
    {"NegativeZero", -0.0, "-0"},
    {"Integral", 1000000.0, "1000000"},
    {"ShortDecimal", 5.94, "5.94"},
    {"Rate", 4.9, "4.9"},
    {"OneThird", 1.0 / 3.0, "0.333333333333333"},
    {"TwoThirdsRounded", 2.0 / 3.0, "0.666666666666667"},
    {"FifteenDigits", 123456789012345.0, "123456789012345"},
    {"SixteenDigitsGoExponential", 1234567890123456.0, "1.23456789012346e+15"},
    {"SmallGoesExponential", 0.00001, "1e-05"},
    {"SmallStaysFixed", 0.0001, "0.0001"},
    {"Negative", -2.5, "-2.5"},
    {"BinaryNoiseBeyondFifteenDigits", 0.1 + 0.2, "0.3"},
    {"Huge", 1e300, "1e+300"},
};

/// Runs a test body in the C locale, then again under a decimal-comma locale where one exists.
class LocaleSwitch {
public:
    ~LocaleSwitch() { std::setlocale(LC_ALL, "C"); }
    /// Switches to German conventions; false when the machine has no such locale.
    static bool ToDecimalComma()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"}) {
            if (std::setlocale(LC_ALL, name))
                return true;
        }
        return false;
    }
};

using Scan = bool (*)(std::string_view, double&);

void ExpectNumber(const NumberCase& c, Scan scan = ScanNumber)
{
    double value = -123.0;
    const bool ok = scan(c.text, value);
    ASSERT_EQ(ok, c.value.has_value());
    if (c.value) {
        EXPECT_EQ(value, *c.value);
        EXPECT_EQ(std::signbit(value), std::signbit(*c.value));
    } else {
        EXPECT_EQ(value, -123.0) << "a refused scan leaves the value alone";
    }
}

void ExpectInteger(const IntegerCase& c)
{
    int value = -123;
    const bool ok = ScanInteger(c.text, value);
    ASSERT_EQ(ok, c.value.has_value());
    EXPECT_EQ(value, c.value.value_or(-123));
}

class ScanNumberCases : public ::testing::TestWithParam<NumberCase> {};
class ScanAmountCases : public ::testing::TestWithParam<NumberCase> {};
class ScanRateCases : public ::testing::TestWithParam<NumberCase> {};
class ScanIntegerCases : public ::testing::TestWithParam<IntegerCase> {};
class FormatNumberCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ScanNumberCases, InCLocale)
{
    ExpectNumber(GetParam());
}

TEST_P(ScanNumberCases, UnderDecimalCommaLocale)
{
    LocaleSwitch restore;
    if (!LocaleSwitch::ToDecimalComma())
        GTEST_SKIP() << "no de_DE locale on this machine";
    ExpectNumber(GetParam());
}

TEST_P(ScanAmountCases, InCLocale)
{
    ExpectNumber(GetParam(), ScanAmount);
}

TEST_P(ScanAmountCases, UnderDecimalCommaLocale)
{
    LocaleSwitch restore;
    if (!LocaleSwitch::ToDecimalComma())
        GTEST_SKIP() << "no de_DE locale on this machine";
    ExpectNumber(GetParam(), ScanAmount);
}

TEST_P(ScanRateCases, InCLocale)
{
    ExpectNumber(GetParam(), ScanRate);
}

TEST_P(ScanIntegerCases, InCLocale)
{
    ExpectInteger(GetParam());
}

TEST_P(ScanIntegerCases, UnderDecimalCommaLocale)
{
    LocaleSwitch restore;
    if (!LocaleSwitch::ToDecimalComma())
        GTEST_SKIP() << "no de_DE locale on this machine";
    ExpectInteger(GetParam());
}

TEST_P(FormatNumberCases, InCLocale)
{
    EXPECT_EQ(FormatNumber(GetParam().value), GetParam().text);
}

TEST_P(FormatNumberCases, UnderDecimalCommaLocale)
{
    LocaleSwitch restore;
    if (!LocaleSwitch::ToDecimalComma())
        GTEST_SKIP() << "no de_DE locale on this machine";
    EXPECT_EQ(FormatNumber(GetParam().value), GetParam().text);
}

auto CaseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(NumberText, ScanNumberCases, ::testing::ValuesIn(kNumberCases), CaseName);
INSTANTIATE_TEST_SUITE_P(NumberText, ScanAmountCases, ::testing::ValuesIn(kAmountCases), CaseName);
INSTANTIATE_TEST_SUITE_P(NumberText, ScanRateCases, ::testing::ValuesIn(kRateCases), CaseName);
INSTANTIATE_TEST_SUITE_P(NumberText, ScanIntegerCases, ::testing::ValuesIn(kIntegerCases), CaseName);
INSTANTIATE_TEST_SUITE_P(NumberText, FormatNumberCases, ::testing::ValuesIn(kFormatCases), CaseName);

TEST(NumberText, DecimalCommaLocaleIsReallyActive)
{
    // Guards the locale cases above: under de_DE the C library itself writes a comma.
    LocaleSwitch restore;
    if (!LocaleSwitch::ToDecimalComma())
        GTEST_SKIP() << "no de_DE locale on this machine";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2,5");
}

TEST(NumberText, WrittenNumbersScanBackToTheSameValue)
{
    // What the exchange writes into an edit it reads back unchanged (for values of 15 digits).
    for (const double value : {0.0, 5.94, 4.9, 1000000.0, 123456.789, 1e-7, 98765432109876.5}) {
        double back = -1;
        ASSERT_TRUE(ScanNumber(FormatNumber(value), back)) << value;
        EXPECT_EQ(back, value);
    }
    for (const int value : {0, 1, -1, 360, 2147483647, -2147483647 - 1}) {
        int back = 7;
        ASSERT_TRUE(ScanInteger(FormatInteger(value), back)) << value;
        EXPECT_EQ(back, value);
    }
}

TEST(NumberText, EveryNumberIsAnAmountAndARateOfTheSameValue)
{
    // The amount and rate scans only add forms: what a number edit takes, they take alike.
    for (const NumberCase& c : kNumberCases) {
        if (!c.value)
            continue;
        SCOPED_TRACE(c.name);
        ExpectNumber(c, ScanAmount);
        ExpectNumber(c, ScanRate);
    }
}

TEST(NumberText, FormatIntegerIsPlainDecimal)
{
    LocaleSwitch restore;
    const bool german = LocaleSwitch::ToDecimalComma();
    EXPECT_EQ(FormatInteger(0), "0");
    EXPECT_EQ(FormatInteger(1234567), "1234567") << (german ? "no grouping under de_DE" : "");
    EXPECT_EQ(FormatInteger(-2147483647 - 1), "-2147483648");
}

}  // namespace
