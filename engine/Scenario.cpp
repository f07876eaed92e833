// The 方案 file: one writer and one reader of the JSON text, every value checked before use.
#include "Scenario.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "LoanChecks.h"
#include "BankSchedule.h"
#include "JsonNumber.h"
#include "PaymentCalendar.h"

namespace {

using Json = nlohmann::json;

// Each part's JSON key and its Chinese name go together: the writer uses the key, and the reader
// looks up the same key and puts the name in its faults. For example, a missing commercial part
// reads "缺少商业贷款（commercial）".
constexpr const char* kCommercialKey = "commercial";
constexpr const char* kFundKey = "fund";
constexpr const char* kCommercialName = "商业贷款";
constexpr const char* kFundName = "公积金贷款";


// ---- writing --------------------------------------------------------------------------------

/// The shortest digits that read back to the same bits, ".0" after a whole number.
void AppendNumber(std::string& out, double value)
{
    // Every double in the file goes through here, so Number in the reader gets back the value that
    // was written.
    AppendJsonNumber(out, value);
}

// std::to_string writes plain decimal with a leading minus, so a handling of -1 goes out as -1 and
// comes back through Integer's signed branch.
void AppendInteger(std::string& out, long long value)
{
    out += std::to_string(value);
}

// Flags are written as JSON booleans, never as 0 or 1, because Bool refuses numbers. Callers turn
// their int fields into a bool first (autoAdjust != 0).
void AppendBool(std::string& out, bool value)
{
    out += value ? "true" : "false";
}

// A date is a quoted string in the text DateText gives, which is the form Date reads back through
// ParseDateText.
void AppendDate(std::string& out, const CLocalDate& date)
{
    out += '"';
    out += DateText(date);
    out += '"';
}

// The names match the strings Pricing accepts. None, and any value outside the three enumerators,
// falls out of the switch to "none".
const char* PricingKindName(EPricingKind kind)
{
    switch (kind) {
    case EPricingKind::Lpr:
        return "lpr";
    case EPricingKind::Fund:
        return "fund";
    case EPricingKind::None:
        break;
    }
    return "none";
}

// Entries are written in vector order, one per line, with a comma before each entry after the
// first; an empty list stays on one line as "[]". Either way the list ends with ",\n" because
// rate_changes always follows. A format 2 entry carries its own date, never a slot, and auto is
// written as true for any nonzero autoAdjust.
void AppendPrepayments(std::string& out, const std::vector<CPrepaymentBooking>& prepayments)
{
    out += "    \"prepayments\": [";
    for (std::size_t i = 0; i < prepayments.size(); ++i) {
        const CPrepaymentBooking& p = prepayments[i];
        out += i > 0 ? ",\n      {\"date\": " : "\n      {\"date\": ";
        AppendDate(out, p.date);
        out += ", \"amount\": ";
        AppendNumber(out, p.amount);
        out += ", \"handling\": ";
        AppendInteger(out, p.mode);
        out += ", \"months\": ";
        AppendInteger(out, p.reduceMonths);
        out += ", \"auto\": ";
        AppendBool(out, p.autoAdjust != 0);
        out += '}';
    }
    out += prepayments.empty() ? "],\n" : "\n    ],\n";
}

// Laid out like the prepayments. Only the date and rate are written, so a format 1 file's slot and
// last_slot do not appear again after a read and a write.
void AppendRateChanges(std::string& out, const std::vector<CRateBooking>& changes)
{
    out += "    \"rate_changes\": [";
    for (std::size_t i = 0; i < changes.size(); ++i) {
        out += i > 0 ? ",\n      {\"date\": " : "\n      {\"date\": ";
        AppendDate(out, changes[i].date);
        out += ", \"rate\": ";
        AppendNumber(out, changes[i].rate);
        out += '}';
    }
    out += changes.empty() ? "],\n" : "\n    ],\n";
}

// The disbursed date is always written, resolved through DisbursedDateOf even when it follows the
// first payment date. Interest restores disbursedByHand by comparing the date with
// DefaultDisbursedDate, so the flag needs no key of its own. The closing ",\n" is there because
// the commercial part always follows.
void AppendInterest(std::string& out, const CInterestSetting& interest, const CLocalDate& firstPayDate)
{
    out += "  \"interest\": {\"method\": \"";
    out += interest.method == EInterestMethod::Daily ? "daily" : "monthly";
    out += "\", \"disbursed\": ";
    AppendDate(out, DisbursedDateOf(interest, firstPayDate));
    out += "},\n";
}

// Pricing is the last member of a part, so it ends with a newline and no comma, and AppendPart
// closes the part after it. The repricing day goes out as MonthDayText, which Pricing parses back
// with ParseMonthDayText; spread changes stay on one line.
void AppendPricing(std::string& out, const CPricingRule& rule)
{
    out += "    \"pricing\": {\"kind\": \"";
    out += PricingKindName(rule.kind);
    out += "\", \"spread_bp\": ";
    AppendInteger(out, rule.spreadBp);
    out += ", \"repricing\": \"";
    out += MonthDayText(rule.repricingMonth, rule.repricingDay);
    out += '"';
    out += ", \"repricing_months\": ";
    AppendInteger(out, rule.repricingCycleMonths);
    out += ", \"spread_changes\": [";
    for (std::size_t i = 0; i < rule.spreadChanges.size(); ++i) {
        out += i == 0 ? "{\"date\": " : ", {\"date\": ";
        AppendDate(out, rule.spreadChanges[i].date);
        out += ", \"spread_bp\": ";
        AppendInteger(out, rule.spreadChanges[i].spreadBp);
        out += '}';
    }
    out += "], \"price_base_rate\": ";
    AppendBool(out, rule.priceBaseRate);
    out += "}\n";
}

// Writes one part under `key` in the order Part reads it, though the reader finds each key by
// name. No comma follows the closing brace: WriteScenario adds one only when a fund part comes
// next.
void AppendPart(std::string& out, const char* key, const CScenarioPart& part)
{
    const CPartFields& f = part.fields;
    out += "  \"";
    out += key;
    out += "\": {\n    \"loan_amount\": ";
    AppendNumber(out, f.loanAmount);
    out += ",\n    \"term_months\": ";
    AppendInteger(out, f.termMonths);
    out += ",\n    \"annual_rate\": ";
    AppendNumber(out, f.annualRate);
    out += ",\n    \"prepay_amount\": ";
    AppendNumber(out, f.prepayAmount);
    out += ",\n    \"prepay_date\": ";
    AppendDate(out, f.prepayDate);
    out += ",\n    \"prepay_handling\": ";
    AppendInteger(out, f.prepayMode);
    out += ",\n    \"prepay_auto\": ";
    AppendBool(out, f.autoAdjust != 0);
    out += ",\n    \"prepay_months\": ";
    AppendInteger(out, f.reduceMonths);
    out += ",\n    \"rate_change_date\": ";
    AppendDate(out, f.rateChangeDate);
    out += ",\n    \"new_rate\": ";
    AppendNumber(out, f.newRate);
    out += ",\n";
    AppendPrepayments(out, part.prepayments);
    AppendRateChanges(out, part.rateChanges);
    AppendPricing(out, part.pricing);
    out += "  }";
}

// ---- reading --------------------------------------------------------------------------------

/// Where a value sits: its name for people ("商业贷款.贷款额") and its key path in the file
/// ("commercial.loan_amount").
struct CField {
    // A field's Chinese name ("商业贷款.提前还款第2项.金额") and JSON path ("commercial.prepayments[1]
    // .amount") are built only for a fault: the parent is a field of the enclosing scope.
    const CField* parent = nullptr;
    // Empty for the root and for list elements; for those, Name adds nothing or "第n项" instead.
    std::string_view memberName;
    // The JSON key, empty in the same cases as memberName.
    std::string_view key;
    // Zero-based position of an element. Name adds one so people count from 1, while Path keeps it
    // as is.
    std::size_t index = 0;
    bool element = false;

