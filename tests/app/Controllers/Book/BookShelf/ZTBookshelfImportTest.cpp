// The first-run import of the bundle's "books" folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "app/Books/ZTBOOKM.h"
#include "app/Books/ZTBookshelfManager.h"
#include "app/Supports/DocumentsFolder.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "tests/app/Controllers/Book/BookShelf/ShelfFixture.h"

namespace shelftest {
namespace {

namespace fs = std::filesystem;

int bookFoldersInDocuments() {
    int folders = 0;
    for (const auto& entry : fs::directory_iterator(documentsFolderPath()))
        if (entry.is_directory()) ++folders;
    return folders;
}

TEST_F(ShelfTest, FirstRunImportsTheSampleBooksOnce) {
    addBundleBook("a-lunyu.epub", sampleEpub("论语"));
    addBundleBook("b-broken.epub", "not a zip archive");
    addBundleBook("c-tangshi.epub", sampleEpub("唐诗", 3, false));
    addBundleBook("d-upper.EPUB", sampleEpub("大写"));
    addBundleBook("e-empty.epub", sampleEpub("空书", 0));
    addBundleBook("notes.txt", "not a book");
    // The import runs on a thread of its own and says there why it skips a file.
    std::mutex logMutex;
    std::vector<std::string> warnings;
    foundation::setLogSink([&](foundation::LogLevel level, std::string_view message) {
        std::lock_guard lock(logMutex);
        if (level >= foundation::LogLevel::Warning) warnings.emplace_back(message);
    });
    launch();
    foundation::setLogSink(nullptr);
    EXPECT_TRUE(ZTBOOKM::shared().loadDefaultBookFlag());
    // In the folder's order; the broken file, the book with nothing to read
    // and the other extensions are skipped.
    EXPECT_EQ(shelfNames(), (std::vector<std::string>{"论语", "唐诗"}));
    auto warned = [&](const std::string& what) {
        return std::ranges::any_of(warnings, [&](const std::string& line) {
            return line.find(what) != std::string::npos;
        });
    };
    EXPECT_TRUE(warned("e-empty.epub: the book has no chapters"));
    EXPECT_TRUE(warned("b-broken.epub: ERROR: ePub not Valid"));
    EXPECT_EQ(shelf->books().size(), 2u);
    ASSERT_NE(bookView(1), nullptr);
    // The cover of the book itself, the default cover (with the title beside it) otherwise.
    const auto& books = ZTBookshelfManager::sharedManager().localBookList();
    EXPECT_NE(books[0]->coverPath().find("images/cover.png"), std::string::npos);
    EXPECT_EQ(bookView(0)->lblBookName()->alpha(), 0);
    EXPECT_EQ(bookView(1)->lblBookName()->alpha(), 1);
    EXPECT_EQ(bookView(1)->lblBookName()->text(), "唐诗");
    // Written at once.
    ZTBookshelfManager reread;
    EXPECT_EQ(reread.getBookCount(), 2);
    const int folders = bookFoldersInDocuments();

    // A second launch imports nothing.
    launch();
    EXPECT_EQ(shelfNames().size(), 2u);

    // Nor does one that lost the flag: the books are on the shelf already.
    ZTBOOKM::shared().setLoadDefaultBookFlag(false);
    launch();
    EXPECT_EQ(shelfNames(), (std::vector<std::string>{"论语", "唐诗"}));
    EXPECT_EQ(bookFoldersInDocuments(), folders);
    EXPECT_TRUE(ZTBOOKM::shared().loadDefaultBookFlag());
}

// The sample books the build generates all open and stand on the shelf with covers.
TEST_F(ShelfTest, TheGeneratedSampleBooksImport) {
    fs::create_directories(booksFolder());
    for (const auto& entry : fs::directory_iterator(fs::path(ZT_BUNDLE_DIR) / "books"))
        fs::copy_file(entry.path(), booksFolder() / entry.path().filename());
    launch();
    const auto& books = ZTBookshelfManager::sharedManager().localBookList();
    ASSERT_EQ(books.size(), 3u);
    for (const auto& book : books) {
        EXPECT_FALSE(book->name().empty());
        EXPECT_GT(book->numberOfChapters(), 0) << book->name();
        EXPECT_TRUE(fs::exists(book->coverPath())) << book->name();
    }
    screenshot("shelf-samples-portrait");
    launch(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(ZTBookshelfManager::sharedManager().localBookList().size(), 3u);
    screenshot("shelf-samples-landscape");
}

TEST_F(ShelfTest, WithoutABooksFolderTheFlagIsSetAndTheShelfStaysEmpty) {
    launch();
    EXPECT_TRUE(ZTBOOKM::shared().loadDefaultBookFlag());
    EXPECT_TRUE(shelfNames().empty());
    // Empty planks fill the view: ceil(956 / 272) rows.
    EXPECT_EQ(shelf->shelfView()->visibleCells().size(), 4u);
    EXPECT_TRUE(shelf->shelfView()->visibleBookViews().empty());
    addBundleBook("late.epub", sampleEpub("迟到"));
    launch();
    EXPECT_TRUE(shelfNames().empty());
}

}  // namespace
}  // namespace shelftest
