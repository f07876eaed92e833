// Reads and saves the planner's 方案 files through the engine's one reader and writer; only the
// file I/O lives here.
#include "PlanScenario.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "SafeFile.h"

namespace {

std::string What(const char* option, const std::string& path)
{
    std::string what = option;
    what += " '";
    what += path;
    what += "': ";
    return what;
}

std::string SystemReason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

/// At most SCENARIO_MAX_BYTES + 1 bytes of the file: enough for the reader to refuse a longer one
/// without reading on (a device such as /dev/zero never ends).
std::string ReadLimited(const std::string& path)
{
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        throw CUsageError(What("--scenario", path) + "cannot be opened (" + SystemReason(errno) + ")");
    std::string text(SCENARIO_MAX_BYTES + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad())
        throw CUsageError(What("--scenario", path) + "cannot be read (" + SystemReason(errno) + ")");
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

}  // namespace

std::unique_ptr<CScenario> LoadPlanScenario(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw CUsageError(What("--scenario", path) + "is a folder, not a file");
    const std::string text = ReadLimited(path);
    auto scenario = std::make_unique<CScenario>();
    std::string fault;
    if (!ReadScenario(text, *scenario, fault))
        throw CUsageError(What("--scenario", path) + fault);
    return scenario;
}

namespace {

/// The base rate a part was calculated with: the priced one where its rule priced it, else the
/// typed or filed one.
double BaseRateOf(double requested, const CPlanResult& plan)
{
    return plan.pricing.hasBaseRate ? plan.pricing.baseRate : requested;
}

/// A part's fields as a fresh form holds them: no prepayment and no rate change typed, both dates
/// the first payment date.
void StartFreshFields(CPartFields& fields, const CLocalDate& firstPayDate)
{
    fields = CPartFields();
    fields.prepayDate = firstPayDate;
    fields.rateChangeDate = firstPayDate;
}

}  // namespace

CScenario ScenarioOfPlan(const CPlanRequest& request, const CPlanResult& plan, const CPlanResult* fundPlan,
                         const CScenario* file)
{
    CScenario scenario;
    if (file != nullptr)
        scenario = *file;
    else
        StartFreshFields(scenario.commercial.fields, request.firstPayDate);
    scenario.method =
        request.method == EPlanMethod::EqualPrincipal ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
    scenario.firstPayDate = request.firstPayDate;
    CPartFields& f = scenario.commercial.fields;
    f.loanAmount = request.loanAmount;
    f.termMonths = request.termMonths;
    f.annualRate = BaseRateOf(request.annualRate, plan);
    scenario.commercial.bookings = plan.table;
    // A rule given on the command line becomes the part's, as pricing in the window makes it;
    // without one the file's rule stays.
    if (request.pricing.kind != EPricingKind::None)
        scenario.commercial.pricing = request.pricing;

    if (fundPlan == nullptr || !request.fund)
        return scenario;
    if (!scenario.combined)
        StartFreshFields(scenario.fund.fields, request.firstPayDate);
    scenario.combined = true;
    CPartFields& fund = scenario.fund.fields;
    fund.loanAmount = request.fund->loanAmount;
    fund.termMonths = request.fund->termMonths;
    fund.annualRate = BaseRateOf(request.fund->annualRate, *fundPlan);
    scenario.fund.bookings = fundPlan->table;
    if (request.fund->pricing.kind != EPricingKind::None)
        scenario.fund.pricing = request.fund->pricing;
    return scenario;
}

void SavePlanScenario(const std::string& path, const CScenario& scenario)
{
    const std::string text = WriteScenario(scenario);
    if (std::filesystem::path(path).filename().empty())
        throw CUsageError(What("--save-scenario", path) + "names no file");
    // The engine's safe writer: a link's target is replaced, the old mode kept, file and folder synced.
    std::string reason;
    if (!WriteFileSafely(path, text, reason))
        throw CUsageError(What("--save-scenario", path) + "cannot be written (" + reason + ")");
}