    // The returned field points back at this one, so it must not outlive it. Callers build members
    // as temporaries inside the call that uses them, or as locals beside their parent.
    CField Member(std::string_view name, std::string_view jsonKey) const
    {
        CField member;
        member.parent = this;
        member.memberName = name;
        member.key = jsonKey;
        return member;
    }
    CField Element(std::size_t at) const
    {
        CField item;
        item.parent = this;
        item.index = at;
        item.element = true;
        return item;
    }
    // Walks up to the root and builds the name on the way back. The root adds nothing, a member
    // adds "." and its name (no dot before the first name), and an element adds "第n项" straight
    // onto its list's name.
    std::string Name() const
    {
        std::string name = parent ? parent->Name() : std::string();
        if (element)
            return name + "第" + std::to_string(index + 1) + "项";
        if (memberName.empty())
            return name;
        return name.empty() ? std::string(memberName) : name + "." + std::string(memberName);
    }
    // The same walk as Name, over the JSON keys; an element adds "[index]" with no dot.
    std::string Path() const
    {
        std::string path = parent ? parent->Path() : std::string();
        if (element)
            return path + "[" + std::to_string(index) + "]";
        if (key.empty())
            return path;
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
};

/// Reads values out of the parsed document, keeping the first fault.
class CScenarioReader {
public:
    // Set by Fail and Find. Each reading step returns false at once on a fault, so nothing runs
    // after the first fault to overwrite it.
    std::string fault;
    // Set by Whole before anything that differs between formats is read. Interest, BookingDate and
    // RateChanges branch on it: format 1 reads slots and format 2 reads dates.
    int format = SCENARIO_FORMAT;  ///< the format number of the file being read
    // Set by Whole before Interest and the parts, since DefaultDisbursedDate and SlotDate work
    // from it.
    CLocalDate firstPayDate;       ///< the plan's, once read

