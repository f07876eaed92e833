// Tests of the safe writer: the content replaced whole, the old mode kept, links followed, the file
// and its folder synced in that order, and failures that leave the old file whole and say why.
#include "SafeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// What the fsync interposer below saw: each call, and the failure to give instead of syncing.
struct CSyncLog {
    struct CCall {
        bool folder = false;
        dev_t device = 0;
        ino_t inode = 0;
        std::string watchedContent;  ///< the watched file's content at the moment of the call
    };
    std::vector<CCall> calls;
    fs::path watched;
    int failFileWith = 0;
    int failFolderWith = 0;
};

CSyncLog* g_syncLog = nullptr;

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

// Stands in for the C library's fsync in this test program (the engine is linked in statically):
// records every call while a test watches, fails where it asks, and otherwise syncs for real.
extern "C" int fsync(int fd)
{
    if (g_syncLog != nullptr) {
        struct stat status {};
        if (fstat(fd, &status) == 0) {
            CSyncLog::CCall call;
            call.folder = S_ISDIR(status.st_mode);
            call.device = status.st_dev;
            call.inode = status.st_ino;
            call.watchedContent = ReadFile(g_syncLog->watched);
            g_syncLog->calls.push_back(call);
            const int failure = call.folder ? g_syncLog->failFolderWith : g_syncLog->failFileWith;
            if (failure != 0) {
                errno = failure;
                return -1;
            }
        }
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

/// A fresh folder for each test, removed afterwards.
class SafeFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "safefile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        g_syncLog = nullptr;
        // Make every folder writable again so that it can be removed.
        for (const auto& entry : fs::recursive_directory_iterator(m_dir)) {
            if (!entry.is_symlink() && entry.is_directory())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        }
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path Path(const char* name) const { return m_dir / name; }

    static void Write(const fs::path& path, const std::string& text)
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
    }

    static unsigned Mode(const fs::path& path)
    {
        struct stat status {};
        EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 07777;
    }

    /// The names in a folder, sorted: nothing is left beside the file.
    static std::vector<std::string> Names(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
};

/// Sets the umask for the scope of a test and puts the old one back.
class CUmask {
public:
    explicit CUmask(mode_t mask) : m_old(umask(mask)) {}
    ~CUmask() { umask(m_old); }

private:
    mode_t m_old;
};

TEST_F(SafeFile, NewFileHoldsTheBytesWithTheModeTheUmaskLeaves)
{
    const struct {
        const char* name;
        mode_t umask;
        unsigned mode;
    } cases[] = {
        {"common umask", 022, 0644},
        {"private umask", 077, 0600},
        {"group umask", 002, 0664},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CUmask mask(c.umask);
        const fs::path path = Path(c.name);
        std::string error;
        ASSERT_TRUE(WriteFileSafely(path.string(), std::string("方案\0bytes", 12), error)) << error;
        EXPECT_EQ(ReadFile(path), std::string("方案\0bytes", 12));
        EXPECT_EQ(Mode(path), c.mode);
        EXPECT_TRUE(error.empty());
    }
    EXPECT_EQ(Names(m_dir), (std::vector<std::string>{"common umask", "group umask", "private umask"}));
}

TEST_F(SafeFile, ReplacingAFileKeepsItsModeWhateverTheUmask)
{
    CUmask mask(022);
    for (const unsigned mode : {0600u, 0640u, 0444u, 0755u, 0666u}) {
        SCOPED_TRACE(mode);
        const fs::path path = Path("plan.tessvale");
        Write(path, "old");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        std::string error;
        ASSERT_TRUE(WriteFileSafely(path.string(), "new content", error)) << error;
        EXPECT_EQ(ReadFile(path), "new content");
        EXPECT_EQ(Mode(path), mode);
        EXPECT_EQ(Names(m_dir), std::vector<std::string>{"plan.tessvale"});
        fs::remove(path);
    }
}

TEST_F(SafeFile, EmptyContentMakesAnEmptyFile)
{
    const fs::path path = Path("empty.csv");
    Write(path, "something");
    std::string error;
    ASSERT_TRUE(WriteFileSafely(path.string(), "", error)) << error;
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(SafeFile, SymbolicLinksAreFollowedToTheFileTheyName)
{
    // plans/mine.tessvale → ../store/plan.tessvale (relative, read from the link's folder), and a
    // second link to the first one.
    fs::create_directories(Path("plans"));
    fs::create_directories(Path("store"));
    const fs::path target = Path("store") / "plan.tessvale";
    Write(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    const fs::path link = Path("plans") / "mine.tessvale";
    fs::create_symlink("../store/plan.tessvale", link);
    const fs::path outer = Path("outer.tessvale");
    fs::create_symlink(link, outer);

    std::string error;
    ASSERT_TRUE(WriteFileSafely(link.string(), "through the link", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../store/plan.tessvale");
    EXPECT_EQ(ReadFile(target), "through the link");
    EXPECT_EQ(Mode(target), 0600u);

    ASSERT_TRUE(WriteFileSafely(outer.string(), "through two links", error)) << error;
    EXPECT_TRUE(fs::is_symlink(outer));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target), "through two links");
    EXPECT_EQ(Names(Path("plans")), std::vector<std::string>{"mine.tessvale"});
    EXPECT_EQ(Names(Path("store")), std::vector<std::string>{"plan.tessvale"});
}

TEST_F(SafeFile, DanglingLinkGetsItsTargetCreated)
{
    CUmask mask(022);
    const fs::path link = Path("link.csv");
    fs::create_symlink("made.csv", link);
    std::string error;
    ASSERT_TRUE(WriteFileSafely(link.string(), "a,b\r\n", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(Path("made.csv")), "a,b\r\n");
    EXPECT_EQ(Mode(Path("made.csv")), 0644u);
}

// Every failure gives the system's reason and leaves the old file as it was, with nothing beside.
TEST_F(SafeFile, FailedWriteLeavesTheOldFileWholeAndSaysWhy)
{
    const fs::path kept = Path("kept.tessvale");
    Write(kept, "the old plan");
    fs::create_directories(Path("folder.tessvale") / "inside");
    Write(Path("blocker"), "x");
    fs::create_symlink("loop-b", Path("loop-a"));
    fs::create_symlink("loop-a", Path("loop-b"));

    const struct {
        const char* name;
        fs::path path;
        int reason;
        fs::path old;  ///< the file that must stay whole
        std::string oldContent;
    } cases[] = {
        {"a folder in the file's place", Path("folder.tessvale"), EISDIR, kept, "the old plan"},
        {"a folder that does not exist", Path("none") / "plan.tessvale", ENOENT, kept, "the old plan"},
        {"a file where a folder should be", Path("blocker") / "plan.tessvale", ENOTDIR, Path("blocker"), "x"},
        {"links in a loop", Path("loop-a"), ELOOP, kept, "the old plan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(WriteFileSafely(c.path.string(), "new", error));
        EXPECT_EQ(error, std::strerror(c.reason));
        EXPECT_EQ(ReadFile(c.old), c.oldContent);
    }
    EXPECT_EQ(Names(m_dir), (std::vector<std::string>{"blocker", "folder.tessvale", "kept.tessvale", "loop-a",
                                                       "loop-b"}));
    EXPECT_EQ(Names(Path("folder.tessvale")), std::vector<std::string>{"inside"});
}

TEST_F(SafeFile, ReadOnlyFolderLeavesTheOldFileWhole)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into a read-only folder";
    fs::create_directories(Path("locked"));
    const fs::path path = Path("locked") / "plan.tessvale";
    Write(path, "locked plan");
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(WriteFileSafely(path.string(), "new", error));
    EXPECT_EQ(error, std::strerror(EACCES));
    EXPECT_EQ(ReadFile(path), "locked plan");
    fs::permissions(Path("locked"), fs::perms::owner_all);
    EXPECT_EQ(Names(Path("locked")), std::vector<std::string>{"plan.tessvale"});
}

// A write that stops short (here: larger than the process may write, as on a full disk).
TEST_F(SafeFile, WriteThatStopsShortLeavesTheOldFileWhole)
{
    const fs::path path = Path("plan.csv");
    Write(path, "short old file");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = WriteFileSafely(path.string(), std::string(10000, 'x'), error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(error, std::strerror(EFBIG));
    EXPECT_EQ(ReadFile(path), "short old file");
    EXPECT_EQ(Names(m_dir), std::vector<std::string>{"plan.csv"});
}

// The new file is synced while the target still holds the old content, then the folder that holds
// the target (a link's target folder, not the link's) once the rename has put the new content there.
TEST_F(SafeFile, FileIsSyncedBeforeTheRenameAndItsFolderAfter)
{
    fs::create_directories(Path("store"));
    const fs::path target = Path("store") / "plan.tessvale";
    Write(target, "old");
    const fs::path link = Path("link.tessvale");
    fs::create_symlink(target, link);
    struct stat folder {};
    ASSERT_EQ(stat(Path("store").c_str(), &folder), 0);
    struct stat oldFile {};
    ASSERT_EQ(stat(target.c_str(), &oldFile), 0);

    CSyncLog log;
    log.watched = target;
    g_syncLog = &log;
    std::string error;
    const bool written = WriteFileSafely(link.string(), "new", error);
    g_syncLog = nullptr;

    ASSERT_TRUE(written) << error;
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_FALSE(log.calls[0].folder);
    EXPECT_NE(log.calls[0].inode, oldFile.st_ino) << "the new file, not the old one";
    EXPECT_EQ(log.calls[0].watchedContent, "old");
    EXPECT_TRUE(log.calls[1].folder);
    EXPECT_EQ(log.calls[1].device, folder.st_dev);
    EXPECT_EQ(log.calls[1].inode, folder.st_ino);
    EXPECT_EQ(log.calls[1].watchedContent, "new");
}

TEST_F(SafeFile, NameWithoutAFolderSyncsTheWorkingFolder)
{
    const fs::path working = fs::current_path();
    fs::current_path(m_dir);
    struct stat folder {};
    ASSERT_EQ(stat(".", &folder), 0);
    CSyncLog log;
    log.watched = m_dir / "plain.csv";
    g_syncLog = &log;
    std::string error;
    const bool written = WriteFileSafely("plain.csv", "text", error);
    g_syncLog = nullptr;
    fs::current_path(working);

    ASSERT_TRUE(written) << error;
    EXPECT_EQ(ReadFile(m_dir / "plain.csv"), "text");
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_TRUE(log.calls[1].folder);
    EXPECT_EQ(log.calls[1].inode, folder.st_ino);
}

TEST_F(SafeFile, FailedSyncOfTheFileLeavesTheOldFileWhole)
{
    const fs::path path = Path("plan.tessvale");
    Write(path, "old");
    CSyncLog log;
    log.watched = path;
    log.failFileWith = EIO;
    g_syncLog = &log;
    std::string error;
    const bool written = WriteFileSafely(path.string(), "new", error);
    g_syncLog = nullptr;

    EXPECT_FALSE(written);
    EXPECT_EQ(error, std::strerror(EIO));
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(Names(m_dir), std::vector<std::string>{"plan.tessvale"});
    ASSERT_EQ(log.calls.size(), 1u) << "no rename, so no folder to sync";
}

TEST_F(SafeFile, FailedSyncOfTheFolderIsReported)
{
    const fs::path path = Path("plan.tessvale");
    Write(path, "old");
    CSyncLog log;
    log.watched = path;
    log.failFolderWith = EIO;
    g_syncLog = &log;
    std::string error;
    const bool written = WriteFileSafely(path.string(), "new", error);
    g_syncLog = nullptr;

    // The rename has happened: the new content is there, but the caller is told it may not last.
    EXPECT_FALSE(written);
    EXPECT_EQ(error, std::strerror(EIO));
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(Names(m_dir), std::vector<std::string>{"plan.tessvale"});
}

TEST_F(SafeFile, FolderThatCannotSyncIsPassedOver)
{
    // Some file systems refuse to sync a folder (EINVAL): the write still succeeds.
    const fs::path path = Path("plan.tessvale");
    CSyncLog log;
    log.watched = path;
    log.failFolderWith = EINVAL;
    g_syncLog = &log;
    std::string error;
    const bool written = WriteFileSafely(path.string(), "new", error);
    g_syncLog = nullptr;
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(ReadFile(path), "new");
}

}  // namespace
