// Reads and saves the planner's 方案 files through the engine's one reader and writer; only the
// file I/O lives here.
#include "PlanScenario.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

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
    const std::filesystem::path target(path);
    if (target.filename().empty())
        throw CUsageError(What("--save-scenario", path) + "names no file");

    // A new file beside the target, never one that exists: "x" opens exclusively.
    std::random_device entropy;
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    int error = 0;
    for (int attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
        temporary = target;
        temporary += ".tmp-" + std::to_string(entropy());
        errno = 0;
        file = std::fopen(temporary.string().c_str(), "wbx");
        error = errno;
        if (file == nullptr && error != EEXIST)
            break;
    }
    if (file == nullptr)
        throw CUsageError(What("--save-scenario", path) + "cannot be written (" + SystemReason(error) + ")");

    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
#if defined(__unix__) || defined(__APPLE__)
    written = written && fsync(fileno(file)) == 0;
#endif
    error = errno;
    written = std::fclose(file) == 0 && written;
    if (written) {
        std::error_code renameError;
        std::filesystem::rename(temporary, target, renameError);
        if (!renameError)
            return;
        error = renameError.value();
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw CUsageError(What("--save-scenario", path) + "cannot be written (" + SystemReason(error) + ")");
}
