// Files written piece by piece that appear whole or not at all, and the
// start-up clean-up of what interrupted writes leave behind.

#include "platform/foundation/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using foundation::files::AtomicFile;
using testsupport::TempDir;

// Lists every entry under root, folders included, as sorted relative paths, so trees compare as
// plain vectors. Directory links are listed but not entered, since recursive_directory_iterator
// does not follow them by default.
std::vector<std::string> tree(const fs::path& root) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        names.push_back(fs::relative(entry.path(), root).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, PiecesReplaceTheDestinationOnlyWhenCommitted) {
    TempDir dir;
    auto path = dir.path() / "book.epub";
    testsupport::writeFile(path, "old");
    {
        // Opening creates the temporary file at once, in the destination's own folder, under a
        // name that isTemporaryName accepts.
        AtomicFile file(path.string());
        ASSERT_TRUE(file.isOpen());
        EXPECT_TRUE(AtomicFile::isTemporaryName(fs::path(file.temporaryPath()).filename().string()));
        EXPECT_EQ(fs::path(file.temporaryPath()).parent_path(), dir.path());
        ASSERT_TRUE(file.write("new ", 4));
        // Before commit, the destination keeps its old contents.
        EXPECT_EQ(testsupport::readFile(path), "old");
        // truncate discards what was written so far, so the result is "whole book" without "new ".
        ASSERT_TRUE(file.truncate());
        ASSERT_TRUE(file.write("whole ", 6));
        ASSERT_TRUE(file.write("book", 4));
        ASSERT_TRUE(file.finishWriting());
        // After finishWriting, further writes are refused, and the destination stays untouched
        // until commit.
        EXPECT_FALSE(file.write("late", 4));
        EXPECT_EQ(testsupport::readFile(path), "old");
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(testsupport::readFile(path), "whole book");
    // Only the destination is left, since commit used up the temporary file.
    EXPECT_EQ(tree(dir.path()), std::vector<std::string>{"book.epub"});
}

TEST(AtomicFile, DroppedOrDiscardedOrUnfinishedLeavesTheOldFileAndNoTemporary) {
    // Three ways to end without a finished commit: the object is destroyed, it is discarded, or it
    // is committed before finishWriting.
    enum class End { Dropped, Discarded, CommittedUnfinished };
    for (End end : {End::Dropped, End::Discarded, End::CommittedUnfinished}) {
        SCOPED_TRACE(static_cast<int>(end));
        TempDir dir;
        auto path = dir.path() / "a.plist";
        testsupport::writeFile(path, "old");
        {
            AtomicFile file(path.string());
            ASSERT_TRUE(file.write("half", 4));
            if (end == End::Discarded) file.discard();
            if (end == End::CommittedUnfinished) {
                // Committing before finishWriting fails, and once the object goes out of scope no
                // temporary file remains.
                EXPECT_FALSE(file.commit());
            }
        }
        EXPECT_EQ(testsupport::readFile(path), "old");
        EXPECT_EQ(tree(dir.path()), std::vector<std::string>{"a.plist"});
    }
}

TEST(AtomicFile, AMissingFolderOpensNothing) {
    TempDir dir;
    // The parent folder does not exist, so no temporary file can be created and every later call
    // reports failure.
    AtomicFile file((dir.path() / "no" / "a.txt").string());
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.write("x", 1));
    EXPECT_FALSE(file.finishWriting());
    EXPECT_FALSE(file.commit());
}

TEST(AtomicFile, TemporaryNames) {
    struct Case {
        const char* name;
        bool temporary;
    };
    // The accepted form, going by these cases, is a leading dot, a non-empty name, ".tmp-", and
    // then exactly six letters or digits.
    const Case cases[] = {
        {".account.plist.tmp-a1B2c3", true},
        {".x.tmp-000000", true},
        {"account.plist.tmp-a1B2c3", false},   // not hidden
        {".account.plist.tmp-a1B2c", false},   // five letters
        {".account.plist.tmp-a1B2c3d", false}, // seven
        {".account.plist.tmp-a1B2-3", false},
        {"..tmp-a1B2c3", false},  // no name
        {".account.plist", false},
        {".tmp-a1B2c3", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AtomicFile::isTemporaryName(c.name), c.temporary) << c.name;
    }
}

