// 方案 files in tessvale-plan: reading one as the start of a request, and saving what a command
// line describes.
#pragma once

#include <memory>
#include <string>

#include "PlanRequest.h"
#include "PlanResult.h"
#include "Scenario.h"

/// Reads and checks the 方案 file at `path`. Throws CUsageError naming the option, the file and
/// the first fault: a file that cannot be read, a refusal of the reader, or a 组合贷款 方案 (the
/// planner computes one loan).
std::unique_ptr<CScenario> LoadPlanScenario(const std::string& path);

/// The 方案 that a computed request describes: the form fields of `file` (when given; otherwise
/// no prepayment and no rate change typed, both dates the first payment date) with the request's
/// loan, term, base rate, method and first payment date, the pricing rule of `file`, and the
/// bookings as the plan's table holds them after its Calculate, as the window saves them.
CScenario ScenarioOfPlan(const CPlanRequest& request, const CPlanResult& plan, const CScenario* file);

/// Writes the 方案's text to `path` atomically: into a new file beside it, which then replaces
/// it, so that a failed save leaves the old file whole. Throws CUsageError saying why it failed.
void SavePlanScenario(const std::string& path, const CScenario& scenario);
