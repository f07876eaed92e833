// The reference for the planner's JSON speed: the same bytes as FormatPlanJson, written by one flat
// function into a buffer sized once, every fixed piece of text copied as one block. It takes the
// payment dates and remarks from the same functions as the planner, so that the two differ only in
// how they write JSON.
#pragma once

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "CellText.h"
#include "JsonNumber.h"
#include "PlanReport.h"
#include "PlanResult.h"

namespace reference_json {

// Each method writes at `at` and moves it past what it wrote. None checks the end of the buffer,
// so PlanJson's sizing of `out` is what keeps every write inside it.
struct CCursor {
    char* at;

    void Text(std::string_view text)
    {
        std::memcpy(at, text.data(), text.size());
        at += text.size();
    }
    // The 24 bytes of room hold any long long, which takes at most 20 characters with its sign.
    // to_chars returns the end of the digits, which becomes the new position.
    void Integer(long long value) { at = std::to_chars(at, at + 24, value).ptr; }
    void Number(double value) { at = WriteJsonNumber(at, value); }
    /// A string the planner writes: dates, handling names and remarks, none of which holds a
    /// character that JSON escapes.
    void Quoted(std::string_view text)
    {
        *at++ = '"';
        // The text is copied as is, with no escaping, so a quote or backslash in it would reach
        // the output raw.
        Text(text);
        *at++ = '"';
    }
};

inline std::string PlanJson(const CPlanResult& plan)
{
    const CPlanTable& t = plan.table;
    const int rows = ScheduleRowCount(plan);
    const int slots = ListSlotCount(plan);
    // The room is a fixed 2048 bytes plus 720 per schedule row and 160 per listed slot. For 360
    // rows and 360 slots that is 2048 + 259200 + 57600 = 318848 bytes, zero-filled here and cut to
    // the written length at the end.
    std::string out(2048 + 720 * static_cast<std::size_t>(rows) + 160 * static_cast<std::size_t>(slots), '\0');
    CCursor w{out.data()};

    w.Text("{\n  \"resulting_term\": ");
    w.Integer(plan.resultingTerm);
    w.Text(",\n  \"last_pay_date\": ");
    w.Quoted(plan.lastPayDate);
    w.Text(",\n  \"schedule\": [");
    for (int k = 0; k < rows; ++k) {
        // The first element has no leading comma; each later one starts with ",\n" so that
        // elements never need a trailing comma.
        w.Text(k == 0 ? "\n    {\"month\": " : ",\n    {\"month\": ");
        w.Integer(k + 1);
        w.Text(", \"principal\": ");
        w.Number(t.m_principal[k]);
        w.Text(", \"interest\": ");
        w.Number(t.m_interest[k]);
        w.Text(", \"payment\": ");
        w.Number(t.m_payment[k]);
        w.Text(", \"paid_principal\": ");
        w.Number(t.m_paidPrincipal[k]);
        w.Text(", \"paid_interest\": ");
        w.Number(t.m_paidInterest[k]);
        w.Text(", \"paid_total\": ");
        w.Number(t.m_paidTotal[k]);
        w.Text(", \"remaining\": ");
        w.Number(t.m_remaining[k]);
        w.Text(", \"remark\": ");
        w.Quoted(PrepayRemarkText(t.m_prepay[k], t.m_prepayModeAt[k]));
        w.Text(", \"date\": ");
        w.Quoted(PaymentDateText(plan, k));
        w.Text("}");
    }
    // An array with rows closes on its own line. An empty one closes right after its bracket,
    // giving "[]".
    w.Text(rows > 0 ? "\n  ],\n  \"prepayments\": [" : "],\n  \"prepayments\": [");
    bool listed = false;
    // Only slots booked with a handling other than PREPAY_NONE are listed. `listed` records
    // whether one was written, which picks both the separator and the form of the closing bracket.
    for (int k = 0; k < slots; ++k) {
        const auto mode = t.m_prepayModeAt[k];
        if (mode == PREPAY_NONE)
            continue;
        w.Text(listed ? ",\n    {\"month\": " : "\n    {\"month\": ");
        listed = true;
        w.Integer(k + 1);
        w.Text(", \"amount\": ");
        w.Number(t.m_prepay[k]);
        // Shorten and lower-payment handlings are named "shorten" and "reduce"; any other booked
        // mode is written as "none".
        w.Text(mode == PREPAY_SHORTEN_TERM  ? ", \"mode\": \"shorten\", \"reduce_months\": "
               : mode == PREPAY_LOWER_PAYMENT ? ", \"mode\": \"reduce\", \"reduce_months\": "
                                              : ", \"mode\": \"none\", \"reduce_months\": ");
        w.Integer(t.m_reduceMonthsAt[k]);
        w.Text("}");
    }
    w.Text(listed ? "\n  ],\n  \"rates\": [" : "],\n  \"rates\": [");
    // Unlike prepayments, the rate of every slot up to `slots` is listed, whether or not it was
    // changed there.
    for (int k = 0; k < slots; ++k) {
        w.Text(k == 0 ? "\n    " : ",\n    ");
        w.Number(t.m_rate[k]);
    }
    const CPlanSummary& s = plan.summary;
    w.Text(slots > 0 ? "\n  ],\n  \"summary\": {\n    \"payment_first\": "
                     : "],\n  \"summary\": {\n    \"payment_first\": ");
    w.Number(s.paymentFirst);
    w.Text(",\n    \"payment_last\": ");
    w.Number(s.paymentLast);
    w.Text(",\n    \"total_interest\": ");
    w.Number(s.totals.totalInterest);
    w.Text(",\n    \"total_paid\": ");
    w.Number(s.totals.totalPaid);
    w.Text(",\n    \"payments\": ");
    w.Integer(s.totals.payments);
    w.Text(",\n    \"last_pay_date\": ");
    w.Quoted(s.lastPayDate);
    w.Text(",\n    \"interest_saved\": ");
    w.Number(s.interestSaved);
    w.Text(",\n    \"months_saved\": ");
    w.Integer(s.monthsSaved);
    w.Text(",\n    \"other_method\": {\"total_interest\": ");
    w.Number(s.otherMethod.totalInterest);
    w.Text(", \"total_paid\": ");
    w.Number(s.otherMethod.totalPaid);
    w.Text(", \"payments\": ");
    w.Integer(s.otherMethod.payments);
    w.Text("},\n    \"other_handling\": {\"total_interest\": ");
    w.Number(s.otherHandling.totals.totalInterest);
    w.Text(", \"total_paid\": ");
    w.Number(s.otherHandling.totals.totalPaid);
    w.Text(", \"payments\": ");
    w.Integer(s.otherHandling.totals.payments);
    w.Text(", \"payment_last\": ");
    w.Number(s.otherHandling.paymentLast);
    w.Text("}\n  }\n}\n");
    // The string is cut at the cursor, dropping the zero bytes that were not used.
    out.resize(static_cast<std::size_t>(w.at - out.data()));
    return out;
}

}  // namespace reference_json