    // The problem is appended to the name with no separator: "必须是数字" gives "商业贷款.贷款额必须是数字". A
    // problem starting with "." reads as a further member, as with ".新利率不能为负数" on the part's own
    // field. Always returns false, so callers can return it directly.
    bool Fail(const CField& field, std::string_view problem)
    {
        fault = field.Name() + std::string(problem);
        return false;
    }

    /// A value the form refuses is refused with the form's message: "商业贷款.贷款额必须大于0".
    bool Check(const CField& field, ELoanRefusal refusal)
    {
        // Part passes the part's field, not the member's, so the refusal text after the "." has to
        // name the member itself. None leaves the fault untouched and returns true.
        return refusal == ELoanRefusal::None || Fail(field, std::string(".") + LoanRefusalText(refusal));
    }

    /// The member named by the last part of the field's path, or nullptr after a fault.
    const Json* Find(const Json& object, const CField& field, std::string_view key)
    {
        // A missing key names both forms: for prepay_date of the fund part,
        // "缺少公积金贷款.提前还款日期（fund.prepay_date）". The returned pointer is into the parsed document and
        // lives as long as it does. Callers pass objects only: the root is checked in
        // ReadScenario, parts by Object and list entries by Entries.
        const auto it = object.find(key);
        if (it == object.end()) {
            fault = "缺少" + field.Name() + "（" + field.Path() + "）";
            return nullptr;
        }
        return &*it;
    }

    // On a type fault `value` is still set, so callers use it only after a true return; Array
    // works the same way.
    bool Object(const Json& object, std::string_view key, const CField& field, const Json*& value)
    {
        value = Find(object, field, key);
        if (value == nullptr)
            return false;
        if (!value->is_object())
            return Fail(field, "必须是一组字段（JSON 对象）");
        return true;
    }

    bool Array(const Json& object, std::string_view key, const CField& field, const Json*& value)
    {
        value = Find(object, field, key);
        if (value == nullptr)
            return false;
        if (!value->is_array())
            return Fail(field, "必须是一个列表（JSON 数组）");
        return true;
    }

    /// Hands each entry of the list `key` to `read` with its field; every entry must be an object.
    template <typename ReadEntry>
    bool Entries(const Json& object, std::string_view key, const CField& field, ReadEntry read)
    {
        // An empty list passes. The first entry that is not an object, or that `read` rejects,
        // stops the walk. `read` must set the fault itself, which the lambdas here do through the
        // reader's methods.
        const Json* list = nullptr;
        if (!Array(object, key, field, list))
            return false;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& entry = (*list)[i];
            const CField at = field.Element(i);
            if (!entry.is_object())
                return Fail(at, "必须是一组字段（JSON 对象）");
            if (!read(entry, at))
                return false;
        }
        return true;
    }

    // Accepts any JSON number, so 300000 and 300000.0 both read. The finite test refuses any
    // non-finite value before the form's checks see it.
    bool Number(const Json& object, std::string_view key, const CField& field, double& value)
    {
        const Json* member = Find(object, field, key);
        if (member == nullptr)
            return false;
        if (!member->is_number())
            return Fail(field, "必须是数字");
        value = member->get<double>();
        if (!std::isfinite(value))
            return Fail(field, "必须是有限的数字");
        return true;
    }

