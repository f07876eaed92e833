// Tests of the list cell texts: payment numbers, money, remarks, handling texts, cutting, locale.
#include "CellText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

/// Number of characters (code points) of a UTF-8 text.
int CharacterCount(const std::string& text)
{
    int count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    return count;
}

/// Puts the C locale back when the test ends, whatever it set meanwhile.
class CLocaleRestorer {
public:
    ~CLocaleRestorer() { std::setlocale(LC_ALL, "C"); }
};

// ---------------------------------------------------------------------------------------------
// Payment number "%6d" of slot + 1

struct NumberCase {
    const char* name;
    int slot;
    const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class CellTextPaymentNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CellTextPaymentNumber, IsRightAlignedInSixColumns)
{
    EXPECT_EQ(PaymentNumberText(GetParam().slot), GetParam().text);
}

const NumberCase kNumberCases[] = {
    {"FirstPayment", 0, "     1"},
    {"TenthPayment", 9, "    10"},
    {"LastPayment", 359, "   360"},
    {"SixDigits", 999998, "999999"},
    {"SevenDigitsAreNotCut", 999999, "1000000"},
};

INSTANTIATE_TEST_SUITE_P(CellText, CellTextPaymentNumber, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Money and rates "%8.2f"

struct MoneyCase {
    const char* name;
    double value;
    const char* text;
};

void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.name; }

class CellTextMoney : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(CellTextMoney, HasTwoDecimalsInAtLeastEightColumns)
{
    EXPECT_EQ(MoneyText(GetParam().value), GetParam().text);
}

// Expected texts are those of printf "%8.2f" in the C locale (the decimal expansion of the double,
// rounded half to even on the exact binary value), cut to 39 characters where longer, except that
// a value that rounds to zero has no sign.
const MoneyCase kMoneyCases[] = {
    {"FiveHundred", 500.0, "  500.00"},
    {"Zero", 0.0, "    0.00"},
    // A value that rounds to zero has no sign: never "-0.00".
    {"NegativeZero", -0.0, "    0.00"},
    {"RateRoundsDown", 5.814, "    5.81"},
    {"RateRoundsUp", 5.815, "    5.82"},  // 5.815 is stored as 5.81500000000000039...
    {"BinaryBelowHalf", 2.675, "    2.67"},  // stored as 2.67499999999999982...
    {"BinaryBelowHalfToo", 1.005, "    1.00"},
    {"ExactHalfToEven", 0.125, "    0.12"},
    {"ExactHalfToEvenUp", 0.375, "    0.38"},
    {"TinyNegativeResidue", -1e-12, "    0.00"},
    // The last balance of 1,000,000 at 4.1 % over 360 months, 等额本息 (the planner's last row).
    {"LastBalanceResidue", -1.064108801074326e-10, "    0.00"},
    {"JustBelowHalfACent", -0.0049999999, "    0.00"},
    {"HalfACentShowsACent", -0.005, "   -0.01"},  // stored as -0.005000000000000000104...
    {"Negative", -22.6706, "  -22.67"},
    {"EightCharacters", 99999.994, "99999.99"},
    {"RoundsIntoNinthCharacter", 99999.996, "100000.00"},
    {"Million", 1000000.0, "1000000.00"},
    {"MillionWithCents", 1234567.891, "1234567.89"},
    {"PublishedTotalInterest", 910616.1942420986, "910616.19"},
    {"ThirtyEightCharacters", 1e35, "99999999999999996863366107917975552.00"},
    {"ThirtyNineCharactersFit", -1e35, "-99999999999999996863366107917975552.00"},
    {"FortyCharactersAreCut", 1e36, "1000000000000000042420637374017961984.0"},
    {"FortyFourCharactersAreCut", 1e40, "100000000000000003037860284270036668907"},
    {"LargestDoubleIsCut", std::numeric_limits<double>::max(), "179769313486231570814527423731704356798"},
    {"NotANumber", kNaN, "     nan"},
    {"Infinity", kInf, "     inf"},
    {"NegativeInfinity", -kInf, "    -inf"},
};

