// The shelf list: its file, what survives a round trip, and the list operations.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/Books/ZTBookshelfManager.h"
#include "platform/foundation/KeyedArchive.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Every test book is marked real. bookId stays nullopt when none is given, and the round trip must
// keep it that way rather than turn it into an empty string.
std::shared_ptr<ZTBook> makeBook(const std::string& name, std::optional<std::string> bookId = {}) {
    auto book = std::make_shared<ZTBook>();
    book->setName(name);
    book->setBookId(std::move(bookId));
    book->setIsRealBook(true);
    return book;
}

// A full book, with everything the shelf stores and some things it does not.
std::shared_ptr<ZTBook> richBook() {
    // Mixes fields the shelf stores, which expectStoredFieldsEqual compares, with summary, press,
    // orientation, the exited flag and per-chapter page counts, which ABookSurvivesTheFile expects
    // to come back empty.
    auto book = makeBook("诗选", "store-42");
    book->setUuid("0123456789abcdef0123456789abcdef");
    book->setEpubPath("/books/a.epub");
    book->setBookRootPath("/docs/uuid");
    book->setBookFolderPath("/docs/uuid/OEBPS");
    book->setCssPath("style.css");
    book->setCoverPath("/docs/uuid/OEBPS/cover.jpg");
    book->setISBN("978-7");
    book->setCategory("诗");
    book->setAuthor("李白");
    // The second chapter has no title, so the file must keep an absent title absent.
    book->setChapters({std::make_shared<ZTChapter>("ch1.html", "一", 0),
                       std::make_shared<ZTChapter>("ch2.html", std::nullopt, 1)});
    book->chapters()[0]->setPageCount(9);
    book->chapters()[0]->setPageCountLandscape(5);
    book->setNumberOfChapters(2);
    // The two show lists are parallel: title i goes with value i, so "一.1" pairs with the anchor
    // "ch1.html#s1".
    book->setShowChaptersTitle({"一", "一.1"});
    book->setShowChaptersValue({"ch1.html", "ch1.html#s1"});
    // Point fields are chapter, page, location, length (see the bookmark comparison), so this is
    // chapter 1, page 3, location 1200, length 480.
    book->setLastTimePoint({1, 3, 1200, 480});
    book->bookMarks().push_back(
        std::make_shared<ZTBookMark>("床前明月光", ZTBookPoint{0, 2, 100, 50}));
    book->bookMarks().push_back(
        std::make_shared<ZTBookMark>("疑是地上霜", ZTBookPoint{1, 0, 0, 70}));
    book->setCountOfPages(120);
    book->setCountOfPagesLandscape(64);
    book->setSummary("not stored");
    book->setPress("not stored");
    book->setCurOritation(3);
    book->setIsBookExited(true);
    return book;
}

// Compares only what the shelf file keeps. Chapters are compared by spine path, title and index,
// and not by page counts. Bookmarks are rebuilt into ZTBookPoint so that its equality checks all
// four fields at once.
void expectStoredFieldsEqual(const ZTBook& a, const ZTBook& b) {
    EXPECT_EQ(a.bookId(), b.bookId());
    EXPECT_EQ(a.uuid(), b.uuid());
    EXPECT_EQ(a.epubPath(), b.epubPath());
    EXPECT_EQ(a.bookRootPath(), b.bookRootPath());
    EXPECT_EQ(a.bookFolderPath(), b.bookFolderPath());
    EXPECT_EQ(a.cssPath(), b.cssPath());
    EXPECT_EQ(a.coverPath(), b.coverPath());
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.ISBN(), b.ISBN());
    EXPECT_EQ(a.category(), b.category());
    EXPECT_EQ(a.author(), b.author());
    EXPECT_EQ(a.numberOfChapters(), b.numberOfChapters());
    ASSERT_EQ(a.chapters().size(), b.chapters().size());
    for (std::size_t i = 0; i < a.chapters().size(); ++i) {
        EXPECT_EQ(a.chapters()[i]->spinePath(), b.chapters()[i]->spinePath());
        EXPECT_EQ(a.chapters()[i]->title(), b.chapters()[i]->title());
        EXPECT_EQ(a.chapters()[i]->chapterIndex(), b.chapters()[i]->chapterIndex());
    }
    EXPECT_EQ(a.showChaptersTitle(), b.showChaptersTitle());
    EXPECT_EQ(a.showChaptersValue(), b.showChaptersValue());
    EXPECT_EQ(a.isRealBook(), b.isRealBook());
    EXPECT_EQ(a.lastTimePoint(), b.lastTimePoint());
    ASSERT_EQ(a.bookMarks().size(), b.bookMarks().size());
    for (std::size_t i = 0; i < a.bookMarks().size(); ++i) {
        const auto& x = *a.bookMarks()[i];
        const auto& y = *b.bookMarks()[i];
        EXPECT_EQ(x.content(), y.content());
        EXPECT_EQ(ZTBookPoint({x.chapter(), x.page(), x.location(), x.length()}),
                  ZTBookPoint({y.chapter(), y.page(), y.location(), y.length()}));
    }
    EXPECT_EQ(a.countOfPages(), b.countOfPages());
    EXPECT_EQ(a.countOfPagesLandscape(), b.countOfPagesLandscape());
    EXPECT_EQ(a.pageNumber(), b.pageNumber());
}

