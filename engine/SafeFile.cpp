// The one safe writer: a new file beside the target, synced, renamed over it, the folder synced.
#include "SafeFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fstream>
#endif

namespace {

std::string Reason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

/// A name beside `target` that is not likely to exist: "plan.tessvale.tmp-3f2a9c1e".
std::string TemporaryName(const std::string& target, std::random_device& entropy)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) about target + ".tmp-".
    std::string name;
    name.reserve(target.size() + 21);
    name += target;
    name += ".tmp-";
    for (int i = 0; i < 2; ++i) {
        const unsigned bits = entropy();
        for (int shift = 28; shift >= 0; shift -= 4)
            name += kHex[(bits >> shift) & 0xFu];
    }
    return name;
}

#if defined(__unix__) || defined(__APPLE__)

/// Links are followed this many times at most, as the system follows them.
constexpr int kMaxLinks = 40;

/// The file that writing to `path` means: `path` itself, or the end of its chain of symbolic links
/// (a relative link read from the folder that holds it). A path that does not exist yet is the
/// file to create. False with the system's error where a link cannot be read or the chain loops.
bool ResolveLinks(const std::string& path, std::string& target, struct stat& status, bool& exists, int& error)
{
    std::filesystem::path at = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        if (lstat(at.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return false;
            }
            exists = false;
            target = at.string();
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            exists = true;
            target = at.string();
            return true;
        }
        std::error_code failure;
        const std::filesystem::path link = std::filesystem::read_symlink(at, failure);
        if (failure) {
            error = failure.value();
            return false;
        }
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    error = ELOOP;
    return false;
}

/// write() until every byte is written; false with errno set where the system stops it.
bool WriteAll(int fd, std::string_view bytes)
{
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(fd, at, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

/// Syncs the folder that holds `target`, so that its rename is on the disk. A folder the system
/// does not let the writer open for reading, or one on a file system that cannot sync folders, is
/// passed over: nothing more can be done there.
bool SyncFolder(const std::string& target, int& error)
{
    const std::filesystem::path parent = std::filesystem::path(target).parent_path();
    const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
    int flags = O_RDONLY | O_CLOEXEC;
#ifdef O_DIRECTORY
    flags |= O_DIRECTORY;
#endif
    const int fd = open(folder.c_str(), flags);
    if (fd < 0)
        return errno == EACCES;
    const bool synced = fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    error = errno;
    close(fd);
    return synced;
}

#endif

}  // namespace

#if defined(__unix__) || defined(__APPLE__)

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string& error)
{
    std::string target;
    struct stat old {};
    bool exists = false;
    int failure = 0;
    if (!ResolveLinks(path, target, old, exists, failure)) {
        error = Reason(failure);
        return false;
    }
    if (exists && S_ISDIR(old.st_mode)) {
        error = Reason(EISDIR);
        return false;
    }

    // A new file exclusively: an existing file's copy starts private and then takes the old mode;
    // a new file is created with the mode the umask leaves.
    std::random_device entropy;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = TemporaryName(target, entropy);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        error = Reason(errno);
        return false;
    }

    bool ok = true;
    if (exists) {
        // The owner and group where the system allows it (it may not for another user's file);
        // then the permission bits, which a change of owner may have cleared.
        if (old.st_uid != geteuid() || old.st_gid != getegid()) {
            [[maybe_unused]] const int ignored = fchown(fd, old.st_uid, old.st_gid);
        }
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
    failure = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        error = Reason(failure);
        return false;
    }
    if (!SyncFolder(target, failure)) {
        error = Reason(failure);
        return false;
    }
    return true;
}

#else

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string& error)
{
    // Without POSIX calls: the standard library's rename replaces the target where the system can.
    std::error_code failure;
    std::filesystem::path target = path;
    if (std::filesystem::is_symlink(target, failure))
        target = std::filesystem::canonical(target, failure);
    if (std::filesystem::is_directory(target, failure)) {
        error = Reason(EISDIR);
        return false;
    }
    std::random_device entropy;
    const std::filesystem::path temporary = TemporaryName(target.string(), entropy);
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.flush();
        if (!file) {
            error = Reason(errno);
            file.close();
            std::filesystem::remove(temporary, failure);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, failure);
    if (failure) {
        error = failure.message();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

#endif