INSTANTIATE_TEST_SUITE_P(CellText, CellTextMoney, ::testing::ValuesIn(kMoneyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same rule on many values: the text is printf's "%.2f" in the C locale with "-0.00" written
// without its sign; the cell pads it to 8 characters and cuts it to 39.
TEST(CellTextMoneyAgainstPrintf, AgreesOnValuesOfEveryMagnitude)
{
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    std::mt19937_64 random(20240315);
    const auto check = [](double value) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
        std::string unpadded(buffer);
        if (unpadded == "-0.00")
            unpadded = "0.00";
        EXPECT_EQ(TwoDecimalsText(value), unpadded) << std::hexfloat << value;
        std::string cell = unpadded.size() < 8 ? std::string(8 - unpadded.size(), ' ') + unpadded : unpadded;
        if (cell.size() > 39)
            cell.resize(39);
        EXPECT_EQ(MoneyText(value), cell) << std::hexfloat << value;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        // Whole cents and half cents (the rounding edge), then arbitrary magnitudes.
        const double cents = static_cast<double>(static_cast<std::int64_t>(bits % 2000000001) - 1000000000);
        check(cents / 100);
        check((cents + 0.5) / 100);
        const double mantissa = static_cast<double>(bits >> 11) / 9007199254740992.0;
        const int exponent = static_cast<int>((bits >> 3) % 100) - 40;
        check(((bits & 1u) ? -1 : 1) * mantissa * std::pow(10.0, exponent));
        // Tiny values on both sides of zero, most of them rounding to it.
        check(((bits & 2u) ? -1 : 1) * mantissa / 100);
    }
}

// ---------------------------------------------------------------------------------------------
// Schedule remark "提前还款%.2f元 %s"

struct RemarkCase {
    const char* name;
    double amount;
    std::int32_t mode;
    const char* text;
};

void PrintTo(const RemarkCase& c, std::ostream* os) { *os << c.name; }

class CellTextRemark : public ::testing::TestWithParam<RemarkCase> {};

TEST_P(CellTextRemark, NamesAmountAndHandling)
{
    EXPECT_EQ(PrepayRemarkText(GetParam().amount, GetParam().mode), GetParam().text);
}

const RemarkCase kRemarkCases[] = {
    {"ShortenTerm", 500.0, 0, "提前还款500.00元 缩短还款期"},
    {"LowerPayment", 500.0, 1, "提前还款500.00元 减少月还款额"},
    // A prepayment without a handling (refused when submitted, but in a table all the same) is
    // named by its amount alone: no handling name, no blank after 元.
    {"HandlingNotChosen", 500.0, -1, "提前还款500.00元"},
    {"UnknownHandling", 500.0, 7, "提前还款500.00元"},
    {"AmountIsNotPadded", 5.5, 0, "提前还款5.50元 缩短还款期"},
    {"TinyAmountRoundsToZero", 0.004, 0, "提前还款0.00元 缩短还款期"},
    {"SmallestPositive", std::numeric_limits<double>::denorm_min(), 1, "提前还款0.00元 减少月还款额"},
    {"ZeroHasNone", 0.0, 0, ""},
    {"NegativeZeroHasNone", -0.0, 1, ""},
    {"NegativeHasNone", -20.0, 0, ""},
    {"NotANumberHasNone", kNaN, 0, ""},
    {"NegativeInfinityHasNone", -kInf, 1, ""},
    // 4 + 27 + 2 + 6 = 39 characters: fits exactly.
    {"ThirtyNineCharactersFit", 1e24, 1, "提前还款999999999999999983222784.00元 减少月还款额"},
    // 4 + 29 + 2 + 5 = 40 characters: the last character of the handling word goes.
    {"FortyCharactersAreCut", 1e25, 0, "提前还款10000000000000000905969664.00元 缩短还款"},
    {"FortyOneCharactersAreCut", 1e25, 1, "提前还款10000000000000000905969664.00元 减少月还"},
    // The number alone is longer than the cell: 4 + 35 digits.
    {"HugeAmountKeepsItsFirstDigits", 1e300, 0, "提前还款10000000000000000525047602552044202"},
    {"InfinityIsAPositiveAmount", kInf, 0, "提前还款inf元 缩短还款期"},
};

INSTANTIATE_TEST_SUITE_P(CellText, CellTextRemark, ::testing::ValuesIn(kRemarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Handling texts and months

TEST(CellTextHandling, HandlingCodesHaveTheListTexts)
{
    // One name per handling, as the form, the remark and the summary name it.
    EXPECT_EQ(PrepayModeText(0), "缩短还款期");
    EXPECT_EQ(PrepayModeText(1), "减少月还款额");
    EXPECT_EQ(PrepayModeText(-1), "");
    EXPECT_EQ(PrepayModeText(2), "");
}

TEST(CellTextMonths, MonthsArePlainIntegers)
{
    EXPECT_EQ(MonthsText(0), "0");
    EXPECT_EQ(MonthsText(2), "2");
    EXPECT_EQ(MonthsText(-38), "-38");
    EXPECT_EQ(MonthsText(INT32_MAX), "2147483647");
    EXPECT_EQ(MonthsText(INT32_MIN), "-2147483648");
}

// ---------------------------------------------------------------------------------------------
// Cutting to the cell buffer

TEST(CellTextFit, CutsToThirtyNineCharactersNotBytes)
{
    const std::string ascii39(39, '7');
    EXPECT_EQ(FitCell(ascii39), ascii39);
    EXPECT_EQ(FitCell(ascii39 + "8"), ascii39);
    EXPECT_EQ(FitCell(""), "");

    std::string han;
    for (int i = 0; i < 45; ++i)
        han += "额";  // three bytes in UTF-8, one wide character
    const std::string cut = FitCell(han);
    EXPECT_EQ(CharacterCount(cut), 39);
    EXPECT_EQ(cut.size(), 39u * 3);
    EXPECT_EQ(cut, han.substr(0, 39 * 3));

    // A cut between an ASCII run and wide characters keeps whole characters.
    const std::string mixed = std::string(38, 'x') + "元元";
    EXPECT_EQ(FitCell(mixed), std::string(38, 'x') + "元");
}

TEST(CellTextFit, NoCellTextIsLongerThanTheBuffer)
{
    for (const double value : {1e36, -1e36, 1e100, -1e308, 1e25, 1e300}) {
        EXPECT_LE(CharacterCount(MoneyText(value)), CELL_TEXT_LEN - 1) << value;
        EXPECT_LE(CharacterCount(PrepayRemarkText(value, 0)), CELL_TEXT_LEN - 1) << value;
        EXPECT_LE(CharacterCount(PrepayRemarkText(value, 1)), CELL_TEXT_LEN - 1) << value;
    }
}

// ---------------------------------------------------------------------------------------------
// Locale independence

TEST(CellTextLocale, GermanLocaleStillWritesAFullStop)
{
    CLocaleRestorer restore;
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    // The locale is in force: the C library itself now writes a decimal comma.
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.2f", 5.814);
    ASSERT_STREQ(probe, "5,81");

    EXPECT_EQ(MoneyText(5.814), "    5.81");
    EXPECT_EQ(MoneyText(1234567.891), "1234567.89");  // no grouping either
    EXPECT_EQ(MoneyText(-22.6706), "  -22.67");
    EXPECT_EQ(PrepayRemarkText(500.0, 0), "提前还款500.00元 缩短还款期");
    EXPECT_EQ(PrepayRemarkText(1234.5, 1), "提前还款1234.50元 减少月还款额");
    EXPECT_EQ(PaymentNumberText(359), "   360");
    EXPECT_EQ(MonthsText(-38), "-38");
}

}  // namespace
