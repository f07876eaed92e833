// 方案 files in tessvale-plan: reading one as the start of a request, and saving what a command
// line describes.
#pragma once

#include <memory>
#include <string>

#include "PlanRequest.h"
#include "PlanResult.h"
#include "Scenario.h"

/// Reads and checks the 方案 file at `path`. Throws CUsageError naming the option, the file and
/// the first fault: a file that cannot be read, or a refusal of the reader.
std::unique_ptr<CScenario> LoadPlanScenario(const std::string& path);

/// The 方案 that a computed request describes: the form fields of `file` (when given; otherwise
/// no prepayment and no rate change typed, both dates the first payment date) with the request's
/// loan, term, base rate (the priced one where the plan priced it), method and first payment date,
/// the pricing rules of `file`, and the bookings as the plan's table holds them after its
/// Calculate, as the window saves them. With `fundPlan` (the request's 公积金 part calculated) the
/// 方案 is a 组合贷款 and its 公积金 part is written the same way from the request's part.
CScenario ScenarioOfPlan(const CPlanRequest& request, const CPlanResult& plan, const CPlanResult* fundPlan,
                         const CScenario* file);

/// Writes the 方案's text to `path` with the engine's safe writer (WriteFileSafely): into a new file
/// beside it (beside a link's target, the link staying a link), which then replaces it with the old
/// file's mode, the folder synced; a failed save leaves the old file whole. Throws CUsageError
/// "--save-scenario 'PATH': cannot be written (the system's reason)".
void SavePlanScenario(const std::string& path, const CScenario& scenario);
