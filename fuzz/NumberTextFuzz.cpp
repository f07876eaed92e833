// Fuzz target of the data exchange's number and integer scans: any text, compared with a grammar of
// a whole decimal number between blanks and the C library's sscanf under the C locale.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <string>
#include <string_view>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseCLocale();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckNumber(text);
    CheckInteger(text);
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