    // Whole numbers only: 12.0 is a float in the parsed document and is refused. nlohmann keeps
    // non-negative literals as unsigned and negative ones as signed, hence the two branches.
    // 3000000000 fails the unsigned test against 2147483647, and -3000000000 fails the signed one.
    // A literal too long for 64 bits is parsed as a float and so is refused as not an integer.
    bool Integer(const Json& object, std::string_view key, const CField& field, std::int32_t& value)
    {
        const Json* member = Find(object, field, key);
        if (member == nullptr)
            return false;
        if (!member->is_number_integer())
            return Fail(field, "必须是整数");
        constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        if (member->is_number_unsigned()) {
            const auto number = member->get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(kMax))
                return Fail(field, "超出32位整数的范围");
            value = static_cast<std::int32_t>(number);
            return true;
        }
        const auto number = member->get<std::int64_t>();
        if (number < kMin || number > kMax)
            return Fail(field, "超出32位整数的范围");
        value = static_cast<std::int32_t>(number);
        return true;
    }

    // Only true or false are taken; 0 and 1 are refused.
    bool Bool(const Json& object, std::string_view key, const CField& field, bool& value)
    {
        const Json* member = Find(object, field, key);
        if (member == nullptr)
            return false;
        if (!member->is_boolean())
            return Fail(field, "必须是 true 或 false");
        value = member->get<bool>();
        return true;
    }

    // Points at the string inside the document rather than copying it; the pointer is good while
    // the parsed root lives.
    bool Text(const Json& object, std::string_view key, const CField& field, const std::string*& value)
    {
        const Json* member = Find(object, field, key);
        if (member == nullptr)
            return false;
        if (!member->is_string())
            return Fail(field, "必须是文本");
        value = &member->get_ref<const std::string&>();
        return true;
    }

    /// A date written YYYY-MM-DD, year 0001 to 9999, that the calendar has.
    bool Date(const Json& object, std::string_view key, const CField& field, CLocalDate& date)
    {
        const std::string* text = nullptr;
        if (!Text(object, key, field, text))
            return false;
        CLocalDate read;
        switch (ParseDateText(*text, read)) {
        case EDateText::NotADate:
            return Fail(field, "必须是写成 YYYY-MM-DD 的日期");
        case EDateText::NoSuchDay:
            return Fail(field, "不是日历上存在的日期");
        case EDateText::Ok:
            break;
        }
        date = read;
        return true;
    }

    // Each form field is read and then judged as the form judges it, before the bookings and the
    // pricing rule. Check gets the part's own field throughout.
    bool Part(const Json& object, const CField& field, CScenarioPart& part)
    {
        CPartFields& f = part.fields;
        bool flag = false;
        if (!Number(object, "loan_amount", field.Member("贷款额", "loan_amount"), f.loanAmount))
            return false;
        if (!Check(field, CheckLoanAmount(f.loanAmount)))
            return false;
        if (!Integer(object, "term_months", field.Member("还款期", "term_months"), f.termMonths))
            return false;
        if (!Check(field, CheckTerm(f.termMonths)))
            return false;
        if (!Number(object, "annual_rate", field.Member("贷款利率", "annual_rate"), f.annualRate))
            return false;
        if (!Check(field, CheckRate(f.annualRate)))
            return false;
        if (!Number(object, "prepay_amount", field.Member("提前还款额", "prepay_amount"), f.prepayAmount))
            return false;
        if (!Check(field, CheckPrepaymentAmount(f.prepayAmount)))
            return false;
        if (!Date(object, "prepay_date", field.Member("提前还款日期", "prepay_date"), f.prepayDate))
            return false;
        if (!Handling(object, "prepay_handling", field.Member("处理方式", "prepay_handling"), f.prepayMode))
            return false;
        if (!Bool(object, "prepay_auto", field.Member("自动调整还款期", "prepay_auto"), flag))
            return false;
        // autoAdjust is an int field, so the JSON boolean is read into a local first and stored as
        // 0 or 1.
        f.autoAdjust = flag ? 1 : 0;
        if (!Integer(object, "prepay_months", field.Member("减少还款期", "prepay_months"), f.reduceMonths))
            return false;
        // The amount is passed as 0.0, so only the handling and months are judged here; the amount
        // was already judged by CheckPrepaymentAmount above.
        if (!Check(field, CheckPrepayment(0.0, f.prepayMode, f.reduceMonths)))
            return false;
        if (!Date(object, "rate_change_date", field.Member("利率调整日期", "rate_change_date"), f.rateChangeDate))
            return false;
        if (!Number(object, "new_rate", field.Member("新利率", "new_rate"), f.newRate))
            return false;
        // The new rate gets only a sign test, not CheckRate.
        if (f.newRate < 0)
            return Fail(field, ".新利率不能为负数");
        return Prepayments(object, field.Member("提前还款", "prepayments"), part.prepayments) &&
               RateChanges(object, field.Member("利率调整", "rate_changes"), part.rateChanges) &&
               Pricing(object, field.Member("利率定价", "pricing"), part.pricing);
    }

