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
