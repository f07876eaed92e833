// Tests of the payment calendar: slot of a date, date of the last payment, local-time breakdown.
#include "PaymentCalendar.h"
#include "Time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

CLocalDate Ymd(int year, int month, int day)
{
    CLocalDate date;
    date.year = year;
    date.month = month;
    date.day = day;
    return date;
}

/// Days from 1970-01-01 to a proleptic Gregorian date (the usual era-of-400-years computation).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

/// Seconds since the epoch of a UTC date and time, computed without the C library.
CTime Utc(std::int64_t y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    return CTime(DaysFromCivil(y, m, d) * 86400 + hh * 3600 + mm * 60 + ss);
}

/// Sets TZ for the life of the object and puts the former value back afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_old;
};

// ---------------------------------------------------------------------------------------------
// Slot of a date, on calendar fields

struct SlotCase {
    const char* name;
    CLocalDate date;
    CLocalDate first;
    int slot;
};

void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class SlotOfDateTable : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotOfDateTable, GivesTheSlotOfTheFollowingPayment)
{
    const SlotCase& c = GetParam();
    EXPECT_EQ(SlotOfDate(c.date, c.first), c.slot);
}

// First payment on 15 March 2024 unless the name says otherwise; slots worked out by hand from
// 12 × (Y − Yf) + (M − Mf) + (D ≥ the month's payment day: Df, or the month's length where shorter).
const SlotCase kSlotCases[] = {
    {"DayBeforeFirstPayment", Ymd(2024, 3, 14), Ymd(2024, 3, 15), 0},
    {"OnFirstPayment", Ymd(2024, 3, 15), Ymd(2024, 3, 15), 1},
    {"DayBeforeSecondPayment", Ymd(2024, 4, 14), Ymd(2024, 3, 15), 1},
    {"OnSecondPayment", Ymd(2024, 4, 15), Ymd(2024, 3, 15), 2},
    {"FebruaryBefore", Ymd(2024, 2, 20), Ymd(2024, 3, 15), 0},
    {"PreviousYear", Ymd(2023, 12, 31), Ymd(2024, 3, 15), -2},
    {"OneYearOn", Ymd(2025, 3, 15), Ymd(2024, 3, 15), 13},
    {"LastSlotOfTable", Ymd(2054, 2, 15), Ymd(2024, 3, 15), 360},
    {"BeyondTable", Ymd(2054, 3, 15), Ymd(2024, 3, 15), 361},
    {"FarBeyondTable", Ymd(2124, 3, 14), Ymd(2024, 3, 15), 1200},
    // A payment day that the month lacks falls on the month's last day: a date on that last day
    // has passed the month's payment (it belongs with the next one), the day before has not.
    {"Day31FirstLeapFebruaryEnd", Ymd(2024, 2, 29), Ymd(2024, 1, 31), 2},
    {"Day31FirstLeapFebruary28", Ymd(2024, 2, 28), Ymd(2024, 1, 31), 1},
    {"Day31FirstCommonFebruaryEnd", Ymd(2023, 2, 28), Ymd(2023, 1, 31), 2},
    {"Day31FirstCommonFebruary27", Ymd(2023, 2, 27), Ymd(2023, 1, 31), 1},
    {"Day31FirstMarch30", Ymd(2024, 3, 30), Ymd(2024, 1, 31), 2},
    {"Day31FirstMarch31", Ymd(2024, 3, 31), Ymd(2024, 1, 31), 3},
    {"Day31FirstApril29", Ymd(2024, 4, 29), Ymd(2024, 1, 31), 3},
    {"Day31FirstApril30", Ymd(2024, 4, 30), Ymd(2024, 1, 31), 4},
    {"Day30FirstLeapFebruaryEnd", Ymd(2024, 2, 29), Ymd(2024, 1, 30), 2},
    {"Day30FirstCommonFebruaryEnd", Ymd(2025, 2, 28), Ymd(2024, 1, 30), 14},
    {"Day30FirstApril30", Ymd(2024, 4, 30), Ymd(2024, 1, 30), 4},
    {"Day29FirstLeapFebruary28", Ymd(2024, 2, 28), Ymd(2024, 1, 29), 1},
    {"Day29FirstCommonFebruaryEnd", Ymd(2025, 2, 28), Ymd(2024, 1, 29), 14},
    // Every month has day 28: nothing changes.
    {"Day28FirstFebruary27", Ymd(2023, 2, 27), Ymd(2023, 1, 28), 1},
    {"Day28FirstFebruary28", Ymd(2023, 2, 28), Ymd(2023, 1, 28), 2},
    {"Day15FirstLeapFebruaryEnd", Ymd(2024, 2, 29), Ymd(2024, 1, 15), 2},
    {"YearTurn", Ymd(2025, 1, 1), Ymd(2024, 12, 1), 2},
    {"YearTurnBeforeDay", Ymd(2025, 1, 9), Ymd(2024, 12, 10), 1},
    // A date that could not be broken down counts as 0-0-0.
    {"UnbrokenDate", Ymd(0, 0, 0), Ymd(2024, 3, 15), -24291},
    {"UnbrokenFirstDate", Ymd(2024, 3, 15), Ymd(0, 0, 0), 24292},
    {"BothUnbroken", Ymd(0, 0, 0), Ymd(0, 0, 0), 1},
};

