// CTime: a point in time as signed 64-bit seconds since 1970-01-01 00:00 UTC, read in local time.
#pragma once

#include <compare>
#include <cstdint>

/// Local calendar fields of a point in time; all three are 0 when the time cannot be broken down.
struct CLocalDate {
    int year = 0;
    int month = 0;  ///< 1 to 12
    int day = 0;    ///< 1 to 31

    /// Dates compare as the calendar orders them: by year, then month, then day.
    friend constexpr auto operator<=>(const CLocalDate&, const CLocalDate&) = default;
};

class CTime {
public:
    constexpr CTime() = default;
    constexpr explicit CTime(std::int64_t seconds) : m_time(seconds) {}

    /// The time of the given local date and time of day; the C library decides on daylight saving.
    /// Returns the time -1 when the C library cannot represent the fields.
    static CTime FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static CTime GetCurrentTime();

    constexpr std::int64_t GetTime() const { return m_time; }

    /// Breaks the time into local fields; false (and every field 0) when the C library cannot.
    bool GetLocalDate(CLocalDate& date) const;
    /// Local date and time of day; false when the C library cannot break the time down.
    bool GetLocalDateTime(CLocalDate& date, int& hour, int& minute, int& second) const;

    friend constexpr bool operator==(CTime a, CTime b) { return a.m_time == b.m_time; }

private:
    std::int64_t m_time = 0;
};
