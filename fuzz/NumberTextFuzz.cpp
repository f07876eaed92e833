// Fuzz target of the data exchange's number and integer scans: any text, compared with the C
// library's sscanf under the C locale on the same leading characters.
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

/// "0x" or "0X" after blanks and a sign: strtod takes the "0" alone where sscanf refuses the text.
bool StartsWithHexPrefix(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    return i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
}

void CheckNumber(std::string_view text)
{
    double ours = 0;
    const bool weAccept = ScanNumber(text, ours);
    // The reference reads the same first characters, up to a NUL as a C string does.
    const std::string head(text.substr(0, NUMBER_SCAN_LEN));
    double reference = 0;
    const bool referenceAccepts = std::sscanf(head.c_str(), "%lf", &reference) == 1;

    if (weAccept)
        FUZZ_CHECK(std::isfinite(ours));
    if (weAccept && referenceAccepts)
        FUZZ_CHECK(SameBits(ours, reference));
    // A finite number that the C library reads is read by us too.
    if (referenceAccepts && std::isfinite(reference))
        FUZZ_CHECK(weAccept);
    // And nothing else, apart from the hex prefix that strtod reads as 0.
    if (weAccept && !referenceAccepts)
        FUZZ_CHECK(ours == 0.0 && StartsWithHexPrefix(head.c_str()));
}

void CheckInteger(std::string_view text)
{
    int ours = 0;
    const bool weAccept = ScanInteger(text, ours);
    const std::string head(text.substr(0, INTEGER_SCAN_LEN));
    int reference = 0;
    const bool referenceAccepts = std::sscanf(head.c_str(), "%d", &reference) == 1;
    // sscanf's "%d" wraps values outside 32 bits; "%lld" tells what the text really says (it stops
    // at the limits of 64 bits, which lie outside 32 bits all the same).
    long long wide = 0;
    const bool wideAccepts = std::sscanf(head.c_str(), "%lld", &wide) == 1;
    FUZZ_CHECK(wideAccepts == referenceAccepts);
    const bool fits = wide >= std::numeric_limits<std::int32_t>::min() && wide <= std::numeric_limits<std::int32_t>::max();

    FUZZ_CHECK(weAccept == (referenceAccepts && fits));
    if (weAccept)
        FUZZ_CHECK(ours == reference && ours == wide);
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