// A process killed in the middle of its writes leaves temporary files; the
// next start removes them, and only them, from Documents and Caches.
TEST(AtomicFile, StartUpAfterACrashRemovesStrayTemporaryFilesAndNothingElse) {
    // A temporary sandbox, so Documents, Caches and Preferences are fresh folders for this test.
    testsupport::SandboxScope sandbox;
    const fs::path documents = foundation::Sandbox::documents();
    const fs::path caches = foundation::Sandbox::caches();
    const fs::path preferences = foundation::Sandbox::preferences();
    fs::create_directories(documents / "bookInfo");
    fs::create_directories(documents / "3f2a" / "OEBPS");
    fs::create_directories(caches / "ImageCache");
    fs::create_directories(preferences);
    TempDir outside;
    // A temporary-looking file outside the sandbox, reachable only through a link in Documents,
    // must survive, so the clean-up must not follow that link.
    testsupport::writeFile(outside.path() / ".keep.plist.tmp-AAAAAA", "not ours to touch");
    fs::create_directory_symlink(outside.path(), documents / "linked");
    testsupport::writeFile(documents / "account.plist", "kept");
    // A hidden file whose name does not fit the temporary pattern.
    testsupport::writeFile(documents / ".hidden-note", "kept");
    testsupport::writeFile(documents / "3f2a" / "OEBPS" / "ch1.html", "kept");
    testsupport::writeFile(caches / "ImageCache" / "0123abcd", "kept");
    // Temporary-looking, but in Preferences, which the clean-up does not scan.
    testsupport::writeFile(preferences / ".prefs.plist.tmp-CCCCCC", "outside the data folders");

    // The crash: a child process writes through AtomicFile and ends before
    // it commits, without running a destructor.
    const std::vector<fs::path> targets = {documents / "localbooklist.plist",
                                           documents / "bookInfo" / "f00d.epub",
                                           documents / "3f2a" / "booknotes.plist",
                                           caches / "ImageCache" / "beef"};
    // The child makes its AtomicFile objects with new and never deletes them. _exit skips
    // destructors and exit handlers, so every temporary file stays on disk as it would after a
    // crash. A failed write exits with 1, which makes the parent's status check fail.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (const auto& target : targets) {
            auto* file = new AtomicFile(target.string());
            if (!file->write("partial", 7)) ::_exit(1);
        }
        ::_exit(0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Both trees are sorted, so set_difference yields exactly the paths the clean-up removed: one
    // per target, each with a temporary name.
    const auto before = tree(sandbox.home());
    EXPECT_EQ(foundation::files::removeStrayTemporaryFilesFromDataFolders(),
              static_cast<int>(targets.size()));
    std::vector<std::string> removed;
    const auto after = tree(sandbox.home());
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(removed));
    ASSERT_EQ(removed.size(), targets.size());
    for (const auto& name : removed) {
        EXPECT_TRUE(AtomicFile::isTemporaryName(fs::path(name).filename().string())) << name;
    }
    // None of the targets existed before and nothing was committed, so none exists now.
    for (const auto& target : targets) EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(testsupport::readFile(documents / "account.plist"), "kept");
    EXPECT_TRUE(fs::exists(documents / ".hidden-note"));
    EXPECT_TRUE(fs::exists(outside.path() / ".keep.plist.tmp-AAAAAA"));
    EXPECT_TRUE(fs::exists(preferences / ".prefs.plist.tmp-CCCCCC"));
    // A second run finds nothing left to remove.
    EXPECT_EQ(foundation::files::removeStrayTemporaryFilesFromDataFolders(), 0);
}

}  // namespace