// listFile asks the manager for its path, so the tests always read and write the same file the
// manager uses inside the sandbox.
class ShelfTest : public ::testing::Test {
  protected:
    fs::path listFile() const { return ZTBookshelfManager::localBookListFilePath(); }
    testsupport::SandboxScope sandbox_;
};

TEST_F(ShelfTest, ABookSurvivesTheFile) {
    auto stored = richBook();
    {
        // The manager lives only in this block, so the reload below reads what the file holds, not
        // this instance's memory.
        ZTBookshelfManager shelf;
        EXPECT_TRUE(shelf.localBookList().empty());
        // Constructing a manager when no list file exists does not create one.
        EXPECT_FALSE(fs::exists(listFile()));  // nothing written until something changes
        shelf.addNewBook(stored);
        shelf.addNewBook(makeBook("second"));
    }
    EXPECT_EQ(listFile(), fs::path(sandbox_.home()) / "Documents" / "localbooklist.plist");

    ZTBookshelfManager reloaded;
    ASSERT_EQ(reloaded.localBookList().size(), 2u);
    // Order is kept: the first book added comes back first.
    const auto& back = *reloaded.localBookList()[0];
    expectStoredFieldsEqual(*stored, back);
    EXPECT_EQ(reloaded.localBookList()[1]->name(), "second");
    EXPECT_EQ(reloaded.localBookList()[1]->bookId(), std::nullopt);

    // What the shelf does not store starts empty.
    EXPECT_EQ(back.summary(), "");
    EXPECT_EQ(back.press(), "");
    EXPECT_EQ(back.curOritation(), 0);
    EXPECT_FALSE(back.isBookExited());
    EXPECT_FALSE(back.isBookOpen());
    EXPECT_TRUE(back.theme().empty());
    // Per-chapter page counts are not stored, so the 9 and 5 set in richBook come back as 0.
    EXPECT_EQ(back.chapters()[0]->pageCount(), 0);
    EXPECT_EQ(back.chapters()[0]->pageCountLandscape(), 0);
}

