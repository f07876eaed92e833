// Calendar arithmetic on local year, month and day, valid for every year.
#include "PaymentCalendar.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

CLocalDate LocalDateOf(const CTime& time)
{
    CLocalDate date;
    time.GetLocalDate(date);  // all zeros where the breakdown fails
    return date;
}

long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

/// printf's "%0<width>lld": the sign, then the digits zero-padded to `width` characters in all.
char* WritePadded(char* at, long long value, int width)
{
    const unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const int count = static_cast<int>(end - digits);
    if (value < 0) {
        *at++ = '-';
        --width;
    }
    for (int pad = width - count; pad > 0; --pad)
        *at++ = '0';
    std::memcpy(at, digits, static_cast<std::size_t>(count));
    return at + count;
}

/// True for a text of ASCII digits only, at least one.
bool IsDigits(std::string_view text)
{
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return !text.empty();
}

/// The value of a text of at most four ASCII digits.
int DigitsValue(std::string_view digits)
{
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

}  // namespace

int DaysInMonth(long long year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[(month - 1) % 12];
}

int SlotOfDate(const CLocalDate& date, const CLocalDate& firstPayDate)
{
    // The month's payment day: the first payment's day, or the month's last day where the month is
    // shorter. A date whose breakdown failed (month 0) compares with the first payment's day.
    int paymentDay = firstPayDate.day;
    if (date.month >= 1 && date.month <= 12) {
        const int length = DaysInMonth(date.year, date.month);
        if (paymentDay > length)
            paymentDay = length;
    }
    const std::int64_t slot = 12 * (static_cast<std::int64_t>(date.year) - firstPayDate.year) +
                              (static_cast<std::int64_t>(date.month) - firstPayDate.month) +
                              (date.day >= paymentDay ? 1 : 0);
    if (slot > INT_MAX)
        return INT_MAX;
    if (slot < INT_MIN)
        return INT_MIN;
    return static_cast<int>(slot);
}

int SlotOfDate(const CTime& date, const CTime& firstPayDate)
{
    return SlotOfDate(LocalDateOf(date), LocalDateOf(firstPayDate));
}

std::string ComputeLastPayDate(const CLocalDate& firstPayDate, int count)
{
    // Months counted from month 1 of year 0, so that carrying is one floor division.
    const long long monthIndex = static_cast<long long>(firstPayDate.month) + count - 1 - 1;
    long long year = firstPayDate.year + FloorDiv(monthIndex, 12);
    int month = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
    // A payment day that the month lacks is the month's last day (31 January, 29 February of a
    // leap year, 31 March, 30 April). A breakdown that failed gives day 0, written as it is.
    int day = firstPayDate.day;
    const int length = DaysInMonth(year, month);
    if (day > length)
        day = length;
    // "%04lld-%02d-%02d", without the cost of a printf per date (the planner dates every row).
    char text[64];
    char* at = WritePadded(text, year, 4);
    *at++ = '-';
    at = WritePadded(at, month, 2);
    *at++ = '-';
    at = WritePadded(at, day, 2);
    return std::string(text, at);
}

std::string ComputeLastPayDate(const CTime& firstPayDate, int count)
{
    return ComputeLastPayDate(LocalDateOf(firstPayDate), count);
}

bool IsCalendarDate(const CLocalDate& date)
{
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= DaysInMonth(date.year, date.month);
}

std::string DateText(const CLocalDate& date)
{
    char text[64];
    char* at = WritePadded(text, date.year, 4);
    *at++ = '-';
    at = WritePadded(at, date.month, 2);
    *at++ = '-';
    at = WritePadded(at, date.day, 2);
    return std::string(text, at);
}

EDateText ParseDateText(std::string_view text, CLocalDate& date)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !IsDigits(text.substr(0, 4)) ||
        !IsDigits(text.substr(5, 2)) || !IsDigits(text.substr(8, 2)))
        return EDateText::NotADate;
    const CLocalDate read{DigitsValue(text.substr(0, 4)), DigitsValue(text.substr(5, 2)), DigitsValue(text.substr(8, 2))};
    if (!IsCalendarDate(read))
        return EDateText::NoSuchDay;
    date = read;
    return EDateText::Ok;
}

std::string MonthDayText(int month, int day)
{
    char text[32];
    char* at = WritePadded(text, month, 2);
    *at++ = '-';
    at = WritePadded(at, day, 2);
    return std::string(text, at);
}

EDateText ParseMonthDayText(std::string_view text, int& month, int& day)
{
    if (text.size() != 5 || text[2] != '-' || !IsDigits(text.substr(0, 2)) || !IsDigits(text.substr(3, 2)))
        return EDateText::NotADate;
    const int readMonth = DigitsValue(text.substr(0, 2));
    const int readDay = DigitsValue(text.substr(3, 2));
    // Any day that the month has in some year: 02-29 included (2000 is a leap year).
    if (readMonth < 1 || readMonth > 12 || readDay < 1 || readDay > DaysInMonth(2000, readMonth))
        return EDateText::NoSuchDay;
    month = readMonth;
    day = readDay;
    return EDateText::Ok;
}
