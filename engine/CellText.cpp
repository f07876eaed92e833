// Locale-independent printf-style formatting of the result lists' cells.
#include "CellText.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <utility>

#include "PlanTexts.h"

namespace {

/// printf "%<width>.2f" through to_chars, which never reads the locale, without the sign of a
/// value that rounds to zero.
std::string FixedTwo(double value, int width)
{
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    // "-0.00" is a negative value too small to show (the last balance of many equal-installment
    // plans is such a residue): it is written as the zero it shows.
    const char* first = digits;
    if (digits[0] == '-' && std::string_view(digits + 1, result.ptr).find_first_not_of("0.") == std::string_view::npos)
        ++first;
    std::string text(first, static_cast<const char*>(result.ptr));
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

}  // namespace

std::string FitCell(std::string text)
{
    // Count characters (UTF-16 units of the wide buffer; every character used here is in the BMP).
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0u) != 0x80u) {
            if (count == CELL_TEXT_LEN - 1) {
                text.resize(i);
                break;
            }
            ++count;
        }
    }
    return text;
}

std::string PaymentNumberText(int slot)
{
    char text[32];
    std::snprintf(text, sizeof text, "%6lld", static_cast<long long>(slot) + 1);
    return text;
}

std::string TwoDecimalsText(double value)
{
    return FixedTwo(value, 0);
}

std::string MoneyText(double value)
{
    return FitCell(FixedTwo(value, 8));
}

std::string MonthsText(std::int32_t months)
{
    return std::to_string(months);
}

std::string PrepayRemarkText(double amount, std::int32_t mode)
{
    if (!(amount > 0))
        return {};
    std::string text = "提前还款" + FixedTwo(amount, 0) + "元";
    const std::string_view handling = PrepayHandlingName(mode);
    if (!handling.empty())
        text.append(" ").append(handling);
    return FitCell(std::move(text));
}

std::string PrepayModeText(std::int32_t mode)
{
    return PrepayHandlingName(mode);
}
