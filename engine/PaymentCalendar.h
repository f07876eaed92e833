// The payment calendar: which payment slot a date belongs to, and the date of the last payment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Time.h"

/// Slot of a date counted from the first payment date: 12 × (Y − Yf) + (M − Mf), plus 1 when the
/// day is on or after that month's payment day (the first payment's day, or the month's last day
/// where the month is shorter). Slot k belongs to payment k + 1, so a date on a payment day
/// belongs with the next payment. Dates before the first payment give 0 or less.
/// The result is not bounded by the table; it saturates at the limits of int.
int SlotOfDate(const CLocalDate& date, const CLocalDate& firstPayDate);
/// The same for two points in time, each broken down in local time (0, 0, 0 where that fails).
int SlotOfDate(const CTime& date, const CTime& firstPayDate);

/// Date of payment number `count` as "%04d-%02d-%02d": the first payment's day in month
/// Mf + count − 1 (months carried into years), or that month's last day where the month is
/// shorter, so that no payment date leaves its month.
std::string ComputeLastPayDate(const CLocalDate& firstPayDate, int count);
std::string ComputeLastPayDate(const CTime& firstPayDate, int count);

/// Days in the given month of the proleptic Gregorian calendar.
int DaysInMonth(long long year, int month);

/// The date of payment number `count`, as ComputeLastPayDate writes it (payment 0 is the month
/// before the first payment, on its payment day); the year saturates at the limits of int.
CLocalDate PaymentDate(const CLocalDate& firstPayDate, int count);
/// The day number (DayNumber) of payment number `count`, in 64 bits whatever the year.
std::int64_t PaymentDayNumber(const CLocalDate& firstPayDate, int count);

/// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar (negative before it).
/// A month outside 1 to 12 carries into the years, and the day counts on from the month's first
/// day (day 0 is the previous month's last day), so that every int gives a day.
std::int64_t DayNumber(long long year, int month, int day);
std::int64_t DayNumber(const CLocalDate& date);
/// The date of a day number (within 2^60 days of 1970); the year saturates at the limits of int.
CLocalDate DateOfDayNumber(std::int64_t dayNumber);
/// Days from `from` to `to`: DayNumber(to) − DayNumber(from).
std::int64_t DaysBetween(const CLocalDate& from, const CLocalDate& to);

/// True for a day of the proleptic Gregorian calendar whose year a date text holds: year 1 to 9999,
/// month 1 to 12, a day that the month has.
bool IsCalendarDate(const CLocalDate& date);

/// A date as every text of the program writes it: "YYYY-MM-DD" ("%04d-%02d-%02d"; a year beyond
/// four digits, or a negative one, is written with all its digits).
std::string DateText(const CLocalDate& date);

/// What reading a date text gave.
enum class EDateText {
    Ok,
    NotADate,  ///< not written YYYY-MM-DD (MM-DD): digits where the pattern has them, hyphens between
    NoSuchDay, ///< written so, but no day of the calendar (IsCalendarDate), or of any year for MM-DD
};
/// Reads a date written "YYYY-MM-DD", exactly those ten characters, a day of the calendar
/// (IsCalendarDate): the one reading of a date for the planner's options, 方案 files and kept
/// settings. `date` is written only on Ok.
EDateText ParseDateText(std::string_view text, CLocalDate& date);

/// "MM-DD" of a month and day (a repricing day).
std::string MonthDayText(int month, int day);
/// Reads a month and day written "MM-DD", exactly those five characters, a day that the month has
/// in some year (02-29 counts). `month` and `day` are written only on Ok.
EDateText ParseMonthDayText(std::string_view text, int& month, int& day);
