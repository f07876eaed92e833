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

/// Writes the 方案's text to `path` with the engine's safe writer (WriteFileSafely): into a new file
/// beside it (beside a link's target, the link staying a link), which then replaces it with the old
/// file's mode, the folder synced; a failed save leaves the old file whole. Throws CUsageError
/// "--save-scenario 'PATH': cannot be written (the system's reason)".
void SavePlanScenario(const std::string& path, const CScenario& scenario);
