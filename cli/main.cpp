// tessvale-plan: the command-line planner.
#include <iostream>

#include "PlanCommand.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const int status = RunPlanCommand(argc, argv, std::cout, std::cerr);
    // Flushing and then testing cout turns an output write that failed into status 1, even when
    // the command itself succeeded.
    std::cout.flush();
    if (status == 0 && !std::cout) {
        std::cerr << "tessvale-plan: cannot write the output\n";
        return 1;
    }
    return status;
}
