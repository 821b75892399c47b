// The book model apart from opening and the shelf file: opening state and
// theme, notes, the book-file lookup.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Books/ZTBOOKM.h"
#include "app/Books/ZTBook.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh SandboxScope, and every file path below is built from its home(), so
// notes and themes written by one test never reach another.
class ZTBookTest : public ::testing::Test {
  protected:
    testsupport::SandboxScope sandbox_;
};

TEST_F(ZTBookTest, APlainBookIsEmpty) {
    ZTBook book;
    // A default-constructed ZTBookPoint means there is no reading position, and that is what makes
    // isFirstTimeRead true; any other point, like the one set below, turns it false.
    EXPECT_EQ(book.lastTimePoint(), ZTBookPoint{});
    EXPECT_TRUE(book.isFirstTimeRead());
    EXPECT_TRUE(book.bookMarks().empty());
    EXPECT_FALSE(book.isRealBook());
    EXPECT_EQ(book.numberOfChapters(), 0);
    book.setLastTimePoint({0, 0, 1, 0});
    EXPECT_FALSE(book.isFirstTimeRead());
}

TEST_F(ZTBookTest, OnlyARealBookOpensAndLoadsItsTheme) {
    ZTBook plain;
    // A book not marked real ignores the request to open, so it also never loads a theme.
    plain.setIsBookOpen(true);
    EXPECT_FALSE(plain.isBookOpen());
    EXPECT_TRUE(plain.theme().empty());

    // A theme file beside the EPUB path is preferred to the global theme.
    const fs::path epub = fs::path(sandbox_.home()) / "folder.epub";
    // The EPUB path is a directory here so that theme.plist can sit inside it.
    fs::create_directories(epub);
    ASSERT_TRUE(foundation::propertylist::writeFile(
        (epub / "theme.plist").string(), foundation::Dictionary{{"TextColor", "1,2,3"}}));
    ZTBook book;
    book.setIsRealBook(true);
    book.setEpubPath(epub.string());
    book.setIsBookOpen(true);
    EXPECT_TRUE(book.isBookOpen());
    EXPECT_EQ(book.theme().get("TextColor"), foundation::Value("1,2,3"));

    // Open again: the theme is not reloaded.
    book.setTheme({});
    book.setIsBookOpen(true);
    EXPECT_TRUE(book.theme().empty());
    book.setIsBookOpen(false);
    EXPECT_FALSE(book.isBookOpen());

    ZTBook global;
    global.setIsRealBook(true);
    global.setEpubPath((fs::path(sandbox_.home()) / "book.epub").string());
    // getChapters opens the book as a side effect. No theme.plist lies beside book.epub, so the
    // theme is the global one, or an empty dictionary when there is none.
    global.getChapters();
    EXPECT_TRUE(global.isBookOpen());
    EXPECT_EQ(global.theme(), ZTBOOKM::shared().globalTheme().value_or(foundation::Dictionary()));
}

TEST_F(ZTBookTest, NotesLiveInTheBookFolder) {
    ZTBook book;
    book.setUuid("abc");
    // The note is written under Documents/<uuid>. Its location is the third field of the point, so
    // {1, 2, 3, 4} stores 3, which is checked after reloading.
    book.addBookNote("a note", "n1", {1, 2, 3, 4});
    const fs::path file = fs::path(sandbox_.home()) / "Documents" / "abc" / "booknotes.plist";
    ASSERT_TRUE(fs::exists(file));

    // A second book with the same uuid reads the note back from that file rather than from memory.
    ZTBook again;
    again.setUuid("abc");
    auto note = again.noteWithID("n1");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->get("note"), foundation::Value("a note"));
    EXPECT_EQ(note->get("location").intValue(), 3);
    EXPECT_EQ(again.notes(), std::vector<std::string>{"n1"});
    again.removeNoteWithID("n1");
    EXPECT_FALSE(again.noteWithID("n1"));
    EXPECT_TRUE(fs::exists(file));  // removal is not written
    EXPECT_FALSE(again.bookmarks());
}

TEST_F(ZTBookTest, BookFileLookup) {
    ZTBook book;
    book.setEpubPath("/b/story.epub");
    // The book file is <stem>.dat inside the EPUB path, so "story.epub" gives "story.dat".
    EXPECT_EQ(book.currentBookFile(), "/b/story.epub/story.dat");
    book.setLanguage(2);
    // Language 2 puts "(TC)" before the extension, while language 1 yields the same path as
    // zh_CNBookFile().
    EXPECT_EQ(book.currentBookFile(), "/b/story.epub/story(TC).dat");
    book.setLanguage(1);
    EXPECT_EQ(book.currentBookFile(), book.zh_CNBookFile());
}

}  // namespace
