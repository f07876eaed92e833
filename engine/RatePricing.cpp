// Priced rates: the built-in LPR and 公积金 tables, and the rate changes a pricing rule books.
#include "RatePricing.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <utility>

#include "PaymentCalendar.h"

namespace {

// One publication of the 公积金 rates: its date and the rates, in whole basis points, for terms up to
// 5 years and above 5 years.
struct CFundRow {
    CLocalDate published;
    int upTo5YearsBp;
    int above5YearsBp;
};

// Oldest first. Both 公积金 tables are built from these rows, so the two tables always share the same
// publication dates.
const CFundRow kFundRates[] = {
    {CLocalDate{2015, 8, 26}, 275, 325},
    {CLocalDate{2022, 10, 1}, 260, 310},
    {CLocalDate{2024, 5, 18}, 235, 285},
    {CLocalDate{2025, 5, 8}, 210, 260},
};

/// One day on which the pricing may change: a repricing day or a change of 加点.
struct CPricingEvent {
    CLocalDate date;
    // True for a change of 加点, which keeps the fixed table value. False for a repricing day, which
    // reads the table again.
    bool spreadChange = false;
    int spreadBp = 0;  ///< the new spread of a change of 加点
};

/// Repricing days strictly after `start` in the months from start's month up to `monthsAfter`
/// months later: the rule's month and every whole cycle from it, the day cut to the month's end.
std::vector<CLocalDate> RepricingDaysAfter(const CLocalDate& start, int repricingMonth,
                                           int repricingDay, int cycleMonths, int monthsAfter)
{
    std::vector<CLocalDate> days;
    for (int offset = 0; offset <= monthsAfter; ++offset) {
        // Months are counted as a zero-based index from start's month: a start in 2024-11 with
        // offset 3 gives index 13, so 2025-02.
        const int index = start.month - 1 + offset;
        const int year = start.year + index / 12;
        const int month = index % 12 + 1;
        // Adding the cycle keeps a negative difference in range. Month 3 against rule month 7 with
        // cycle 12 gives (−4 + 12) % 12 = 8, so it is skipped; month 1 against 7 with cycle 6
        // gives 0, so it is kept.
        if (((month - repricingMonth) % cycleMonths + cycleMonths) % cycleMonths != 0)
            continue;
        // A rule day of 31 falls on 06-30 in June and on 02-28 or 02-29 in February.
        const CLocalDate day = CLocalDate{year, month, std::min(repricingDay, DaysInMonth(year, month))};
        // A day equal to the start is left out, because PriceRates reads the value in force at the
        // start separately.
        if (start < day)
            days.push_back(day);
    }
    return days;
}

CPricedRates Refused(std::string message, const CLocalDate& day = {})
{
    CPricedRates refused;
    refused.refusal = std::move(message);
    refused.refusalDate = day;
    return refused;
}

std::string IntegerText(long long value)
{
    // Twenty-four characters hold any long long with its sign, so to_chars always has room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

/// "1月1日", or "2月末" where the day is cut to the month's last day in some year.
std::string MonthDayWords(int month, int day)
{
    // Any day past the month's length in a common year gets the 末 wording: 02-29 gives "2月末" and
    // 04-31 gives "4月末".
    if (day > DaysInMonth(2001, month))  // the month's length in a common year
        return IntegerText(month) + "月末";
    return IntegerText(month) + "月" + IntegerText(day) + "日";
}

/// "−30BP" with a true minus sign, "0BP", "25BP".
std::string SpreadText(long long spreadBp)
{
    if (spreadBp < 0)
        return "\u2212" + IntegerText(-spreadBp) + "BP";
    return IntegerText(spreadBp) + "BP";
}

std::string RepricingText(int month, int day, int cycleMonths)
{
    if (cycleMonths == 12)
        return "每年" + MonthDayWords(month, day) + "重定价";
    std::string days;
    // Finds the first repricing month of the year. Month 8 with cycle 6 gives 2, so the text is
    // "每半年（2月1日、8月1日）重定价"; month 5 with cycle 3 gives 2, 5, 8 and 11.
    const int first = (month - 1) % cycleMonths + 1;
    for (int m = first; m <= 12; m += cycleMonths) {
        if (!days.empty())
            days += "、";
        days += MonthDayWords(m, day);
    }
    // Any cycle other than 6 is worded as quarterly. PricingSummaryText calls this only with 12, 6
    // or 3.
    return (cycleMonths == 6 ? "每半年（" : "每季度（") + days + "）重定价";
}

}  // namespace

CRateTable BuiltInLprTable()
{
    return {
        {CLocalDate{2019, 8, 20}, 485}, {CLocalDate{2019, 11, 20}, 480}, {CLocalDate{2020, 2, 20}, 475},
        {CLocalDate{2020, 4, 20}, 465}, {CLocalDate{2022, 1, 20}, 460},  {CLocalDate{2022, 5, 20}, 445},
        {CLocalDate{2022, 8, 22}, 430}, {CLocalDate{2023, 6, 20}, 420},  {CLocalDate{2024, 2, 20}, 395},
        {CLocalDate{2024, 7, 22}, 385}, {CLocalDate{2024, 10, 21}, 360}, {CLocalDate{2025, 5, 20}, 350},
    };
}

CRateTable BuiltInFundTableUpTo5Years()
{
    CRateTable table;
    for (const CFundRow& row : kFundRates)
        table.push_back({row.published, row.upTo5YearsBp});
    return table;
}

CRateTable BuiltInFundTableAbove5Years()
{
    CRateTable table;
    for (const CFundRow& row : kFundRates)
        table.push_back({row.published, row.above5YearsBp});
    return table;
}

CRateTables BuiltInRateTables()
{
    return {BuiltInLprTable(), BuiltInFundTableUpTo5Years(), BuiltInFundTableAbove5Years()};
}

void AddPublishedRate(CRateTable& table, const CPublishedRate& value)
{
    // Finds the first entry that is not older than the value. On the same date the value replaces
    // that entry; otherwise it is inserted before it, so a table that was oldest first stays that
    // way.
    const auto at = std::find_if(table.begin(), table.end(), [&](const CPublishedRate& entry) {
        return !(entry.published < value.published);
    });
    if (at != table.end() && at->published == value.published)
        *at = value;
    else
        table.insert(at, value);
}

const CRateTable& PricingTableOf(const CRateTables& tables, EPricingKind kind, int termMonths)
{
    // Kind None and kind Lpr both take the LPR table.
    if (kind != EPricingKind::Fund)
        return tables.lpr;
    // A term of 60 months counts as up to 5 years; 61 months takes the above-5-years table.
    return termMonths <= FUND_SHORT_TERM_MONTHS ? tables.fundUpTo5Years : tables.fundAbove5Years;
}

std::optional<int> RateInForceBefore(const CRateTable& table, const CLocalDate& day)
{
    const CPublishedRate* newest = nullptr;
    // Scans the whole table, so it does not depend on the table's order. The >= lets the later of
    // two entries on one date win.
    for (const CPublishedRate& entry : table) {
        if (entry.published < day && (newest == nullptr || entry.published >= newest->published))
            newest = &entry;
    }
    return newest ? std::optional<int>(newest->basisPoints) : std::nullopt;
}

ERateText ParseRateBasisPoints(std::string_view text, int& basisPoints)
{
    // Only spaces and tabs are trimmed; any other whitespace makes the text NotARate.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // Only the first point splits the text. A second point lands in decimals and fails the digit
    // check.
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto allDigits = [](std::string_view digits) {
        return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // This rejects "" and ".5" (no whole part), "3." (a point with no decimals), "-1" and "3.5.0".
    if (whole.empty() || !allDigits(whole) || !allDigits(decimals) ||
        (point != std::string_view::npos && decimals.empty()))
        return ERateText::NotARate;
    if (decimals.size() > 2)
        return ERateText::TooManyDecimals;
    long long value = 0;
    for (const char c : whole) {
        value = value * 10 + (c - '0');
        // Each digit is checked before the multiplication by 100, so whole * 100 stays within an
        // int.
        if (value > INT_MAX / 100)
            return ERateText::OutOfRange;
    }
    // "3.5" gives 300 + 50 = 350, and "3.05" gives 300 + 0 + 5 = 305.
    value *= 100;
    if (!decimals.empty())
        value += (decimals[0] - '0') * 10;
    if (decimals.size() == 2)
        value += decimals[1] - '0';
    // The decimals can still push the sum past INT_MAX after the whole part has passed its check:
    // a whole part of 21474836 gives 2147483600, and ".48" then makes 2147483648.
    if (value > INT_MAX)
        return ERateText::OutOfRange;
    basisPoints = static_cast<int>(value);
    return ERateText::Ok;
}

std::string BasisPointsPercentText(long long basisPoints)
{
    // The magnitude is taken in unsigned arithmetic, so the most negative value can be negated
    // too. For example, −30 gives "-0.30" and 350 gives "3.50".
    const unsigned long long magnitude = basisPoints < 0 ? 0ull - static_cast<unsigned long long>(basisPoints)
                                                         : static_cast<unsigned long long>(basisPoints);
    const unsigned long long cents = magnitude % 100;
    std::string text = basisPoints < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    return text;
}

bool IsRepricingCycle(int months)
{
    return months == 12 || months == 6 || months == 3;
}

bool IsRepricingDay(int month, int day)
{
    // February allows day 29 whatever the year. Other months use their length in the common year
    // 2001.
    return month >= 1 && month <= 12 && day >= 1 && day <= (month == 2 ? 29 : DaysInMonth(2001, month));
}

bool IsSpreadAllowed(long long spreadBp)
{
    return spreadBp >= -MAX_SPREAD_BP && spreadBp <= MAX_SPREAD_BP;
}

CPricingRuleCheck CheckPricingRule(const CPricingRule& rule)
{
    CPricingRuleCheck check;
    // Records the fault, the change's index (0 for faults of the rule itself) and the message,
    // then returns a copy of the check.
    const auto fail = [&check](EPricingRuleFault fault, std::string message, std::size_t change = 0) {
        check.fault = fault;
        check.spreadChange = change;
        check.message = std::move(message);
        return check;
    };
    if (!IsSpreadAllowed(rule.spreadBp))
        return fail(EPricingRuleFault::Spread, PRICING_SPREAD_OUT_OF_RANGE);
    if (!IsRepricingDay(rule.repricingMonth, rule.repricingDay)) {
        const std::string month = IntegerText(rule.repricingMonth);
        // A month outside 1..12 gets its own message, because "月没有…日" would name a month that does
        // not exist.
        if (rule.repricingMonth < 1 || rule.repricingMonth > 12)
            return fail(EPricingRuleFault::RepricingDay, "重定价日不存在：没有" + month + "月");
        return fail(EPricingRuleFault::RepricingDay,
                    "重定价日不存在：" + month + "月没有" + IntegerText(rule.repricingDay) + "日");
    }
    if (!IsRepricingCycle(rule.repricingCycleMonths))
        return fail(EPricingRuleFault::RepricingCycle, "重定价周期必须是12、6或3个月");
    for (std::size_t i = 0; i < rule.spreadChanges.size(); ++i) {
        const CSpreadChange& change = rule.spreadChanges[i];
        const std::string day = DateText(change.date);
        if (!IsCalendarDate(change.date))
            return fail(EPricingRuleFault::SpreadChangeDate, "加点调整日期不是日历上存在的日期（" + day + "）", i);
        if (!IsSpreadAllowed(change.spreadBp))
            return fail(EPricingRuleFault::SpreadChangeSpread,
                        "加点调整（" + day + "）的" + PRICING_SPREAD_OUT_OF_RANGE, i);
        // Only a strictly earlier date fails, so two changes on one date pass and keep their
        // listed order.
        if (i > 0 && change.date < rule.spreadChanges[i - 1].date)
            return fail(EPricingRuleFault::SpreadChangeOrder,
                        "加点调整（" + day + "）早于前一项（" + DateText(rule.spreadChanges[i - 1].date) +
                            "）：加点调整须按日期先后排列",
                        i);
    }
    return check;
}

CLocalDate LoanStartDate(const CLocalDate& firstPayDate)
{
    int year = firstPayDate.year;
    // January steps back to December of the year before. For example, 2025-01-31 gives 2024-12-31,
    // and 2025-03-31 gives 2025-02-28.
    int month = firstPayDate.month - 1;
    if (month < 1) {
        month = 12;
        --year;
    }
    return CLocalDate{year, month, std::min(firstPayDate.day, DaysInMonth(year, month))};
}

CPricingRule EffectivePricingRule(const CPricingRule& rule)
{
    // Only the copy is forced, so a 公积金 rule's stored fields stay as given.
    CPricingRule effective = rule;
    if (rule.kind == EPricingKind::Fund) {
        effective.spreadBp = 0;
        effective.repricingMonth = 1;
        effective.repricingDay = 1;
        effective.repricingCycleMonths = 12;
        effective.spreadChanges.clear();
    }
    return effective;
}

CPricedRates PriceRates(const CPricingRule& givenRule, const CRateTable& table,
                        const CLocalDate& firstPayDate, int termMonths)
{
    if (givenRule.kind == EPricingKind::None)
        return {};
    // A rule that could not be saved and read back prices nothing.
    if (CPricingRuleCheck check = CheckPricingRule(givenRule); check.fault != EPricingRuleFault::None)
        return Refused(std::move(check.message));
    const CPricingRule rule = EffectivePricingRule(givenRule);
    const int spread = rule.spreadBp;
    const int cycle = rule.repricingCycleMonths;
    const char* const noValue = rule.kind == EPricingKind::Fund ? PRICING_NO_FUND_RATE : PRICING_NO_LPR;
    // This check comes after the rule check, so a fault in the rule is reported before a first
    // payment date that is not a date.
    if (!IsCalendarDate(firstPayDate))
        return Refused(PRICING_INVALID_RULE);

    const int slots = CPlanTable::SlotsOfTerm(termMonths);
    const CLocalDate start = LoanStartDate(firstPayDate);

    // Every day on which the pricing may change, in booking order. Slot s of a date lies in the
    // month s or s + 1 after the start's month, so the months up to slots + 1 hold every day that a
    // change can be booked on.
    std::vector<CPricingEvent> events;
    for (const CLocalDate& day :
         RepricingDaysAfter(start, rule.repricingMonth, rule.repricingDay, cycle, slots + 1))
        events.push_back({day, false, 0});
    for (const CSpreadChange& change : rule.spreadChanges)
        events.push_back({change.date, true, change.spreadBp});
    // On the same date, changes of 加点 sort first, so a repricing day on that date prices with the
    // new spread. The stable sort keeps the changes of one date in their listed order, so the last
    // one listed holds.
    std::stable_sort(events.begin(), events.end(), [](const CPricingEvent& a, const CPricingEvent& b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.spreadChange && !b.spreadChange;
    });

    CPricedRates priced;
    // The value in force before the loan's start; the events then move it forward.
    std::optional<int> fixed = RateInForceBefore(table, start);
    long long spreadBp = spread;
    // The pricing at the first payment: what the events before it leave.
    std::optional<int> baseFixed = fixed;
    long long baseSpread = spreadBp;
    priced.baseRateDay = start;
    // A change that cannot be priced; the base rate, which comes first, is checked before it.
    std::optional<CPricedRates> changeRefused;
    for (const CPricingEvent& event : events) {
        if (event.spreadChange)
            spreadBp = event.spreadBp;
        else
            fixed = RateInForceBefore(table, event.date);
        // Events before the first payment shape only the base. baseRateDay moves only for
        // repricing days, not for changes of 加点.
        if (event.date < firstPayDate) {
            baseFixed = fixed;
            baseSpread = spreadBp;
            if (!event.spreadChange)
                priced.baseRateDay = event.date;
            continue;
        }
        const int slot = SlotOfDate(event.date, firstPayDate);
        // Skipped events have still moved fixed and spreadBp above, so later events carry their
        // effect.
        if (slot <= 0 || slot >= slots)
            continue;
        if (!fixed) {
            if (!event.spreadChange)
                continue;  // a repricing day before the table's first value books nothing
            // A change of 加点 with no table value cannot be booked, so pricing stops here. The
            // refusal waits until the base rate has been checked.
            changeRefused = Refused(noValue, event.date);
            break;
        }
        // The sum is taken in long long: a table value of 350 with spread −30 gives 320, which is
        // booked as 3.2 percent.
        const long long rateBp = *fixed + spreadBp;
        if (rateBp < 0) {
            changeRefused = Refused(PRICING_NEGATIVE_RATE, event.date);
            break;
        }
        CPricedChange change;
        change.date = event.date;
        change.rate = static_cast<double>(rateBp) / 100.0;
        change.slot = slot;
        change.lprBp = *fixed;
        change.spreadBp = static_cast<int>(spreadBp);
        change.spreadChange = event.spreadChange;
        priced.changes.push_back(change);
    }

    // The base fields are filled whether or not the rule asks for the base rate, because
    // PricingSummaryText reads them.
    priced.baseInForce = baseFixed.has_value();
    priced.baseLprBp = baseFixed.value_or(0);
    priced.baseSpreadBp = static_cast<int>(baseSpread);
    if (rule.priceBaseRate) {
        if (!baseFixed)
            return Refused(noValue, priced.baseRateDay);
        const long long rateBp = *baseFixed + baseSpread;
        if (rateBp < 0)
            return Refused(PRICING_NEGATIVE_RATE, priced.baseRateDay);
        priced.hasBaseRate = true;
        priced.baseRate = static_cast<double>(rateBp) / 100.0;
    }
    // Returned only after the base rate, so a refused base rate wins over a refused change.
    if (changeRefused)
        return *changeRefused;
    return priced;
}

CPricedRates PriceRates(const CPricingRule& rule, const CRateTables& tables,
                        const CLocalDate& firstPayDate, int termMonths)
{
    return PriceRates(rule, PricingTableOf(tables, rule.kind, termMonths), firstPayDate, termMonths);
}

void BookPricedRates(CPlanTable& table, const CPricedRates& priced, int termMonths)
{
    if (!priced.refusal.empty())
        return;
    // Each change is booked with its own slot and the same term, in date order.
    for (const CPricedChange& change : priced.changes)
        table.BookRateChange(change.slot, termMonths, change.rate);
}

std::string PricingSummaryText(const CPricingRule& rule, const CPricedRates& priced)
{
    switch (rule.kind) {
    case EPricingKind::None:
        return {};
    case EPricingKind::Fund:
        return "公积金利率表，每年1月1日调整";
    case EPricingKind::Lpr:
        break;
    }
    std::string lpr = "LPR";
    // With no booked change and no base value, the rule's own spread is named and "LPR" carries no
    // value.
    long long spreadBp = rule.spreadBp;
    if (!priced.changes.empty()) {
        // Appended piece by piece: g++ 12 at -O3 warns falsely about " " + a temporary string.
        lpr.append(" ").append(BasisPointsPercentText(priced.changes.back().lprBp)).append("%");
        // The last booked change gives the value and the spread most recently in force.
        spreadBp = priced.changes.back().spreadBp;
    } else if (priced.refusal.empty() && priced.baseInForce) {
        lpr.append(" ").append(BasisPointsPercentText(priced.baseLprBp)).append("%");
        spreadBp = priced.baseSpreadBp;
    }
    std::string text = lpr + " + 加点 " + SpreadText(spreadBp) + "，";
    // A cycle or day that is not valid adds no repricing words.
    if (IsRepricingCycle(rule.repricingCycleMonths) && IsRepricingDay(rule.repricingMonth, rule.repricingDay))
        text += RepricingText(rule.repricingMonth, rule.repricingDay, rule.repricingCycleMonths);
    return text;
}
