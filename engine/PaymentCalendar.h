// The payment calendar: which payment slot a date belongs to, and the date of the last payment.
#pragma once

#include <string>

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