    // Reads the top level in an order later steps depend on: the format before anything that
    // differs between formats, and the first payment date before the interest setting and the
    // parts. The fund part is read only when combined. Otherwise its key is ignored and the
    // caller's fresh CScenario keeps its default fund part.
    bool Whole(const Json& root, CScenario& scenario)
    {
        const CField top;
        // Any whole number above the format written is a newer format, however large.
        const CField formatField = top.Member("格式号", "format");
        const Json* format = Find(root, formatField, "format");
        if (format == nullptr)
            return false;
        if (!format->is_number_integer())
            return Fail(formatField, "必须是整数");
        // The format is compared in the type nlohmann holds it in. A huge unsigned number such as
        // 18446744073709551615 therefore counts as newer instead of wrapping to a negative value.
        // A negative number is never newer and falls through to the test below.
        const bool newer = format->is_number_unsigned()
                               ? format->get<std::uint64_t>() > static_cast<std::uint64_t>(SCENARIO_FORMAT)
                               : format->get<std::int64_t>() > SCENARIO_FORMAT;
        if (newer) {
            // Set directly rather than through Fail, because the message names the file's format,
            // using the number as the file wrote it.
            fault = "方案文件格式较新（格式 " + format->dump() + "），请升级 Tessvale";
            return false;
        }
        // A format of 0 or less ends here. Past this point the number is from 1 to
        // SCENARIO_FORMAT, so the int cast below keeps its value.
        if (format->get<std::int64_t>() < 1)
            return Fail(formatField, "必须至少为1");
        this->format = static_cast<int>(format->get<std::int64_t>());
        if (!Integer(root, "method", top.Member("还款方式", "method"), scenario.method))
            return false;
        // Only the two combo codes are taken.
        if (scenario.method != METHOD_EQUAL_PRINCIPAL && scenario.method != METHOD_EQUAL_INSTALLMENT)
            return Fail(top.Member("还款方式", "method"), "必须是0（等额本金）或1（等额本息）");
        const CField firstField = top.Member("首次还款日期", "first_pay_date");
        if (!Date(root, "first_pay_date", firstField, scenario.firstPayDate))
            return false;
        // CheckFirstPayDate gives null for a date the form takes, and otherwise its refusal text.
        if (const char* refusal = CheckFirstPayDate(scenario.firstPayDate))
            return Fail(firstField, std::string(".") + refusal);
        // Stored before Interest and Part, which both read it.
        firstPayDate = scenario.firstPayDate;
        if (!Interest(root, top, scenario.interest))
            return false;
        if (!Bool(root, "combined", top.Member("组合贷款", "combined"), scenario.combined))
            return false;
        // The same pointer is reused for the fund part.
        const Json* part = nullptr;
        const CField commercial = top.Member(kCommercialName, kCommercialKey);
        if (!Object(root, kCommercialKey, commercial, part) || !Part(*part, commercial, scenario.commercial))
            return false;
        if (!scenario.combined)
            return true;
        const CField fund = top.Member(kFundName, kFundKey);
        return Object(root, kFundKey, fund, part) && Part(*part, fund, scenario.fund);
    }

private:
    // Accepts PREPAY_NONE, PREPAY_SHORTEN_TERM or PREPAY_LOWER_PAYMENT; any other integer is
    // refused with the codes listed.
    bool Handling(const Json& object, std::string_view key, const CField& field, std::int32_t& mode)
    {
        if (!Integer(object, key, field, mode))
            return false;
        if (mode != PREPAY_NONE && mode != PREPAY_SHORTEN_TERM && mode != PREPAY_LOWER_PAYMENT)
            return Fail(field, "必须是-1（无）、0（缩短还款期）或1（减少月还款额）");
        return true;
    }

