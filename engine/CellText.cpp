// Locale-independent printf-style formatting of the result lists' cells.
#include "CellText.h"

#include <charconv>
#include <cstdio>

namespace {

/// printf "%<width>.2f" through to_chars, which never reads the locale.
std::string FixedTwo(double value, int width)
{
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    std::string text(digits, result.ptr);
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
    return FitCell("提前还款" + FixedTwo(amount, 0) + "元 " +
                   (mode == 0 ? "缩短还款期" : "减少月还款额"));
}

std::string PrepayModeText(std::int32_t mode)
{
    switch (mode) {
    case 0:
        return "减少还款期，保持月还款额基本不变";
    case 1:
        return "减少月还款额";
    default:
        return {};
    }
}
