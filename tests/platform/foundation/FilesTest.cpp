/*
 * Tests the file helpers in foundation::files on temporary folders. Whole-file writes are atomic:
 * whenever they fail, they leave the old file and no temporary file. Reads give nothing for
 * missing paths and folders, and removal deletes links without following them. Copy and move
 * refuse an occupied destination, listings come back sorted, and modification dates round-trip.
 * confinedPath maps a relative path into a base folder or refuses it.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/foundation/Files.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace foundation;
using testsupport::TempDir;

namespace {

// Lists a folder's names through the code under test, turning a refused listing into an empty
// list.
std::vector<std::string> entries(const fs::path& folder) {
    return files::contentsOfDirectory(folder.string()).value_or(std::vector<std::string>{});
}

}  // namespace

TEST(Files, WriteThenReadRoundTripsAndReplaces) {
    TempDir dir;
    std::string path = (dir.path() / "a.bin").string();
    Bytes bytes{0, 1, 2, 255};
    ASSERT_TRUE(files::writeFileAtomically(path, bytes));
    EXPECT_EQ(files::readFile(path), bytes);
    // A second write, with text this time, replaces the first file's contents.
    ASSERT_TRUE(files::writeFileAtomically(path, std::string_view("新的")));
    EXPECT_EQ(files::readTextFile(path), "新的");
    // The file is the only entry left, so neither write leaves a temporary file behind.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"a.bin"});
}

TEST(Files, ReadOfMissingOrFolderGivesNothing) {
    TempDir dir;
    EXPECT_FALSE(files::readFile((dir.path() / "none").string()));
    // A folder path, like a missing path or an empty one, reads as nothing.
    EXPECT_FALSE(files::readFile(dir.str()));
    EXPECT_FALSE(files::readTextFile(""));
}

TEST(Files, FailedWriteOntoFolderLeavesItAndNoTemporaryFile) {
    TempDir dir;
    fs::create_directories(dir.path() / "target");
    testsupport::writeFile(dir.path() / "target" / "keep", "old");
    // Writing onto an existing folder fails, leaves the folder and its content in place, and
    // leaves no stray file beside it.
    EXPECT_FALSE(files::writeFileAtomically((dir.path() / "target").string(), "new"));
    EXPECT_EQ(testsupport::readFile(dir.path() / "target" / "keep"), "old");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"target"});
}

TEST(Files, FailedWriteInReadOnlyFolderLeavesOldFile) {
    // The super-user ignores folder permissions, so the write would succeed and the test would
    // prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    TempDir dir;
    auto path = dir.path() / "a.txt";
    testsupport::writeFile(path, "old");
    // Without write permission on the folder, no temporary file can be created in it.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(files::writeFileAtomically(path.string(), "new"));
    // Permissions come back before the checks, so the reads and the folder's removal work even if
    // the write check failed.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(testsupport::readFile(path), "old");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"a.txt"});
}

// A write that fails half-way (the file-size limit stands in for a full disk)
// must not touch the old file nor leave the partial temporary file.
TEST(Files, WriteFailingMidwayLeavesOldFileIntact) {
    TempDir dir;
    auto path = dir.path() / "a.txt";
    testsupport::writeFile(path, "old");
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, going over the limit makes the write call fail with an error instead
    // of ending the process.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // A 16-byte limit lets the 4096-byte write start and then fail part way.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The write is the only call made under the small limit; the limit and the handler are put
    // back right after it, before any check.
    bool written = files::writeFileAtomically(path.string(), std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(testsupport::readFile(path), "old");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"a.txt"});
}

TEST(Files, ExistenceAndFolders) {
    TempDir dir;
    std::string nested = (dir.path() / "x" / "y").string();
    EXPECT_FALSE(files::fileExists(nested));
    EXPECT_TRUE(files::createDirectories(nested));
    EXPECT_TRUE(files::fileExists(nested));
    EXPECT_TRUE(files::isDirectory(nested));
    testsupport::writeFile(dir.path() / "f", "1");
    EXPECT_TRUE(files::fileExists((dir.path() / "f").string()));
    EXPECT_FALSE(files::isDirectory((dir.path() / "f").string()));
    // createDirectories fails where an ordinary file already has the name.
    EXPECT_FALSE(files::createDirectories((dir.path() / "f").string()));
    EXPECT_FALSE(files::fileExists(""));
}

TEST(Files, RemoveItemDoesNotFollowLinksOut) {
    TempDir outside;
    testsupport::writeFile(outside.path() / "precious", "keep");
    TempDir dir;
    testsupport::writeFile(dir.path() / "tree" / "sub" / "f", "1");
    fs::create_directory_symlink(outside.path(), dir.path() / "tree" / "link");
    fs::create_directory_symlink(outside.path(), dir.path() / "toplink");

    // Removing the tree deletes the link inside it, not the folder the link points to; removing a
    // top-level link likewise removes only the link.
    EXPECT_TRUE(files::removeItem((dir.path() / "tree").string()));
    EXPECT_TRUE(files::removeItem((dir.path() / "toplink").string()));
    EXPECT_TRUE(entries(dir.path()).empty());
    EXPECT_EQ(testsupport::readFile(outside.path() / "precious"), "keep");
    // Removing something that no longer exists reports failure.
    EXPECT_FALSE(files::removeItem((dir.path() / "tree").string()));
}

TEST(Files, MoveAndCopyRefuseAnOccupiedDestination) {
    TempDir dir;
    testsupport::writeFile(dir.path() / "src" / "a" / "f", "1");
    testsupport::writeFile(dir.path() / "other", "2");
    std::string src = (dir.path() / "src").string();
    std::string copy = (dir.path() / "copy").string();
    ASSERT_TRUE(files::copyItem(src, copy));
    EXPECT_EQ(testsupport::readFile(dir.path() / "copy" / "a" / "f"), "1");
    // An existing file at the destination makes both copy and move fail, and the file stays
    // untouched.
    EXPECT_FALSE(files::copyItem(src, (dir.path() / "other").string()));
    EXPECT_FALSE(files::moveItem(copy, (dir.path() / "other").string()));
    EXPECT_EQ(testsupport::readFile(dir.path() / "other"), "2");
    std::string moved = (dir.path() / "moved").string();
    ASSERT_TRUE(files::moveItem(copy, moved));
    EXPECT_FALSE(files::fileExists(copy));
    EXPECT_EQ(testsupport::readFile(dir.path() / "moved" / "a" / "f"), "1");
    // A missing source cannot be moved.
    EXPECT_FALSE(files::moveItem((dir.path() / "none").string(), copy));
}

TEST(Files, ContentsAreSortedNames) {
    TempDir dir;
    testsupport::writeFile(dir.path() / "b", "");
    testsupport::writeFile(dir.path() / "a", "");
    fs::create_directory(dir.path() / "c");
    // Names come back sorted, with folders among the files, whatever order they were created in.
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"a", "b", "c"}));
    // A file is not a folder, so listing it gives nothing.
    EXPECT_FALSE(files::contentsOfDirectory((dir.path() / "a").string()));
}

TEST(Files, ModificationDateRoundTrips) {
    TempDir dir;
    std::string path = (dir.path() / "f").string();
    testsupport::writeFile(path, "");
    // Half a second survives the round trip, so the date is kept below whole-second precision.
    ASSERT_TRUE(files::setModificationDate(path, Date{1000000000.5}));
    auto date = files::modificationDate(path);
    ASSERT_TRUE(date);
    EXPECT_DOUBLE_EQ(date->secondsSince1970, 1000000000.5);
    EXPECT_FALSE(files::modificationDate((dir.path() / "none").string()));
}

TEST(Files, ConfinedPathOnHostileInputs) {
    struct Case {
        std::string_view relative;
        std::optional<std::string> expected;
    };
    using namespace std::string_view_literals;
    // confinedPath joins a relative path onto the base after dropping "." and empty segments and
    // trailing slashes, resolving "..", and treating backslashes as separators. It refuses empty
    // input, a result equal to the base itself, any climb above the base, absolute paths with
    // either separator, and embedded zero bytes. "..." and names with dots around other characters
    // are ordinary names.
    const Case cases[] = {
        {"a/b.html", "/base/a/b.html"},
        {"a/./b", "/base/a/b"},
        {"a//b", "/base/a/b"},
        {"a/b/", "/base/a/b"},
        {"./a", "/base/a"},
        {"a/../b", "/base/b"},
        {"...", "/base/..."},
        {"a/.../b", "/base/a/.../b"},
        {"..a/b..", "/base/..a/b.."},
        {"a\\b", "/base/a/b"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"./", std::nullopt},
        {"a/..", std::nullopt},
        {"..", std::nullopt},
        {"../x", std::nullopt},
        {"a/../../b", std::nullopt},
        {"a/b/../../../c", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"//etc/passwd", std::nullopt},
        {"\\etc\\passwd", std::nullopt},
        {"..\\..\\etc", std::nullopt},
        {"a\\..\\..\\b", std::nullopt},
        {"a\0/../../b"sv, std::nullopt},
        {"a\0b"sv, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files::confinedPath("/base", c.relative), c.expected)
            << "relative: " << std::string(c.relative);
    }
    // A trailing slash on the base is absorbed, the root works as a base, and an empty base is
    // refused.
    EXPECT_EQ(files::confinedPath("/base/", "a"), "/base/a");
    EXPECT_EQ(files::confinedPath("/", "a"), "/a");
    EXPECT_EQ(files::confinedPath("", "a"), std::nullopt);
}