    /// A slot from `lowest` to `highest`.
    bool Slot(const Json& object, std::string_view key, const CField& field, int lowest, int highest, int& slot)
    {
        std::int32_t value = 0;
        if (!Integer(object, key, field, value))
            return false;
        if (value < lowest || value > highest)
            return Fail(field, "必须在" + std::to_string(lowest) + "到" + std::to_string(highest) + "之间");
        slot = value;
        return true;
    }

    /// The date of payment `count` of the plan being read (a format 1 slot's date).
    CLocalDate SlotDate(int count) const
    {
        return PaymentDate(firstPayDate, count);
    }

    /// A prepayment's date: format 2 its "date", format 1 the payment date of its "slot".
    bool BookingDate(const Json& entry, const CField& at, int highestSlot, CLocalDate& date)
    {
        // A format 2 entry must have "date", and any "slot" is ignored. A format 1 entry must have
        // "slot" from 1 to `highestSlot` and gets that payment's date. Prepayments allow slots up
        // to MAX_PAYMENTS; rate changes allow one fewer.
        if (format >= 2)
            return Date(entry, "date", at.Member("日期", "date"), date);
        int slot = 0;
        if (!Slot(entry, "slot", at.Member("期次", "slot"), 1, highestSlot, slot))
            return false;
        date = SlotDate(slot);
        return true;
    }

    bool Prepayments(const Json& object, const CField& field, std::vector<CPrepaymentBooking>& prepayments)
    {
        // Cleared first so the vector holds only what this file lists.
        prepayments.clear();
        return Entries(object, "prepayments", field, [&](const Json& entry, const CField& at) {
            CPrepaymentBooking p;
            bool autoAdjust = false;
            // The date and amount are read first, then handling, months and auto. Months get no
            // range here because CheckPrepayment below judges them together with the amount and
            // handling.
            if (!BookingDate(entry, at, MAX_PAYMENTS, p.date) ||
                !Number(entry, "amount", at.Member("金额", "amount"), p.amount))
                return false;
            if (!Handling(entry, "handling", at.Member("处理方式", "handling"), p.mode) ||
                !Integer(entry, "months", at.Member("减少还款期", "months"), p.reduceMonths) ||
                !Bool(entry, "auto", at.Member("自动调整还款期", "auto"), autoAdjust))
                return false;
            // What the form's "提交" refuses: a negative amount, an amount without a handling (it
            // would be paid but listed nowhere), months beyond any plan.
            if (!Check(at, CheckPrepayment(p.amount, p.mode, p.reduceMonths)))
                return false;
            p.autoAdjust = autoAdjust ? 1 : 0;
            prepayments.push_back(p);
            return true;
        });
    }

    bool RateChanges(const Json& object, const CField& field, std::vector<CRateBooking>& changes)
    {
        // Cleared first, like the prepayments.
        changes.clear();
        return Entries(object, "rate_changes", field, [&](const Json& entry, const CField& at) {
            CRateBooking change;
            if (!BookingDate(entry, at, MAX_PAYMENTS - 1, change.date))
                return false;
            // Format 1 rate entries carry a run. BookingDate has already read "slot" for the date;
            // here it is read again together with "last_slot", which must lie between slot and
            // MAX_PAYMENTS - 1. Only the first slot's date and the rate are kept: slot 12,
            // last_slot 24 and rate 4.1 become a booking dated PaymentDate(firstPayDate, 12) at
            // 4.1.
            if (format < 2) {
                // A run's last slot: where it ended under the term it was booked with.
                int first = 0;
                int last = 0;
                if (!Slot(entry, "slot", at.Member("期次", "slot"), 1, MAX_PAYMENTS - 1, first) ||
                    !Slot(entry, "last_slot", at.Member("末期次", "last_slot"), first, MAX_PAYMENTS - 1, last))
                    return false;
            }
            if (!Number(entry, "rate", at.Member("利率", "rate"), change.rate))
                return false;
            // The message continues from the entry's name, giving for example
            // "商业贷款.利率调整第1项.利率不能为负数".
            if (change.rate < 0)
                return Fail(at, ".利率不能为负数");
            changes.push_back(change);
            return true;
        });
    }

