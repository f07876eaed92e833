// Priced rates: the 5-year LPR and the 公积金 rate tables, and the rate changes a pricing rule books.
#pragma once

#include <string>
#include <vector>

#include "PlanTable.h"
#include "Time.h"

/// One published rate: the day it was published and the rate in whole basis points.
struct CPublishedRate {
    CLocalDate published;
    int basisPoints = 0;
};

/// A rate table, oldest first. A value counts from the day after it was published.
using CRateTable = std::vector<CPublishedRate>;

/// Which table a part is priced on.
enum class EPricingKind { None, Lpr, Fund };

/// A change of 加点 from a day (the 2023 adjustment of existing loans, the 2024 batch cut).
struct CSpreadChange {
    CLocalDate date;
    int spreadBp = 0;
};

/// How one part's rate is priced. Kind None prices nothing.
struct CPricingRule {
    EPricingKind kind = EPricingKind::None;
    int spreadBp = 0;             ///< 加点 in whole basis points; may be negative (0 for 公积金)
    int repricingMonth = 1;       ///< 重定价日: month 1..12
    int repricingDay = 1;         ///< 重定价日: day 1..31 (cut to a shorter month's last day)
    int repricingCycleMonths = 12;  ///< 12, 6 or 3
    std::vector<CSpreadChange> spreadChanges;  ///< in date order
    bool priceBaseRate = false;   ///< 以LPR确定首期利率: the base rate is priced too
};

/// One rate change a rule books, as 利率调整 "提交" would book it.
struct CPricedChange {
    CLocalDate date;
    double rate = 0.0;  ///< annual rate in percent: (table value + spread) / 100.0
    int slot = 0;       ///< slot of the date, counted from the first payment date
    int lprBp = 0;      ///< the table value in force before the date
    int spreadBp = 0;   ///< the spread in force on the date
};

/// What a rule gives for a part: the changes to book (in booking order) and the base rate.
struct CPricedRates {
    std::vector<CPricedChange> changes;
    bool hasBaseRate = false;  ///< the rule asked for the base rate and it could be priced
    double baseRate = 0.0;
    std::string refusal;       ///< empty, or the message of the refusal (nothing is booked then)
};
