/*
 * Tests path building, existence checks and recursive searches inside a sandbox from testsupport,
 * whose SandboxScope supplies a home and a bundle folder for each test. Paths are checked as exact
 * strings. The search tests first create files with testsupport::writeFile and then compare sorted
 * results. The last test links to a folder outside the searched one, showing that a directory link
 * is listed as an item but not entered.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Supports/DocumentsFolder.h"
#include "app/Supports/NSFileManagerUtilities.h"
#include "app/Supports/UVAPaths.h"
#include "tests/support/TestSupport.h"

TEST(UVAPaths, BuildPathsWithoutTouchingTheDisk) {
    testsupport::SandboxScope sandbox;
    const std::string docs = sandbox.home() + "/Documents";
    EXPECT_EQ(documentsFolderPath(), docs);
    // An empty name with a folder gives the folder's path; the name comes first and the folder
    // second.
    EXPECT_EQ(UVAPathInDocuments("", "Logs"), docs + "/Logs");
    EXPECT_EQ(UVAPathInDocuments("account.plist"), docs + "/account.plist");
    EXPECT_EQ(UVAPathInDocuments("a.plist", "books"), docs + "/books/a.plist");
    EXPECT_EQ(UVAPathInDocuments(), docs);
    EXPECT_EQ(UVAPathInCaches("c", "books"), sandbox.home() + "/Library/Caches/books/c");
    EXPECT_EQ(UVAPathInBundle("rankTags.plist"), sandbox.bundle() + "/rankTags.plist");
    // Building the paths creates nothing, so Documents does not exist afterwards.
    EXPECT_FALSE(std::filesystem::exists(docs));
}

TEST(UVAPaths, FileExists) {
    testsupport::SandboxScope sandbox;
    // With no argument or an empty path the answer is false.
    EXPECT_FALSE(UVAFileExists());
    EXPECT_FALSE(UVAFileExists(""));
    EXPECT_TRUE(UVAFileExists(sandbox.home()));
    testsupport::writeFile(UVAPathInDocuments("f"), "1");
    EXPECT_TRUE(UVAFileExists(UVAPathInDocuments("f")));
    EXPECT_FALSE(UVAFileExists(UVAPathInDocuments("g")));
}

TEST(NSFileManagerUtilities, FindsItemsAtAnyDepth) {
    using namespace NSFileManagerUtilities;
    testsupport::SandboxScope sandbox;
    const std::string docs = documentsFolderPath();
    testsupport::writeFile(docs + "/a/deep/book.EPUB", "");
    testsupport::writeFile(docs + "/b/book.epub", "");
    testsupport::writeFile(docs + "/b/notes.txt", "");
    testsupport::writeFile(docs + "/top.epub", "");
    std::filesystem::create_directories(docs + "/empty.epub");  // a folder matches by extension too
    testsupport::writeFile(sandbox.bundle() + "/res/cover.png", "");

    EXPECT_EQ(pathForDocumentNamed("book.epub"), docs + "/b/book.epub");
    // Folders are found by name as well as files.
    EXPECT_EQ(pathForDocumentNamed("deep"), docs + "/a/deep");
    EXPECT_EQ(pathForDocumentNamed("none"), std::nullopt);
    EXPECT_EQ(pathForBundleDocumentNamed("cover.png"), sandbox.bundle() + "/res/cover.png");
    // Lists only files, relative to the folder and sorted; the empty.epub folder and the
    // intermediate folders are left out.
    EXPECT_EQ(filesInFolder(docs), (std::vector<std::string>{"a/deep/book.EPUB", "b/book.epub",
                                                             "b/notes.txt", "top.epub"}));
    // Extension matching ignores case and includes folders, giving absolute paths in sorted order.
    EXPECT_EQ(pathsForDocumentsMatchingExtension("epub"),
              (std::vector<std::string>{docs + "/a/deep/book.EPUB", docs + "/b/book.epub",
                                        docs + "/empty.epub", docs + "/top.epub"}));
    EXPECT_EQ(pathsForBundleDocumentsMatchingExtension("PNG"),
              std::vector<std::string>{sandbox.bundle() + "/res/cover.png"});
    EXPECT_TRUE(filesInFolder(docs + "/missing").empty());
}

TEST(NSFileManagerUtilities, DoesNotFollowLinksOutOfTheFolder) {
    testsupport::TempDir outside;
    testsupport::writeFile(outside.path() / "secret.epub", "");
    testsupport::TempDir folder;
    std::filesystem::create_directory_symlink(outside.path(), folder.path() / "link");
    // The link itself is listed as an item, but nothing behind it is.
    EXPECT_EQ(NSFileManagerUtilities::filesInFolder(folder.str()),
              std::vector<std::string>{"link"});
    EXPECT_EQ(NSFileManagerUtilities::pathForItemNamed("secret.epub", folder.str()), std::nullopt);
}