    // Starts from the default setting, so a format 1 file, which has no interest object, reads as
    // monthly interest with the 放款日 following the first payment date. From format 2 on, the
    // object, its method and its disbursed date must all be present.
    bool Interest(const Json& root, const CField& top, CInterestSetting& interest)
    {
        interest = CInterestSetting();
        if (format < 2)
            return true;
        const CField field = top.Member("计息方式", "interest");
        const Json* object = nullptr;
        if (!Object(root, "interest", field, object))
            return false;
        const CField methodField = field.Member("方式", "method");
        const std::string* method = nullptr;
        if (!Text(*object, "method", methodField, method))
            return false;
        if (*method == "monthly")
            interest.method = EInterestMethod::Monthly;
        else if (*method == "daily")
            interest.method = EInterestMethod::Daily;
        else
            return Fail(methodField, "必须是 monthly 或 daily");
        const CField disbursedField = field.Member("放款日", "disbursed");
        if (!Date(*object, "disbursed", disbursedField, interest.disbursed))
            return false;
        // A 放款日 other than the one that follows the first payment date was set by hand.
        interest.disbursedByHand = interest.disbursed != DefaultDisbursedDate(firstPayDate);
        // The date is cleared when it matches the default, so a setting that was not set by hand
        // reads back equal to one never set. A hand date that equals the default comes back as not
        // set by hand, and from then on follows the first payment date.
        if (!interest.disbursedByHand)
            interest.disbursed = CLocalDate();
        return true;
    }

    // Reads the kind, spread, repricing day and cycle, spread changes and the base-rate flag,
    // checking each only for type and form, then judges the rule as a whole. The rule is filled as
    // reading goes, so a fault leaves it part-filled; ReadScenario then copies nothing to the
    // caller.
    bool Pricing(const Json& parent, const CField& field, CPricingRule& rule)
    {
        const Json* object = nullptr;
        if (!Object(parent, "pricing", field, object))
            return false;
        const CField kindField = field.Member("方式", "kind");
        const std::string* kind = nullptr;
        if (!Text(*object, "kind", kindField, kind))
            return false;
        if (*kind == "none")
            rule.kind = EPricingKind::None;
        else if (*kind == "lpr")
            rule.kind = EPricingKind::Lpr;
        else if (*kind == "fund")
            rule.kind = EPricingKind::Fund;
        else
            return Fail(kindField, "必须是 none、lpr 或 fund");
        const CField spreadField = field.Member("加点", "spread_bp");
        if (!Integer(*object, "spread_bp", spreadField, rule.spreadBp))
            return false;
        const CField repricingField = field.Member("重定价日", "repricing");
        const std::string* repricing = nullptr;
        if (!Text(*object, "repricing", repricingField, repricing))
            return false;
        // ParseMonthDayText fills the month and day in the rule directly.
        switch (ParseMonthDayText(*repricing, rule.repricingMonth, rule.repricingDay)) {
        case EDateText::NotADate:
            return Fail(repricingField, "必须是写成 MM-DD 的月和日");
        case EDateText::NoSuchDay:
            return Fail(repricingField, "不是存在的月和日");
        case EDateText::Ok:
            break;
        }
        const CField cycleField = field.Member("重定价周期", "repricing_months");
        if (!Integer(*object, "repricing_months", cycleField, rule.repricingCycleMonths))
            return false;
        // Cleared before the entries are appended, as with the bookings.
        rule.spreadChanges.clear();
        // Spread changes get only type checks here; their values are left to CheckPricingRule.
        auto readChange = [&](const Json& entry, const CField& at) {
            CSpreadChange change;
            if (!Date(entry, "date", at.Member("日期", "date"), change.date) ||
                !Integer(entry, "spread_bp", at.Member("加点", "spread_bp"), change.spreadBp))
                return false;
            rule.spreadChanges.push_back(change);
            return true;
        };
        if (!Entries(*object, "spread_changes", field.Member("加点调整", "spread_changes"), readChange))
            return false;
        bool priceBaseRate = false;
        if (!Bool(*object, "price_base_rate", field.Member("以LPR确定首期利率", "price_base_rate"), priceBaseRate))
            return false;
        rule.priceBaseRate = priceBaseRate;
        // The rule as the pricing dialog and the planner check it: what one refuses, none saves.
        const CPricingRuleCheck check = CheckPricingRule(rule);
        // The rule's message follows the pricing field's name after a ".", as in "商业贷款.利率定价."
        // followed by the message.
        return check.fault == EPricingRuleFault::None || Fail(field, "." + check.message);
    }

};

}  // namespace

