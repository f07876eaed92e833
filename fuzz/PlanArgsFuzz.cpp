// Fuzz target of tessvale-plan: whole command lines through the command's entry, and single option
// values through its parsing functions. Bad input is a usage error, never anything worse.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "PaymentCalendar.h"
#include "PlanCommand.h"
#include "PlanRequest.h"
#include "PlanTable.h"

namespace {

/// The command line: arguments separated by NUL bytes after the program's name.
void RunCommandLine(std::string_view rest)
{
    std::vector<std::string> args{"tessvale-plan"};
    while (!rest.empty() && args.size() < 40) {
        const std::size_t nul = rest.find('\0');
        args.emplace_back(rest.substr(0, nul));
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    }
    // Saving a 方案 writes a file wherever the argument points: never from fuzz bytes. The reader
    // behind --scenario has a target of its own.
    for (const std::string& arg : args) {
        if (arg.rfind("--save-scenario", 0) == 0 || arg.rfind("--scenario", 0) == 0)
            return;
    }
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);

    std::ostringstream out, err;
    const int status = RunPlanCommand(static_cast<int>(args.size()), argv.data(), out, err);
    FUZZ_CHECK(status == 0 || status == PLAN_EXIT_USAGE);
    if (status == 0) {
        FUZZ_CHECK(!out.str().empty());
        FUZZ_CHECK(err.str().empty());
    } else {
        // One line on the error stream, nothing on the output stream.
        const std::string message = err.str();
        FUZZ_CHECK(out.str().empty());
        FUZZ_CHECK(message.rfind("tessvale-plan: ", 0) == 0);
        FUZZ_CHECK(message.find('\n') == message.size() - 1);
    }
}

bool IsDecimalInteger(std::string_view text)
{
    if (!text.empty() && text[0] == '-')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

void CheckDate(std::string_view text)
{
    const CLocalDate date = ParsePlanDate(text, "date");
    FUZZ_CHECK(date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12);
    FUZZ_CHECK(date.day >= 1 && date.day <= DaysInMonth(date.year, date.month));
    char again[48];
    std::snprintf(again, sizeof again, "%04d-%02d-%02d", date.year, date.month, date.day);
    FUZZ_CHECK(text == again);
}

void CheckNumber(std::string_view text)
{
    const double value = ParsePlanNumber(text, "number");
    FUZZ_CHECK(std::isfinite(value));
    // The shortest text of the value reads back to the same bits.
    char shortest[64];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
    FUZZ_CHECK(SameBits(ParsePlanNumber(std::string_view(shortest, written.ptr), "again"), value));
}

void CheckInteger(std::string_view text, bool asTerm)
{
    const std::int32_t value = asTerm ? ParsePlanTerm(text) : ParsePlanInteger(text, "integer");
    FUZZ_CHECK(IsDecimalInteger(text));
    const std::string terminated(text);
    FUZZ_CHECK(std::strtoll(terminated.c_str(), nullptr, 10) == value);
    if (asTerm)
        FUZZ_CHECK(value >= 1 && value <= MAX_PAYMENTS);
}

void CheckBooking(std::string_view text, bool prepayment)
{
    const CPlanBooking booking = prepayment ? ParsePrepayBooking(text) : ParseRateChangeBooking(text);
    FUZZ_CHECK(std::isfinite(booking.amount));
    FUZZ_CHECK(!(booking.amount < 0));  // neither a prepayment nor a rate may be negative
    FUZZ_CHECK(booking.date.year >= 1 && booking.date.month >= 1 && booking.date.day >= 1);
    if (prepayment) {
        FUZZ_CHECK(booking.kind == CPlanBooking::EKind::Prepayment);
        FUZZ_CHECK(booking.mode >= -1 && booking.mode <= 1);
        FUZZ_CHECK(booking.autoAdjust == 0 || booking.autoAdjust == 1);
    } else {
        FUZZ_CHECK(booking.kind == CPlanBooking::EKind::RateChange);
    }
}

/// One option value through one parsing function; a usage error is a fine answer.
void ParseValue(std::uint8_t which, std::string_view text)
{
    try {
        switch (which % 8) {
        case 0:
            CheckDate(text);
            break;
        case 1:
            CheckNumber(text);
            break;
        case 2:
            CheckInteger(text, false);
            break;
        case 3:
            CheckInteger(text, true);
            break;
        case 4:
            CheckBooking(text, true);
            break;
        case 5:
            CheckBooking(text, false);
            break;
        case 6:
            (void)ParsePlanMethod(text);
            break;
        default:
            (void)ParsePlanFormat(text);
            break;
        }
    } catch (const CUsageError& e) {
        FUZZ_CHECK(e.what()[0] != '\0');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzBytes in(data, size);
    const std::uint8_t mode = in.Byte();
    if (mode % 2 == 0)
        RunCommandLine(in.Rest());
    else
        ParseValue(static_cast<std::uint8_t>(mode >> 1), in.Rest());
    return 0;
}
