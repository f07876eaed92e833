// Local-time breakdown and construction of CTime values through the C library.
#include "Time.h"

#include <ctime>

namespace {

bool BreakDown(std::int64_t seconds, std::tm& out)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    // Converting to time_t and back catches a seconds value that time_t cannot hold, which is
    // refused instead of breaking down a different time.
    if (static_cast<std::int64_t>(t) != seconds)
        return false;
    return localtime_r(&t, &out) != nullptr;
}

}  // namespace

CTime CTime::FromLocal(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A value of -1 lets mktime choose daylight saving; mktime also normalizes out-of-range
    // fields, so month 13 of 2020 becomes January 2021.
    tm.tm_isdst = -1;
    // mktime's failure value -1 is passed on: it lies before the epoch, where callers refuse.
    return CTime(static_cast<std::int64_t>(mktime(&tm)));
}

CTime CTime::GetCurrentTime()
{
    return CTime(static_cast<std::int64_t>(std::time(nullptr)));
}

bool CTime::GetLocalDate(CLocalDate& date) const
{
    int hour = 0, minute = 0, second = 0;
    return GetLocalDateTime(date, hour, minute, second);
}

bool CTime::GetLocalDateTime(CLocalDate& date, int& hour, int& minute, int& second) const
{
    std::tm tm{};
    // The year guard keeps tm_year + 1900 from overflowing int for times far in the future.
    if (!BreakDown(m_time, tm) || tm.tm_year > 2147483647 - 1900) {
        date = CLocalDate{};
        hour = minute = second = 0;
        return false;
    }
    date.year = tm.tm_year + 1900;
    date.month = tm.tm_mon + 1;
    date.day = tm.tm_mday;
    hour = tm.tm_hour;
    minute = tm.tm_min;
    second = tm.tm_sec;
    return true;
}
