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

namespace {

/// Year and month (1 to 12) of month `month` of `year`, carrying a month outside 1 to 12 into the years.
void CarryMonth(long long& year, long long month, int& carried)
{
    const long long index = month - 1;
    const long long years = FloorDiv(index, 12);
    year += years;
    carried = static_cast<int>(index - years * 12) + 1;
}

int SaturatedYear(long long year)
{
    return year > INT_MAX ? INT_MAX : (year < INT_MIN ? INT_MIN : static_cast<int>(year));
}

/// Year, month and day of payment number `count`: the first payment's day, cut to the month's end.
void PaymentDay(const CLocalDate& firstPayDate, int count, long long& year, int& month, int& day)
{
    year = firstPayDate.year;
    CarryMonth(year, static_cast<long long>(firstPayDate.month) + count - 1, month);
    const int length = DaysInMonth(year, month);
    day = firstPayDate.day > length ? length : firstPayDate.day;
}

}  // namespace

CLocalDate PaymentDate(const CLocalDate& firstPayDate, int count)
{
    long long year = 0;
    int month = 0;
    int day = 0;
    PaymentDay(firstPayDate, count, year, month, day);
    return CLocalDate{SaturatedYear(year), month, day};
}

std::int64_t PaymentDayNumber(const CLocalDate& firstPayDate, int count)
{
    long long year = 0;
    int month = 0;
    int day = 0;
    PaymentDay(firstPayDate, count, year, month, day);
    return DayNumber(year, month, day);
}

std::int64_t DayNumber(long long year, int month, int day)
{
    int m = 0;
    CarryMonth(year, month, m);
    // Days from civil: years counted from 1 March, so that the leap day ends the year.
    const long long y = year - (m <= 2 ? 1 : 0);
    const long long era = FloorDiv(y, 400);
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + (static_cast<long long>(day) - 1);
}

std::int64_t DayNumber(const CLocalDate& date)
{
    return DayNumber(date.year, date.month, date.day);
}

CLocalDate DateOfDayNumber(std::int64_t dayNumber)
{
    // Civil from days: the inverse of DayNumber, again with years from 1 March.
    const long long z = dayNumber + 719468;
    const long long era = FloorDiv(z, 146097);
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return CLocalDate{SaturatedYear(year), month, day};
}

std::int64_t DaysBetween(const CLocalDate& from, const CLocalDate& to)
{
    return DayNumber(to) - DayNumber(from);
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
