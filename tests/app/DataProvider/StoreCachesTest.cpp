// The list caches: which file each list lives in, which ids name no file,
// and the managers' operations on their caches.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/DataProvider/ZTBookListsManager.h"
#include "app/DataProvider/ZTBooksManager.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/DataProvider/ZTTagManager.h"
#include "tests/app/DataProvider/StoreFixture.h"

namespace {

namespace fs = std::filesystem;
using storefixture::idsOf;
using Text = std::optional<std::string>;

// Builds a bare tag holding only an id and a type. The id stays optional so a test can pass an
// absent id. The type defaults to the category type, so a ranking tag needs the second argument.
std::shared_ptr<ZTTag> tag(Text tagid, std::int32_t type = ZTTag::kCategoryTagType) {
    auto t = std::make_shared<ZTTag>();
    t->setTagid(std::move(tagid));
    t->setTagType(type);
    return t;
}

// Builds a record holding only an id. The cache tests use it both as a book and as a book list,
// since `booksFilePathFromList` and `bookListWithListId` work on `ZTAPIBook` records too.
std::shared_ptr<ZTAPIBook> book(Text bookId) {
    auto b = std::make_shared<ZTAPIBook>();
    b->setBookId(std::move(bookId));
    return b;
}

// Keeps the given order and any repeated ids, since each id becomes its own new record;
// `books({})` is an empty list.
ZTAPIBookList books(std::initializer_list<const char*> ids) {
    ZTAPIBookList list;
    for (const char* id : ids) list.push_back(book(id));
    return list;
}

class StoreCaches : public storefixture::StoreTest {
  protected:
    // Every file under the sandbox's home, relative to it.
    std::vector<std::string> filesInHome() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(sandbox_.home())) {
            if (entry.is_regular_file()) {
                out.push_back(fs::relative(entry.path(), sandbox_.home()).string());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(StoreCaches, EachListHasItsFile) {
    auto& tags = ZTTagManager::sharedManager();
    // The expected names spell out the scheme `tag_<id>_<type>`: id "12" gives type 0 as a
    // category tag and type 3 as a ranking tag. So one id with two types maps to two files. The
    // latest and classic tags come from the tag manager and use the ids "latestTag" and
    // "classicTag".
    const std::pair<std::shared_ptr<ZTTag>, const char*> cases[] = {
        {tag("12"), "tag_12_0.plist"},
        {tag("12", ZTTag::kRankTagType), "tag_12_3.plist"},
        {tags.latestTag(), "tag_latestTag_1.plist"},
        {tags.classicTag(), "tag_classicTag_2.plist"},
    };
    for (const auto& [t, name] : cases) {
        EXPECT_EQ(ZTBooksManager::booksFilePath(*t), documents() + "/" + name);
    }
    EXPECT_EQ(ZTBookListsManager::booksFilePathFromList(*book("7")),
              documents() + "/booklist_7.plist");
    EXPECT_EQ(ZTPersonalShelfManager::personalBookListFilePath(),
              documents() + "/personalbooklist.plist");
}

TEST_F(StoreCaches, IdsThatWouldNameAnotherFileNameNone) {
    // Covers an absent id, parent steps, both kinds of separator and an embedded NUL. The NUL id
    // is built with an explicit length of 3, because a plain literal would stop at the NUL and
    // leave just "a".
    const Text unsafe[] = {std::nullopt,          "../../escape", "a/b",
                           "x/../../account",     "x/../account", "a\\b",
                           std::string("a\0b", 3)};
    auto& manager = ZTBooksManager::sharedManager();
    auto& lists = ZTBookListsManager::sharedManager();
    for (const auto& id : unsafe) {
        // `value_or` labels the absent case "(absent)", so a failure names the id that broke.
        SCOPED_TRACE(id.value_or("(absent)"));
        EXPECT_FALSE(ZTBooksManager::booksFilePath(*tag(id)));
        EXPECT_FALSE(ZTBookListsManager::booksFilePathFromList(*book(id)));
        // The saves must refuse these ids as well, not only the path functions. Any file they
        // wrote would show up in the checks after the loop.
        manager.saveTag(tag(id), books({"1"}));
        lists.saveBookList(book(id), books({"1"}));
        EXPECT_FALSE(manager.getTagBooks(tag(id)));
    }
    // gtest streams the message only when the check fails, so `front()` is only called on a list
    // that is not empty.
    EXPECT_TRUE(filesInHome().empty()) << filesInHome().front();
    // A file written above home would escape `filesInHome`, so the parent directory is checked as
    // well.
    EXPECT_FALSE(fs::exists(fs::path(sandbox_.home()).parent_path() / "escape_0.plist"));
}

TEST_F(StoreCaches, TagCacheReplacesAndReads) {
    auto& manager = ZTBooksManager::sharedManager();
    auto category = tag("5");
    auto ranking = tag("5", ZTTag::kRankTagType);
    // Before any save, a read gives no list and the count is 0, rather than an empty list and 0.
    EXPECT_FALSE(manager.getTagBooks(category));
    EXPECT_FALSE(manager.currentBooksArray());
    EXPECT_EQ(manager.getLocalBooksCountWithTag(category), 0);

    manager.saveTag(category, books({"1", "2"}));
    // Same id as the category tag but a different type, so it goes to its own file,
    // `tag_5_3.plist`.
    manager.saveTag(ranking, books({"9"}));
    // A null tag must be ignored without a crash. The file listing below shows that it wrote
    // nothing.
    manager.saveTag(nullptr, books({"x"}));
    EXPECT_EQ(idsOf(manager.getTagBooks(category).value()), (std::vector<std::string>{"1", "2"}));
    // Holds the category list, although the ranking list was saved after it.
    EXPECT_EQ(idsOf(manager.currentBooksArray().value()), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(idsOf(manager.getTagBooks(ranking).value()), (std::vector<std::string>{"9"}));
    EXPECT_EQ(manager.getLocalBooksCountWithTag(category), 2);

    // Saving an empty list keeps the file and stores an empty list. Reading it back then gives an
    // empty list, which is a different result from no list.
    manager.saveTag(category, {});
    EXPECT_EQ(manager.getTagBooks(category), ZTAPIBookList());
    EXPECT_EQ(filesInHome(),
              (std::vector<std::string>{"Documents/tag_5_0.plist", "Documents/tag_5_3.plist"}));

    // A file that is not a list of books reads as no list.
    testsupport::writeFile(documents() + "/tag_5_0.plist", "not an archive");
    EXPECT_FALSE(manager.getTagBooks(category));
    EXPECT_EQ(manager.getLocalBooksCountWithTag(category), 0);
}

TEST_F(StoreCaches, SelectedTagPageComesFromItsCache) {
    auto& tags = ZTTagManager::sharedManager();
    auto selected = tag("3");
    tags.setCurrentSelectedTag(selected);
    // The selected tag has no cache file yet, so refreshing gives an empty page.
    tags.refreshCurrentBooksArray();
    EXPECT_TRUE(tags.currentTagBooksArray().empty());

    ZTBooksManager::sharedManager().saveTag(selected, books({"a", "b"}));
    tags.refreshCurrentBooksArray();
    EXPECT_EQ(idsOf(tags.currentTagBooksArray()), (std::vector<std::string>{"a", "b"}));

    // Clearing the selection empties the page again, even though `tag_3_0.plist` is still on disk.
    tags.setCurrentSelectedTag(nullptr);
    tags.refreshCurrentBooksArray();
    EXPECT_TRUE(tags.currentTagBooksArray().empty());
}

TEST_F(StoreCaches, BookLists) {
    auto& lists = ZTBookListsManager::sharedManager();
    EXPECT_FALSE(lists.bookListWithListId("7"));
    // "7" appears twice. The lookup must return the first match, index 1. The shared pointers are
    // compared, so this checks it is the same object and not just an equal one.
    lists.setBookListArray(books({"6", "7", "7"}));
    auto found = lists.bookListWithListId("7");
    ASSERT_TRUE(found);
    EXPECT_EQ(found, lists.bookListArray()[1]);

    auto list = book("7");
    lists.setCurrentSelectedBookList(list);
    lists.refreshCurrentBooksArray();
    // A selected list with no file gives an empty list, not an absent one.
    EXPECT_EQ(lists.currentBooksArray(), ZTAPIBookList());

    lists.saveBookList(list, books({"1", "2"}));
    lists.refreshCurrentBooksArray();
    EXPECT_EQ(idsOf(lists.currentBooksArray().value()), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(fs::exists(documents() + "/booklist_7.plist"));
    // List 8 has no file, so the read fails. The next line shows that this failed read also clears
    // `currentBooksArray`, which held list 7's books until then.
    EXPECT_FALSE(lists.getBookListBooks(book("8")));
    EXPECT_FALSE(lists.currentBooksArray());
}

TEST_F(StoreCaches, FocusListStaysTheSameObject) {
    auto& lists = ZTBookListsManager::sharedManager();
    // `setFocusArray` changes the contents of the object already handed out rather than giving a
    // new one. A holder of the earlier pointer therefore sees {"3"}.
    lists.setFocusArray(books({"1", "2"}));
    auto handedOut = lists.focusArray();
    lists.setFocusArray(books({"3"}));
    EXPECT_EQ(lists.focusArray(), handedOut);
    EXPECT_EQ(idsOf(*handedOut), (std::vector<std::string>{"3"}));
}

TEST_F(StoreCaches, PersonalShelf) {
    // A fresh manager rather than the shared one. Each new instance built below reads what this
    // one wrote to disk.
    ZTPersonalShelfManager shelf;
    EXPECT_EQ(shelf.getBookCount(), 0);
    // Out-of-range indexes on an empty shelf are ignored, both below zero and at the size.
    shelf.removeBookAtIndex(-1);
    shelf.removeBookAtIndex(0);
    EXPECT_TRUE(filesInHome().empty());  // nothing to remove writes nothing

    shelf.saveBookList(books({"1", "2"}));
    auto added = book("3");
    shelf.addNewBook(added);
    // A null book is ignored; the count of 3 further down shows nothing was added for it.
    shelf.addNewBook(nullptr);
    EXPECT_TRUE(shelf.isBookInPersonalBookList(*book("2")));
    EXPECT_FALSE(shelf.isBookInPersonalBookList(*book("4")));
    EXPECT_FALSE(shelf.isBookInPersonalBookList(*book(std::nullopt)));
    // A second manager reads back the file. So each add must have been written through at once,
    // with no separate save call.
    EXPECT_EQ(idsOf(ZTPersonalShelfManager().booksArray()),
              (std::vector<std::string>{"1", "2", "3"}));

    // Index 3 is one past the end of the three books, so nothing is removed.
    shelf.removeBookAtIndex(3);
    shelf.removeBook(book("3"));  // an equal record is not this record
    EXPECT_EQ(shelf.getBookCount(), 3);
    shelf.removeBook(added);
    // Removing record "3" by identity and then index 0 (book "1") leaves only "2".
    shelf.removeBookAtIndex(0);
    EXPECT_EQ(idsOf(ZTPersonalShelfManager().booksArray()), (std::vector<std::string>{"2"}));

    // Saving an empty list still writes the file, and a reload reads it as empty.
    shelf.saveBookList({});
    EXPECT_TRUE(fs::exists(ZTPersonalShelfManager::personalBookListFilePath()));
    EXPECT_TRUE(ZTPersonalShelfManager().booksArray().empty());
}

}  // namespace
