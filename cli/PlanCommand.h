// The tessvale-plan command: reads its arguments, computes the plan and prints it.
#pragma once

#include <iosfwd>

/// Exit status for bad input: one line on the error stream, nothing on the output stream.
inline constexpr int PLAN_EXIT_USAGE = 2;

/// Runs tessvale-plan with the given arguments (argv[0] is the program's name). Writes the plan
/// to `out` and returns 0; --help writes the help to `out` and returns 0; bad input writes one
/// line to `err`, nothing to `out`, and returns PLAN_EXIT_USAGE.
int RunPlanCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