TEST_F(ShelfTest, EveryChangeReachesTheFile) {
    // One change applied to a fresh manager, the step's name for the trace, and the names a second
    // manager must load afterwards.
    struct Step {
        const char* name;
        std::function<void(ZTBookshelfManager&)> change;
        std::vector<std::string> names;
    };
    // All steps share one file and run in order, each starting from the last step's result. For
    // example, "insert at the front" starts from a, b, c and must leave d, a, b, c.
    const std::vector<Step> steps = {
        {"add", [](auto& s) { s.addNewBook(makeBook("a")); }, {"a"}},
        {"add from array",
         [](auto& s) {
             s.addNewBookFromArray({makeBook("b"), makeBook("c")});
         },
         {"a", "b", "c"}},
        {"insert at the front",
         [](auto& s) { s.insertNewBook(makeBook("d")); },
         {"d", "a", "b", "c"}},
        {"reorder",
         [](auto& s) {
             auto list = s.localBookList();
             // Swapping the ends of d, a, b, c gives c, a, b, d. The list is a copy, so the change
             // reaches the file only through setBookList.
             std::swap(list[0], list[3]);
             s.setBookList(list);
         },
         {"c", "a", "b", "d"}},
        {"remove at index", [](auto& s) { s.removeBookAtIndex(1); }, {"c", "b", "d"}},
        {"remove a book", [](auto& s) { s.removeBook(s.localBookList()[0]); }, {"b", "d"}},
        {"change a book, then save",
         [](auto& s) {
             // The point is changed on the shared book object and saveBookToDisk writes it. Names
             // stay b, d, and the loop checks the point separately.
             s.localBookList()[0]->setLastTimePoint({2, 1, 10, 20});
             s.saveBookToDisk();
         },
         {"b", "d"}},
        {"set no list", [](auto& s) { s.setBookList(std::nullopt); }, {}},
        {"set a list holding a null",
         [](auto& s) {
             // The null entry does not reach the reloaded list; only f comes back.
             s.setBookList(ZTBookshelfManager::BookList{makeBook("f"), nullptr});
         },
         {"f"}},
        {"add an array holding a null",
         [](auto& s) {
             // Nulls in an appended array are dropped too, so g lands right after f.
             s.addNewBookFromArray({nullptr, makeBook("g")});
         },
         {"f", "g"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        {
            // The block ends the writing manager's life before the reload.
            ZTBookshelfManager shelf;
            step.change(shelf);
        }
        ZTBookshelfManager reloaded;
        std::vector<std::string> names;
        for (const auto& book : reloaded.localBookList()) names.push_back(book->name());
        EXPECT_EQ(names, step.names);
        if (std::string(step.name) == "change a book, then save") {
            EXPECT_EQ(reloaded.localBookList()[0]->lastTimePoint(), ZTBookPoint({2, 1, 10, 20}));
        }
    }
}

TEST_F(ShelfTest, LookupsById) {
    ZTBookshelfManager shelf;
    // A local type with nothing but bookId(). The membership checks accept it, so they need
    // nothing more from a store book.
    struct StoreBook {
        std::string id;
        const std::string& bookId() const { return id; }
    };
    EXPECT_EQ(shelf.getBookIndexById("1"), -1);
    EXPECT_FALSE(shelf.isAPIBookInLocalBookList(StoreBook{"1"}));
    // The first book has no id, and two books share "1". The lookup answers 1, the index of the
    // first match.
    shelf.addNewBookFromArray({makeBook("imported"), makeBook("x", "1"), makeBook("y", "1")});
    EXPECT_EQ(shelf.getBookIndexById("1"), 1);
    EXPECT_EQ(shelf.getBookIndexById("2"), -1);
    EXPECT_EQ(shelf.getBookIndexById(""), -1);  // books without an id never match
    EXPECT_TRUE(shelf.isBookInLocalBookList(StoreBook{"1"}));
    // An empty id is never in the list, even though the first book has no id.
    EXPECT_FALSE(shelf.isAPIBookInLocalBookList(StoreBook{""}));
    EXPECT_EQ(shelf.getBookCount(), 3);
    // Indexes outside 0 … count-1, here -1 and 3 with three books, change nothing.
    shelf.removeBookAtIndex(-1);
    shelf.removeBookAtIndex(3);
    EXPECT_EQ(shelf.getBookCount(), 3);
    // Null books are ignored by both adding and inserting.
    shelf.addNewBook(nullptr);
    shelf.insertNewBook(nullptr);
    EXPECT_EQ(shelf.getBookCount(), 3);
}

// A stand-in that writes itself under the book's class name with only some keys.
class PartialBook : public foundation::Coding {
  public:
    explicit PartialBook(foundation::ArchiveObject marks) : marks_(std::move(marks)) {}
    // Archiving under the class name "ZTBook" makes the shelf decode this object as a book.
    std::string className() const override { return "ZTBook"; }
    // Writes only the name and, when present, the bookmarks. Every other key is missing, so
    // loading must fall back to defaults such as zero chapters.
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override {
        coder.encodeObject("name", std::string("partial"));
        if (!marks_.isNone()) coder.encodeObject("bookmarks", marks_);
    }

  private:
    foundation::ArchiveObject marks_;
};

TEST_F(ShelfTest, BookmarksMustBeAMutableList) {
    using foundation::ArchiveObject;
    auto mark = std::make_shared<ZTBookMark>("m", ZTBookPoint{});
    // Three bad values for the bookmarks key: absent, an immutable array holding a real mark, and
    // a string. In every case the book must still load with no bookmarks.
    const std::vector<std::pair<const char*, ArchiveObject>> cases = {
        {"missing", ArchiveObject()},
        {"immutable", ArchiveObject::array(std::vector{mark}, /*isMutable=*/false)},
        {"not a list", ArchiveObject(std::string("marks"))},
    };
    for (const auto& [name, marks] : cases) {
        SCOPED_TRACE(name);
        // The parent Documents folder may not exist yet in a fresh sandbox.
        fs::create_directories(listFile().parent_path());
        auto root =
            ArchiveObject::array({ArchiveObject(std::make_shared<PartialBook>(marks))}, true);
        ASSERT_TRUE(foundation::KeyedArchiver::archiveRootObject(root, listFile()));
        ZTBookshelfManager shelf;
        ASSERT_EQ(shelf.getBookCount(), 1);
        EXPECT_EQ(shelf.localBookList()[0]->name(), "partial");
        // This holds even for the immutable array holding a valid mark, so mutability alone
        // decides whether the marks are kept.
        EXPECT_TRUE(shelf.localBookList()[0]->bookMarks().empty());
        EXPECT_EQ(shelf.localBookList()[0]->numberOfChapters(), 0);
    }
}

TEST_F(ShelfTest, AnEmptyListLoadsEmpty) {
    // A valid, empty, mutable root array.
    fs::create_directories(listFile().parent_path());
    ASSERT_TRUE(foundation::KeyedArchiver::archiveRootObject(
        foundation::ArchiveObject::array(foundation::ArchiveObject::List{}, true), listFile()));
    ZTBookshelfManager shelf;
    EXPECT_TRUE(shelf.localBookList().empty());
    EXPECT_TRUE(fs::exists(listFile()));
    // A valid empty list is not mistaken for an unreadable file and stays where it is.
    EXPECT_FALSE(fs::exists(listFile().string() + ".unreadable"));
}

TEST_F(ShelfTest, AnUnreadableFileIsKeptAside) {
    // A file that is not a property list, a property list that is not a keyed archive, and a valid
    // archive cut short.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", "not a property list at all"},
        {"plain property list",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>"},
        {"truncated archive", ""},  // filled below
    };
    {
        ZTBookshelfManager shelf;
        // Writes a real archive so the truncated case has something to cut.
        shelf.addNewBook(richBook());
    }
    std::string archive = testsupport::readFile(listFile());
    // Each case starts with no list file.
    fs::remove(listFile());
    std::vector<std::string> aside;
    // Taken by value so the truncated case can fill in its own copy.
    for (auto [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Keeps the first half of the archive, so a 1000-byte file becomes its first 500 bytes.
        if (bytes.empty()) bytes = archive.substr(0, archive.size() / 2);
        testsupport::writeFile(listFile(), bytes);
        ZTBookshelfManager shelf;
        // An unreadable file loads as an empty shelf.
        EXPECT_TRUE(shelf.localBookList().empty());
        // Adding writes a fresh list. The reload then finds exactly one book, so the unreadable
        // bytes are no longer in the list file.
        shelf.addNewBook(makeBook("new"));
        aside.push_back(bytes);
        ZTBookshelfManager reloaded;
        ASSERT_EQ(reloaded.getBookCount(), 1);
        // Clears the fresh list so the next case writes its bad bytes to the same path, while
        // earlier aside files remain.
        fs::remove(listFile());
    }
    // Each unreadable file is still there, under a name of its own.
    const std::string base = listFile().string() + ".unreadable";
    // The first aside file takes the ".unreadable" suffix; each later one, finding that name
    // taken, gets "-2", then "-3".
    EXPECT_EQ(testsupport::readFile(base), aside[0]);
    EXPECT_EQ(testsupport::readFile(base + "-2"), aside[1]);
    EXPECT_EQ(testsupport::readFile(base + "-3"), aside[2]);
}

}  // namespace
