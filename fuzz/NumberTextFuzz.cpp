// Fuzz target of the data exchange's number, amount, rate and integer scans: any text, compared with
// a grammar of a whole decimal number between blanks and the C library's sscanf under the C locale;
// and numbers written as a buyer writes them (grouping commas, 万, 元, %) read as the plain number.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "NumberText.h"

namespace {

/// The reference scans read C-locale text whatever the process's locale is.
void UseCLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    uselocale(c);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t SkipBlanks(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

std::size_t SkipDigits(std::string_view text, std::size_t i)
{
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    return i;
}

/// Where a decimal number written in full (sign, digits with an optional point, an optional
/// exponent with digits) starts and ends in the text, if the text is that number between blanks.
bool WholeDecimal(std::string_view text, std::size_t& start, std::size_t& end)
{
    std::size_t i = start = SkipBlanks(text, 0);
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t intDigits = SkipDigits(text, i) - i;
    i += intDigits;
    std::size_t fracDigits = 0;
    if (i < text.size() && text[i] == '.') {
        fracDigits = SkipDigits(text, i + 1) - (i + 1);
        i += 1 + fracDigits;
    }
    if (intDigits + fracDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const std::size_t expDigits = SkipDigits(text, j) - j;
        if (expDigits == 0)
            return false;
        i = j + expDigits;
    }
    end = i;
    return SkipBlanks(text, i) == text.size();
}

/// The same for an integer: sign and decimal digits between blanks.
bool WholeInteger(std::string_view text, std::size_t& start, std::size_t& end)
{
    std::size_t i = start = SkipBlanks(text, 0);
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    end = SkipDigits(text, i);
    return end > i && SkipBlanks(text, end) == text.size();
}

void CheckNumber(std::string_view text)
{
    double ours = 0;
    const bool weAccept = ScanNumber(text, ours);
    // The reference: the text is one decimal number written in full between blanks, which lies
    // within the characters the scan looks at, and the C library reads it as a finite value.
    std::size_t start = 0, end = 0;
    const bool whole = WholeDecimal(text, start, end) && end <= NUMBER_SCAN_LEN;
    const std::string head(text.substr(0, NUMBER_SCAN_LEN));
    double reference = 0;
    const bool referenceAccepts = whole && std::sscanf(head.c_str(), "%lf", &reference) == 1 && std::isfinite(reference);

    FUZZ_CHECK(weAccept == referenceAccepts);
    if (weAccept) {
        FUZZ_CHECK(std::isfinite(ours));
        FUZZ_CHECK(SameBits(ours, reference));
    }
}

/// The reference reading of a decimal number written in full between blanks (no limit on its
/// length): the C library's, when finite.
bool ReferenceDecimal(const std::string& text, double& value)
{
    std::size_t start = 0, end = 0;
    return WholeDecimal(text, start, end) && std::sscanf(text.c_str(), "%lf", &value) == 1 && std::isfinite(value);
}

void TrimRight(std::string& text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
}

/// Drops `suffix` from the end of the text, and the blanks before it; false when it is not there.
bool DropSuffix(std::string& text, std::string_view suffix)
{
    if (!std::string_view(text).ends_with(suffix))
        return false;
    text.resize(text.size() - suffix.size());
    TrimRight(text);
    return true;
}

/// The text without its trailing blanks, if all the rest lies within the characters a scan looks at.
bool WithinScan(std::string_view text, std::string& trimmed)
{
    trimmed.assign(text);
    TrimRight(trimmed);
    return trimmed.size() <= NUMBER_SCAN_LEN;
}

/// "1,234,567": a first group of one to three digits, not starting with 0, then groups of three.
bool GroupedInThrees(std::string_view digits)
{
    std::size_t groupStart = 0;
    for (bool first = true;; first = false) {
        const std::size_t comma = std::min(digits.find(',', groupStart), digits.size());
        const std::size_t length = comma - groupStart;
        if (first ? (length < 1 || length > 3 || digits[0] == '0') : length != 3)
            return false;
        if (comma == digits.size())
            return true;
        groupStart = comma + 1;
    }
}

/// The reference reading of an amount, by other steps than the scan's: the suffixes are taken from
/// the end, the grouping commas checked by splitting the integer digits and removed, and 万 turned
/// into four more powers of ten of the exponent, before the C library reads the plain number.
bool ReferenceAmount(std::string_view text, double& value)
{
    std::string t;
    if (!WithinScan(text, t))
        return false;
    DropSuffix(t, "元");
    const bool wan = DropSuffix(t, "万");
    std::size_t i = SkipBlanks(t, 0);
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    const std::size_t integerEnd = std::min(t.find_first_not_of("0123456789,", i), t.size());
    const std::string_view integer = std::string_view(t).substr(i, integerEnd - i);
    if (integer.find(',') != std::string_view::npos) {
        if (!GroupedInThrees(integer))
            return false;
        const auto first = t.begin() + static_cast<std::ptrdiff_t>(i);
        const auto last = t.begin() + static_cast<std::ptrdiff_t>(integerEnd);
        t.erase(std::remove(first, last, ','), last);
    }
    if (wan) {
        const std::size_t e = t.find_first_of("eE");
        if (e == std::string::npos) {
            t += "e4";
        } else {
            // Far beyond any double either way; held there so that adding 4 cannot overflow.
            long long exponent = 0;
            std::size_t j = e + 1;
            const bool negative = j < t.size() && t[j] == '-';
            if (j < t.size() && (t[j] == '+' || t[j] == '-'))
                ++j;
            if (j == t.size() || SkipDigits(t, j) != t.size())
                return false;
            for (; j < t.size(); ++j)
                exponent = std::min(exponent * 10 + (t[j] - '0'), 1000000000LL);
            t = t.substr(0, e + 1) + std::to_string((negative ? -exponent : exponent) + 4);
        }
    }
    return ReferenceDecimal(t, value);
}

/// The reference reading of a rate: the number before an optional "%".
bool ReferenceRate(std::string_view text, double& value)
{
    std::string t;
    if (!WithinScan(text, t))
        return false;
    DropSuffix(t, "%");
    return ReferenceDecimal(t, value);
}

void CheckAgainst(std::string_view text, bool (*scan)(std::string_view, double&),
                  bool (*reference)(std::string_view, double&))
{
    double ours = 0, theirs = 0;
    const bool weAccept = scan(text, ours);
    FUZZ_CHECK(weAccept == reference(text, theirs));
    if (weAccept)
        FUZZ_CHECK(std::isfinite(ours) && SameBits(ours, theirs));
}

void CheckInteger(std::string_view text)
{
    int ours = 0;
    const bool weAccept = ScanInteger(text, ours);
    std::size_t start = 0, end = 0;
    const bool whole = WholeInteger(text, start, end) && end <= INTEGER_SCAN_LEN;
    const std::string head(text.substr(0, INTEGER_SCAN_LEN));
    // "%lld" tells what the text really says (it stops at the limits of 64 bits, which lie outside
    // 32 bits all the same).
    long long wide = 0;
    const bool wideAccepts = whole && std::sscanf(head.c_str(), "%lld", &wide) == 1;
    FUZZ_CHECK(wideAccepts == whole);
    const bool fits = wide >= std::numeric_limits<std::int32_t>::min() && wide <= std::numeric_limits<std::int32_t>::max();

    FUZZ_CHECK(weAccept == (whole && fits));
    if (weAccept)
        FUZZ_CHECK(ours == wide);
}

const char* const kBlanks[] = {"", " ", "\t", "  "};

/// Commas placed into integer digits: where each stands (0 before the first digit).
std::string WithCommas(const std::string& digits, const std::vector<bool>& commaBefore)
{
    std::string text;
    for (std::size_t k = 0; k <= digits.size(); ++k) {
        if (commaBefore[k])
            text += ',';
        if (k < digits.size())
            text += digits[k];
    }
    return text;
}

/// A number made of the bytes, written plainly, with grouping commas, in 万 and with 元 or %, reads
/// as the same value every way; commas anywhere but between groups of three are refused.
void CheckWrittenForms(const std::uint8_t* data, std::size_t size)
{
    CFuzzBytes bytes(data, size);
    const std::string sign = bytes.Byte() % 4 == 0 ? "-" : "";
    std::string integer(1 + bytes.Byte() % 18, '0');
    std::string fraction(bytes.Byte() % 9, '0');
    for (char& digit : integer)
        digit = static_cast<char>('0' + bytes.Byte() % 10);
    for (char& digit : fraction)
        digit = static_cast<char>('0' + bytes.Byte() % 10);
    const std::string point = fraction.empty() ? (bytes.Byte() % 2 ? "." : "") : "." + fraction;
    const std::string blank = kBlanks[bytes.Byte() % std::size(kBlanks)];

    const std::string plain = sign + integer + point;
    double value = 0;
    FUZZ_CHECK(ScanNumber(plain, value));
    const auto readsAs = [&](bool (*scan)(std::string_view, double&), const std::string& text) {
        double other = 0;
        return scan(text, other) && SameBits(other, value);
    };
    const auto refused = [](bool (*scan)(std::string_view, double&), const std::string& text) {
        double other = 0;
        return !scan(text, other);
    };

    // Grouping commas: the right ones are read through, any other placing is refused.
    const bool leadingZero = integer.size() > 1 && integer[0] == '0';
    std::vector<bool> right(integer.size() + 1, false);
    for (std::size_t k = 1; k < integer.size(); ++k)
        right[k] = (integer.size() - k) % 3 == 0;
    std::vector<bool> commas(integer.size() + 1, false);
    switch (bytes.Byte() % 4) {
    case 0:
        break;
    case 1:
        commas = right;
        break;
    case 2:
        commas = right;
        commas[bytes.Byte() % commas.size()].flip();
        break;
    default:
        for (std::size_t k = 0; k < commas.size(); ++k)
            commas[k] = bytes.Byte() % 3 == 0;
    }
    const bool noComma = std::find(commas.begin(), commas.end(), true) == commas.end();
    const bool placedRight = noComma || (commas == right && !leadingZero);
    const std::string grouped = sign + WithCommas(integer, commas) + point;
    FUZZ_CHECK(placedRight ? readsAs(ScanAmount, grouped) : refused(ScanAmount, grouped));
    if (!placedRight) {
        double untouched = 7;
        FUZZ_CHECK(!ScanAmount(grouped, untouched) && untouched == 7);
    }
    FUZZ_CHECK(noComma ? readsAs(ScanNumber, grouped) : refused(ScanNumber, grouped));
    FUZZ_CHECK(noComma ? readsAs(ScanRate, grouped) : refused(ScanRate, grouped));

    // 元 and % after the plain and the grouped forms.
    FUZZ_CHECK(readsAs(ScanAmount, blank + plain + blank + "元" + blank));
    const std::string groupedYuan = grouped + blank + "元";
    FUZZ_CHECK(placedRight ? readsAs(ScanAmount, groupedYuan) : refused(ScanAmount, groupedYuan));
    FUZZ_CHECK(readsAs(ScanRate, blank + plain + blank + "%" + blank));
    FUZZ_CHECK(refused(ScanAmount, plain + "%") && refused(ScanRate, plain + "万") && refused(ScanRate, plain + "元"));

    // 万: the same digits with the point four places to the left.
    std::string digits = integer + fraction;
    std::ptrdiff_t pointAt = static_cast<std::ptrdiff_t>(integer.size()) - 4;
    if (pointAt <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - pointAt), '0');
        pointAt = 1;
    }
    const std::string wanInteger = digits.substr(0, static_cast<std::size_t>(pointAt));
    const std::string wanFraction = digits.substr(static_cast<std::size_t>(pointAt));
    const std::string wan = sign + wanInteger + (wanFraction.empty() ? "" : "." + wanFraction);
    FUZZ_CHECK(readsAs(ScanAmount, wan + blank + "万"));
    FUZZ_CHECK(readsAs(ScanAmount, blank + wan + blank + "万" + blank + "元" + blank));
    FUZZ_CHECK(refused(ScanAmount, wan + "万万") && refused(ScanAmount, wan + "元万") && refused(ScanAmount, "万" + wan));
    if (wanInteger.size() > 1 && wanInteger[0] != '0') {
        std::vector<bool> wanCommas(wanInteger.size() + 1, false);
        for (std::size_t k = 1; k < wanInteger.size(); ++k)
            wanCommas[k] = (wanInteger.size() - k) % 3 == 0;
        const std::string groupedWan =
            sign + WithCommas(wanInteger, wanCommas) + (wanFraction.empty() ? "" : "." + wanFraction);
        FUZZ_CHECK(readsAs(ScanAmount, groupedWan + "万元"));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseCLocale();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckNumber(text);
    CheckAgainst(text, ScanAmount, ReferenceAmount);
    CheckAgainst(text, ScanRate, ReferenceRate);
    CheckInteger(text);
    CheckWrittenForms(data, size);
    // Round trip of what the exchange writes back: 15 significant digits read back within their
    // rounding, integers exactly. Within 5e-15 of the largest double the 15 digits round up past
    // it, and reading them back overflows, which the scan refuses.
    double value = 0;
    if (ScanNumber(text, value) && std::fabs(value) <= 1.79769313486231e308) {
        double again = 0;
        FUZZ_CHECK(ScanNumber(FormatNumber(value), again));
        FUZZ_CHECK(again == value || std::fabs(again - value) <= 1e-14 * std::fabs(value));
    }
    int integer = 0;
    if (ScanInteger(text, integer)) {
        int again = 0;
        FUZZ_CHECK(ScanInteger(FormatInteger(integer), again) && again == integer);
    }
    return 0;
}