INSTANTIATE_TEST_SUITE_P(PaymentCalendar, SlotOfDateTable, ::testing::ValuesIn(kSlotCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaymentCalendarSlotOfDate, ExtremeYearsDoNotOverflow)
{
    // 12 × (INT_MAX − INT_MIN) does not fit 32 bits; the slot saturates instead of wrapping.
    EXPECT_EQ(SlotOfDate(Ymd(INT_MAX, 12, 31), Ymd(INT_MIN, 1, 1)), INT_MAX);
    EXPECT_EQ(SlotOfDate(Ymd(INT_MIN, 1, 1), Ymd(INT_MAX, 12, 31)), INT_MIN);
    // Large but representable: 12 × 100000000 + 1.
    EXPECT_EQ(SlotOfDate(Ymd(100002024, 3, 15), Ymd(2024, 3, 15)), 1200000001);
}

// ---------------------------------------------------------------------------------------------
// Date of the last payment, on calendar fields

struct LastDateCase {
    const char* name;
    CLocalDate first;
    int count;
    const char* text;
};

void PrintTo(const LastDateCase& c, std::ostream* os) { *os << c.name; }

class LastPayDateTable : public ::testing::TestWithParam<LastDateCase> {};

TEST_P(LastPayDateTable, GivesTheDateOfPaymentCount)
{
    const LastDateCase& c = GetParam();
    EXPECT_EQ(ComputeLastPayDate(c.first, c.count), c.text);
}

// Dates worked out by hand: month Mf + count − 1 carried into years, a day past the month's end
// cut to the month's last day (Gregorian leap years).
const LastDateCase kLastDateCases[] = {
    {"OnePayment", Ymd(2024, 3, 15), 1, "2024-03-15"},
    {"TwelvePayments", Ymd(2024, 3, 15), 12, "2025-02-15"},
    {"FullTable", Ymd(2024, 3, 15), 360, "2054-02-15"},
    {"ZeroPayments", Ymd(2024, 3, 15), 0, "2024-02-15"},
    {"NegativeCount", Ymd(2024, 3, 15), -8, "2023-06-15"},
    {"Jan31LeapFebruary", Ymd(2024, 1, 31), 2, "2024-02-29"},
    {"Jan31CommonFebruary", Ymd(2023, 1, 31), 2, "2023-02-28"},
    {"Jan31March", Ymd(2024, 1, 31), 3, "2024-03-31"},
    {"Jan31April", Ymd(2024, 1, 31), 4, "2024-04-30"},
    {"Jan31FourteenPayments", Ymd(2027, 1, 31), 14, "2028-02-29"},
    {"Jan31BackToLeapFebruary", Ymd(2024, 3, 31), 0, "2024-02-29"},
    {"Feb29NextYear", Ymd(2024, 2, 29), 13, "2025-02-28"},
    {"Feb29NextMonth", Ymd(2024, 2, 29), 2, "2024-03-29"},
    {"Jan30LeapFebruary", Ymd(2024, 1, 30), 2, "2024-02-29"},
    {"Jan30CommonFebruary", Ymd(2025, 1, 30), 2, "2025-02-28"},
    {"Jan30March", Ymd(2025, 1, 30), 3, "2025-03-30"},
    {"Jan29LeapFebruary", Ymd(2024, 1, 29), 2, "2024-02-29"},
    {"Jan29CommonFebruary", Ymd(2025, 1, 29), 2, "2025-02-28"},
    {"Jan28CommonFebruary", Ymd(2025, 1, 28), 2, "2025-02-28"},
    {"Mar31April", Ymd(2025, 3, 31), 2, "2025-04-30"},
    {"Century1900IsCommon", Ymd(1900, 1, 29), 2, "1900-02-28"},
    {"Century2000IsLeap", Ymd(2000, 1, 29), 2, "2000-02-29"},
    {"Century2100IsCommon", Ymd(2100, 1, 31), 2, "2100-02-28"},
    {"Dec31ToApril", Ymd(2024, 12, 31), 5, "2025-04-30"},
    {"JanuaryBackOneYear", Ymd(2024, 1, 15), -11, "2023-01-15"},
    {"JanuaryBackTwelve", Ymd(2024, 1, 15), -12, "2022-12-15"},
    {"JanuaryZero", Ymd(2024, 1, 15), 0, "2023-12-15"},
    {"EarlyYearFourDigits", Ymd(5, 3, 15), 1, "0005-03-15"},
    {"YearZero", Ymd(0, 6, 1), 1, "0000-06-01"},
    {"FiveDigitYear", Ymd(12345, 6, 1), 1, "12345-06-01"},
    // Written as printf's "%04lld-%02d-%02d" writes them: the sign counts into the width.
    {"NegativeYearPadded", Ymd(-5, 3, 15), 1, "-005-03-15"},
    {"FailedBreakdownAllZero", Ymd(0, 0, 0), 1, "-001-12-00"},

    // count − 1 = 2147483646 = 12 × 178956970 + 6 months after March 2024.
    {"LargestCount", Ymd(2024, 3, 15), INT_MAX, "178958994-09-15"},
    // count − 1 = −2147483649 = 12 × (−178956971) + 3 months after March 2024.
    {"SmallestCount", Ymd(2024, 3, 15), INT_MIN, "-178954947-06-15"},
};

INSTANTIATE_TEST_SUITE_P(PaymentCalendar, LastPayDateTable, ::testing::ValuesIn(kLastDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Calendar fields no point in time has: a day below 1 is written as it is, as "%02d" writes it; a
// day past the month's end is cut to it like any other.
TEST(PaymentCalendarLastPayDate, DaysNoTimeHasAreWrittenAsTheyAre)
{
    EXPECT_EQ(ComputeLastPayDate(Ymd(2024, 3, -7), 1), "2024-03--7");
    EXPECT_EQ(ComputeLastPayDate(Ymd(2024, 3, INT_MIN), 1), "2024-03--2147483648");
    EXPECT_EQ(ComputeLastPayDate(Ymd(2024, 3, 100), 1), "2024-03-31");
}

// ---------------------------------------------------------------------------------------------
// Points in time, broken down in local time

TEST(PaymentCalendarLocalTime, UtcHelperAgreesWithTheZoneDatabase)
{
    // The fixture below builds instants with a UTC helper; one known instant keeps it honest:
    // 2024-03-14 16:00:00 UTC is 1710432000 seconds after the epoch.
    EXPECT_EQ(Utc(2024, 3, 14, 16).GetTime(), 1710432000);
    EXPECT_EQ(Utc(1970, 1, 1).GetTime(), 0);
}

struct ZoneSlotCase {
    const char* name;
    const char* zone;
    CTime date;
    CTime first;
    int slot;  // by the local calendar of the zone
};

void PrintTo(const ZoneSlotCase& c, std::ostream* os) { *os << c.name; }

class SlotOfTimeTable : public ::testing::TestWithParam<ZoneSlotCase> {};

TEST_P(SlotOfTimeTable, UsesTheLocalCalendar)
{
    const ZoneSlotCase& c = GetParam();
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(SlotOfDate(c.date, c.first), c.slot);
}

// Instants near local midnight, given in UTC. Shanghai is UTC+8 all year; New York is UTC−4 from
// 10 March 2024 to 3 November 2024 and UTC−5 otherwise. A breakdown in UTC would get the cases
// named "…Before…" wrong by one slot; the others stand beside them as the other side of midnight.
const ZoneSlotCase kZoneSlotCases[] = {
    // First payment 2024-03-15 00:00:00 Shanghai = 2024-03-14 16:00:00 UTC.
    {"ShanghaiLastSecondBeforeFirst", "Asia/Shanghai", Utc(2024, 3, 14, 15, 59, 59), Utc(2024, 3, 14, 16), 0},
    {"ShanghaiMidnightOfFirst", "Asia/Shanghai", Utc(2024, 3, 14, 16), Utc(2024, 3, 14, 16), 1},
    {"ShanghaiLastSecondBeforeSecond", "Asia/Shanghai", Utc(2024, 4, 14, 15, 59, 59), Utc(2024, 3, 14, 16), 1},
    {"ShanghaiMidnightOfSecond", "Asia/Shanghai", Utc(2024, 4, 14, 16), Utc(2024, 3, 14, 16), 2},
    {"ShanghaiNextYearLastSecondBeforeDay", "Asia/Shanghai", Utc(2025, 1, 14, 15, 59, 59), Utc(2024, 3, 14, 16), 10},
    // First payment 2024-03-15 12:00 New York (EDT) = 16:00 UTC.
    {"NewYorkEveningBeforeSecond", "America/New_York", Utc(2024, 4, 15, 1), Utc(2024, 3, 15, 16), 1},
    {"NewYorkNoonOfSecond", "America/New_York", Utc(2024, 4, 15, 16), Utc(2024, 3, 15, 16), 2},
    {"NewYorkWinterEveningBeforeDay", "America/New_York", Utc(2024, 12, 15, 1), Utc(2024, 3, 15, 16), 9},
    // First payment 2024-12-15 11:00 New York (EST) = 16:00 UTC; date 2025-01-14 23:59:59 EST.
    {"NewYorkYearTurnLastSecondBeforeDay", "America/New_York", Utc(2025, 1, 15, 4, 59, 59), Utc(2024, 12, 15, 16), 1},
};

INSTANTIATE_TEST_SUITE_P(PaymentCalendar, SlotOfTimeTable, ::testing::ValuesIn(kZoneSlotCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ZoneLastDateCase {
    const char* name;
    const char* zone;
    CTime first;
    int count;
    const char* text;
};

void PrintTo(const ZoneLastDateCase& c, std::ostream* os) { *os << c.name; }

class LastPayDateOfTimeTable : public ::testing::TestWithParam<ZoneLastDateCase> {};

TEST_P(LastPayDateOfTimeTable, UsesTheLocalCalendar)
{
    const ZoneLastDateCase& c = GetParam();
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(ComputeLastPayDate(c.first, c.count), c.text);
}

const ZoneLastDateCase kZoneLastDateCases[] = {
    // 2024-03-15 00:00 Shanghai (2024-03-14 16:00 UTC).
    {"ShanghaiMidnight", "Asia/Shanghai", Utc(2024, 3, 14, 16), 12, "2025-02-15"},
    // 2024-01-31 00:10 Shanghai (2024-01-30 16:10 UTC, whose day 30 would give 2024-03-30).
    {"ShanghaiJan31", "Asia/Shanghai", Utc(2024, 1, 30, 16, 10), 3, "2024-03-31"},
    // 2024-01-31 22:00 New York (2024-02-01 03:00 UTC, which would give 2024-04-01).
    {"NewYorkJan31Evening", "America/New_York", Utc(2024, 2, 1, 3), 3, "2024-03-31"},
    // 2023-12-31 23:59:59 New York (2024-01-01 04:59:59 UTC).
    {"NewYorkNewYearsEve", "America/New_York", Utc(2024, 1, 1, 4, 59, 59), 1, "2023-12-31"},
};

INSTANTIATE_TEST_SUITE_P(PaymentCalendar, LastPayDateOfTimeTable, ::testing::ValuesIn(kZoneLastDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

/// 00:00:00 or 23:59:59 local time of a date, in the current zone.
CTime AtEdgeOfDay(const CLocalDate& d, bool late)
{
    return late ? CTime::FromLocal(d.year, d.month, d.day, 23, 59, 59) : CTime::FromLocal(d.year, d.month, d.day);
}

// The tables of calendar fields hold for points in time too, at either end of the local day and in
// zones on both sides of UTC.
TEST(PaymentCalendarLocalTime, FieldTablesHoldAtBothEndsOfTheLocalDay)
{
    for (const char* zoneName : {"Asia/Shanghai", "America/New_York", "Pacific/Kiritimati"}) {
        ScopedTimeZone zone(zoneName);
        for (const SlotCase& c : kSlotCases) {
            if (c.date.year == 0 || c.first.year == 0)
                continue;
            for (bool dateLate : {false, true}) {
                for (bool firstLate : {false, true}) {
                    const CTime date = AtEdgeOfDay(c.date, dateLate);
                    const CTime first = AtEdgeOfDay(c.first, firstLate);
                    CLocalDate seen;
                    ASSERT_TRUE(date.GetLocalDate(seen));
                    ASSERT_EQ(seen.day, c.date.day) << zoneName << " " << c.name;
                    EXPECT_EQ(SlotOfDate(date, first), c.slot)
                        << zoneName << " " << c.name << " date late " << dateLate << " first late " << firstLate;
                }
            }
        }
        for (const LastDateCase& c : kLastDateCases) {
            if (c.first.year < 1970)
                continue;
            for (bool late : {false, true}) {
                EXPECT_EQ(ComputeLastPayDate(AtEdgeOfDay(c.first, late), c.count), c.text)
                    << zoneName << " " << c.name << " late " << late;
            }
        }
    }
}

TEST(PaymentCalendarLocalTime, FromLocalRoundTripsThroughTheBreakdown)
{
    ScopedTimeZone zone("America/New_York");
    // 2024-03-15 23:30:05 EDT is 2024-03-16 03:30:05 UTC.
    const CTime t = CTime::FromLocal(2024, 3, 15, 23, 30, 5);
    EXPECT_EQ(t, Utc(2024, 3, 16, 3, 30, 5));
    CLocalDate date;
    int hour = -1, minute = -1, second = -1;
    ASSERT_TRUE(t.GetLocalDateTime(date, hour, minute, second));
    EXPECT_EQ(date.year, 2024);
    EXPECT_EQ(date.month, 3);
    EXPECT_EQ(date.day, 15);
    EXPECT_EQ(hour, 23);
    EXPECT_EQ(minute, 30);
    EXPECT_EQ(second, 5);
}

TEST(PaymentCalendarLocalTime, FromLocalGivesMinusOneWhereTheFieldsCannotBeHeld)
{
    ScopedTimeZone zone("UTC");
    // The last second before the epoch is -1 by itself; fields whose year overflows the C
    // library give -1 as well, never the epoch, so that a caller refusing times before 1970
    // refuses both.
    EXPECT_EQ(CTime::FromLocal(1969, 12, 31, 23, 59, 59), CTime(-1));
    EXPECT_EQ(CTime::FromLocal(1970, 1, 1), CTime(0));
    EXPECT_EQ(CTime::FromLocal(INT_MAX, INT_MAX, 1), CTime(-1));
    EXPECT_EQ(CTime::FromLocal(INT_MAX, 12, INT_MAX), CTime(-1));
}

TEST(PaymentCalendarLocalTime, TimesThatCannotBeBrokenDownGiveZeros)
{
    ScopedTimeZone zone("UTC");
    // The last second of year 2147483647 still has a year that fits; the next one does not.
    const CTime lastBreakable = Utc(2147483647, 12, 31, 23, 59, 59);
    CLocalDate date;
    ASSERT_TRUE(lastBreakable.GetLocalDate(date));
    EXPECT_EQ(date.year, INT_MAX);
    EXPECT_EQ(date.month, 12);
    EXPECT_EQ(date.day, 31);

    const CTime unbreakable[] = {CTime(INT64_MAX), CTime(INT64_MIN), Utc(2147483648LL, 1, 1)};
    for (const CTime& t : unbreakable) {
        CLocalDate fields = Ymd(7, 7, 7);
        int hour = 7, minute = 7, second = 7;
        EXPECT_FALSE(t.GetLocalDateTime(fields, hour, minute, second)) << t.GetTime();
        EXPECT_EQ(fields.year, 0) << t.GetTime();
        EXPECT_EQ(fields.month, 0) << t.GetTime();
        EXPECT_EQ(fields.day, 0) << t.GetTime();
        EXPECT_EQ(hour, 0);
        EXPECT_EQ(minute, 0);
        EXPECT_EQ(second, 0);
        // The zeros enter the slot arithmetic like any other fields (hand computation as in the
        // table above: 12 × (0 − 2024) + (0 − 3) + 0).
        EXPECT_EQ(SlotOfDate(t, Utc(2024, 3, 15, 12)), -24291) << t.GetTime();
        EXPECT_EQ(SlotOfDate(Utc(2024, 3, 15, 12), t), 24292) << t.GetTime();
    }
}

// ---------------------------------------------------------------------------------------------
// Payment dates and day numbers

// The date of payment count is the date ComputeLastPayDate writes, for every case of its table.
TEST(PaymentCalendarPaymentDate, IsTheDateTheLastPayDateWrites)
{
    for (const LastDateCase& c : kLastDateCases) {
        const CLocalDate date = PaymentDate(c.first, c.count);
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
        EXPECT_EQ(std::string(text), c.text) << c.name;
        EXPECT_EQ(PaymentDayNumber(c.first, c.count), DayNumber(date)) << c.name;
    }
}

// Day numbers against the era computation above, and back, over some 4,400 years either side of
// 1970 in steps of 37 days.
TEST(PaymentCalendarDayNumber, AgreesWithTheEraComputationBothWays)
{
    for (std::int64_t n = -1600000; n <= 1600000; n += 37) {
        const CLocalDate date = DateOfDayNumber(n);
        ASSERT_GE(date.month, 1);
        ASSERT_LE(date.month, 12);
        ASSERT_GE(date.day, 1);
        ASSERT_LE(date.day, DaysInMonth(date.year, date.month));
        ASSERT_EQ(DaysFromCivil(date.year, date.month, date.day), n) << n;
        ASSERT_EQ(DayNumber(date), n) << n;
    }
}

struct DayNumberCase {
    const char* name;
    CLocalDate from;
    CLocalDate to;
    std::int64_t days;
};

// Hand counts: month lengths added up, Gregorian leap years.
const DayNumberCase kDayNumberCases[] = {
    {"Epoch", Ymd(1970, 1, 1), Ymd(1970, 1, 1), 0},
    {"OneMonthOf31", Ymd(2025, 1, 15), Ymd(2025, 2, 15), 31},
    {"LeapFebruary", Ymd(2024, 1, 31), Ymd(2024, 2, 29), 29},
    {"CommonFebruary", Ymd(2023, 1, 31), Ymd(2023, 2, 28), 28},
    {"AcrossNewYear", Ymd(2014, 12, 20), Ymd(2015, 1, 20), 31},
    {"LeapYear", Ymd(2024, 1, 1), Ymd(2025, 1, 1), 366},
    {"Century2000IsLeap", Ymd(2000, 2, 28), Ymd(2000, 3, 1), 2},
    {"Century2100IsCommon", Ymd(2100, 2, 28), Ymd(2100, 3, 1), 1},
    // Fields no date has carry on: month 13 is January of the next year, day 0 the month before's last.
    {"MonthThirteenCarries", Ymd(2025, 1, 1), Ymd(2024, 13, 1), 0},
    {"MonthZeroCarries", Ymd(2023, 12, 1), Ymd(2024, 0, 1), 0},
    {"DayZeroIsTheLastDayBefore", Ymd(2024, 2, 29), Ymd(2024, 3, 0), 0},
    {"DayPastTheMonthCountsOn", Ymd(2024, 3, 1), Ymd(2024, 2, 30), 0},
};

TEST(PaymentCalendarDayNumber, CountsTheDaysBetweenTwoDates)
{
    for (const DayNumberCase& c : kDayNumberCases)
        EXPECT_EQ(DaysBetween(c.from, c.to), c.days) << c.name;
    EXPECT_EQ(DayNumber(Ymd(1970, 1, 1)), 0);
}

// Payment day numbers stay exact where the year leaves int: a payment in December of the last
// year an int holds is followed by one in January 31 days later.
TEST(PaymentCalendarDayNumber, PaymentDaysHoldBeyondTheLastYearOfInt)
{
    const CLocalDate first = Ymd(INT_MAX, 12, 31);
    EXPECT_EQ(PaymentDayNumber(first, 2) - PaymentDayNumber(first, 1), 31);
    EXPECT_EQ(PaymentDayNumber(first, 3) - PaymentDayNumber(first, 2), 29);  // 2147483648 is a leap year
    EXPECT_EQ(PaymentDate(first, 2).year, INT_MAX);  // saturated
}

TEST(PaymentCalendarLocalTime, TimeZoneIsRestoredAfterEachCase)
{
    const char* before = std::getenv("TZ");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    {
        ScopedTimeZone zone("Asia/Shanghai");
        EXPECT_STREQ(std::getenv("TZ"), "Asia/Shanghai");
    }
    const char* after = std::getenv("TZ");
    EXPECT_EQ(after != nullptr, saved.has_value());
    if (after && saved) {
        EXPECT_EQ(std::string(after), *saved);
    }
}

// ---------------------------------------------------------------------------------------------
// Date texts: the one writer and the one reader of YYYY-MM-DD and MM-DD

TEST(PaymentCalendarDateText, WritesFourDigitYearsAndTwoDigitMonthsAndDays)
{
    EXPECT_EQ(DateText(Ymd(2025, 1, 15)), "2025-01-15");
    EXPECT_EQ(DateText(Ymd(1, 2, 3)), "0001-02-03");
    EXPECT_EQ(DateText(Ymd(9999, 12, 31)), "9999-12-31");
    EXPECT_EQ(DateText(Ymd(10029, 4, 15)), "10029-04-15");  // all the digits of a longer year
    EXPECT_EQ(DateText(Ymd(0, 0, 0)), "0000-00-00");        // a time that could not be broken down
    EXPECT_EQ(DateText(Ymd(-1, 1, 1)), "-001-01-01");       // printf's "%04d"
    // The same text as the date of the first payment.
    EXPECT_EQ(DateText(Ymd(2024, 1, 31)), ComputeLastPayDate(Ymd(2024, 1, 31), 1));
    EXPECT_EQ(MonthDayText(1, 1), "01-01");
    EXPECT_EQ(MonthDayText(12, 31), "12-31");
}

TEST(PaymentCalendarDateText, ReadsDaysOfTheCalendarWrittenYYYYMMDD)
{
    const struct {
        const char* text;
        EDateText result;
    } cases[] = {
        {"2024-02-29", EDateText::Ok},        {"0001-01-01", EDateText::Ok},        {"9999-12-31", EDateText::Ok},
        {"2023-02-29", EDateText::NoSuchDay}, {"1900-02-29", EDateText::NoSuchDay}, {"2024-04-31", EDateText::NoSuchDay},
        {"2024-13-01", EDateText::NoSuchDay}, {"2024-00-10", EDateText::NoSuchDay}, {"0000-01-01", EDateText::NoSuchDay},
        {"2024-2-3", EDateText::NotADate},    {"20240203", EDateText::NotADate},    {"2024/02/03", EDateText::NotADate},
        {"2024-02-03 ", EDateText::NotADate}, {"+024-02-03", EDateText::NotADate},  {"", EDateText::NotADate},
        {"２０２４-02-03", EDateText::NotADate},
    };
    for (const auto& c : cases) {
        CLocalDate date = Ymd(7, 7, 7);
        EXPECT_EQ(ParseDateText(c.text, date), c.result) << c.text;
        if (c.result == EDateText::Ok)
            EXPECT_EQ(DateText(date), c.text);
        else
            EXPECT_EQ(date, Ymd(7, 7, 7)) << "untouched: " << c.text;
    }
    // Every day of a leap year reads back as written.
    for (CLocalDate day = Ymd(2024, 1, 1); day.month <= 12;) {
        CLocalDate read;
        ASSERT_EQ(ParseDateText(DateText(day), read), EDateText::Ok) << DateText(day);
        EXPECT_EQ(read, day);
        if (++day.day > DaysInMonth(day.year, day.month)) {
            day.day = 1;
            ++day.month;
        }
    }
}

TEST(PaymentCalendarDateText, ReadsMonthsAndDaysOfSomeYear)
{
    const struct {
        const char* text;
        EDateText result;
        int month;
        int day;
    } cases[] = {
        {"01-01", EDateText::Ok, 1, 1},        {"02-29", EDateText::Ok, 2, 29},
        {"12-31", EDateText::Ok, 12, 31},      {"02-30", EDateText::NoSuchDay, 0, 0},
        {"04-31", EDateText::NoSuchDay, 0, 0}, {"13-01", EDateText::NoSuchDay, 0, 0},
        {"00-10", EDateText::NoSuchDay, 0, 0}, {"01-00", EDateText::NoSuchDay, 0, 0},
        {"1-1", EDateText::NotADate, 0, 0},    {"01/01", EDateText::NotADate, 0, 0},
        {"01-01 ", EDateText::NotADate, 0, 0}, {"", EDateText::NotADate, 0, 0},
    };
    for (const auto& c : cases) {
        int month = 0;
        int day = 0;
        EXPECT_EQ(ParseMonthDayText(c.text, month, day), c.result) << c.text;
        EXPECT_EQ(month, c.month) << c.text;
        EXPECT_EQ(day, c.day) << c.text;
    }
}

TEST(PaymentCalendarDateText, CalendarDatesHaveFourDigitYears)
{
    EXPECT_TRUE(IsCalendarDate(Ymd(1, 1, 1)));
    EXPECT_TRUE(IsCalendarDate(Ymd(9999, 12, 31)));
    EXPECT_TRUE(IsCalendarDate(Ymd(2000, 2, 29)));
    EXPECT_FALSE(IsCalendarDate(Ymd(0, 12, 31)));
    EXPECT_FALSE(IsCalendarDate(Ymd(10000, 1, 1)));
    EXPECT_FALSE(IsCalendarDate(Ymd(2100, 2, 29)));
    EXPECT_FALSE(IsCalendarDate(Ymd(2024, 0, 1)));
    EXPECT_FALSE(IsCalendarDate(Ymd(2024, 6, 31)));
    EXPECT_FALSE(IsCalendarDate(Ymd(0, 0, 0)));
}

}  // namespace