// A setting not set by hand ignores its stored date and follows the first payment date.
CLocalDate DisbursedDateOf(const CInterestSetting& interest, const CLocalDate& firstPayDate)
{
    return interest.disbursedByHand ? interest.disbursed : DefaultDisbursedDate(firstPayDate);
}

// Builds the text piece by piece with fixed indentation. Each top-level piece ends with ",\n"
// except the parts, which are joined here. The format written is always SCENARIO_FORMAT, so a
// format 1 file that is read and written again comes out as format 2 with dated bookings.
std::string WriteScenario(const CScenario& scenario)
{
    std::string out;
    // About 90 bytes a booking.
    out.reserve(2048 + 200 * static_cast<std::size_t>(MAX_PAYMENTS));
    out += "{\n  \"format\": ";
    AppendInteger(out, SCENARIO_FORMAT);
    out += ",\n  \"method\": ";
    AppendInteger(out, scenario.method);
    out += ",\n  \"first_pay_date\": ";
    AppendDate(out, scenario.firstPayDate);
    out += ",\n  \"combined\": ";
    AppendBool(out, scenario.combined);
    out += ",\n";
    AppendInterest(out, scenario.interest, scenario.firstPayDate);
    AppendPart(out, kCommercialKey, scenario.commercial);
    // The fund part is written only when combined, matching ReadScenario, which reads it only
    // then.
    if (scenario.combined) {
        out += ",\n";
        AppendPart(out, kFundKey, scenario.fund);
    }
    out += "\n}\n";
    return out;
}

// Refuses in a fixed order and reports only the first fault it meets. The size is checked before
// any parsing, then bad JSON or an out-of-range number, then a repeated key, then a root that is
// not an object, and finally whatever Whole finds.
bool ReadScenario(std::string_view text, CScenario& out, std::string& fault)
{
    if (text.size() > SCENARIO_MAX_BYTES) {
        fault = "方案文件过大（超过1 MiB），不是方案文件";
        return false;
    }
    Json root;
    // Each open object's keys so far: a key given twice is refused rather than the last one winning.
    std::vector<std::vector<std::string>> openObjects;
    std::string duplicate;
    // Called by the parser for each event. Every call returns true, so nothing is dropped from the
    // document. A nested object gets its own key list, so the same key in a parent and a child, or
    // in two sibling objects, is not a repeat. In {"a":1,"b":{"a":2},"a":3} only the outer second
    // "a" is caught. Only the first repeat is kept for the message.
    const Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
            openObjects.emplace_back();
            break;
        case Json::parse_event_t::object_end:
            if (!openObjects.empty())
                openObjects.pop_back();
            break;
        case Json::parse_event_t::key:
            if (!openObjects.empty()) {
                std::vector<std::string>& keys = openObjects.back();
                const std::string& key = parsed.get_ref<const std::string&>();
                if (duplicate.empty() && std::find(keys.begin(), keys.end(), key) != keys.end())
                    duplicate = key;
                keys.push_back(key);
            }
            break;
        default:
            break;
        }
        return true;
    };
    try {
        root = Json::parse(text.begin(), text.end(), noteKeys);
    } catch (const Json::parse_error& e) {
        // e.byte is the position the parser reports for the error.
        fault = "方案文件不是有效的 JSON（第 " + std::to_string(e.byte) + " 字节处）";
        return false;
    } catch (const Json::exception&) {
        // A number too large for a double ("1e400").
        fault = "方案文件中有超出范围的数字";
        return false;
    }
    // Checked only after a successful parse, so a file with both a repeated key and a syntax error
    // reports the syntax error.
    if (!duplicate.empty()) {
        fault = "方案文件中的字段“" + duplicate + "”出现了两次";
        return false;
    }
    if (!root.is_object()) {
        fault = "方案文件的内容必须是一组字段（JSON 对象）";
        return false;
    }
    // The scenario is built apart from `out` and copied only when Whole succeeds, so on any fault
    // `out` keeps what it held. The fresh object also leaves the fund part at its defaults when
    // the plan is not combined.
    CScenarioReader reader;
    auto scenario = std::make_unique<CScenario>();
    if (!reader.Whole(root, *scenario)) {
        fault = reader.fault;
        return false;
    }
    out = *scenario;
    return true;
}
