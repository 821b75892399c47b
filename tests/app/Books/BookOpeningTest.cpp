// Opening EPUB files into books: crafted archives for each rule and failure,
// then the shared corpus.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "app/Books/ZTBook.h"
#include "app/Books/ZTEPub.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/RunLoop.h"
#include "tests/app/Books/EpubFixture.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using epubfixture::Book;

namespace {

// Each test gets a sandboxed home, whose Documents folder is where books unpack, and a separate
// temp folder for input archives, so anything found in Documents was left there by opening.
class BookOpeningTest : public ::testing::Test {
  protected:
    fs::path documents() const { return fs::path(sandbox_.home()) / "Documents"; }

    // Lists the names directly under Documents and gives an empty set if the folder was never
    // made; failing openings must leave exactly that empty set.
    std::set<std::string> documentsEntries() const {
        std::set<std::string> names;
        if (!fs::exists(documents())) return names;
        for (const auto& entry : fs::directory_iterator(documents())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // The default name "book.epub" matters, because the file name is part of the hash that makes a
    // book's uuid.
    fs::path write(const Book& book, const std::string& name = "book.epub") {
        fs::path path = fs::path(inputs_.str()) / name;
        epubfixture::writeEpub(path, book);
        return path;
    }

    foundation::Result<std::shared_ptr<ZTBook>> open(const Book& book) {
        return ZTBook::initWithBookPath(write(book).string());
    }

    // On failure it records the error text as a non-fatal failure and returns null, so callers
    // still assert on the pointer before using it.
    std::shared_ptr<ZTBook> openOrFail(const Book& book) {
        auto result = open(book);
        EXPECT_TRUE(result) << result.error();
        return result ? result.value() : nullptr;
    }

    testsupport::SandboxScope sandbox_;
    testsupport::TempDir inputs_;
};

std::vector<std::string> spinePaths(const ZTBook& book) {
    std::vector<std::string> paths;
    for (const auto& chapter : book.chapters()) paths.push_back(chapter->spinePath());
    return paths;
}

// The uuid is the MD5 of name, author, category and file name run together with no separators
// ("Book", "Author", "Novel", "book.epub"); the book unpacks into Documents/<uuid>, with the
// package folder OEBPS beneath it.
TEST_F(BookOpeningTest, OpensAWellFormedBook) {
    auto book = openOrFail(Book{});
    ASSERT_TRUE(book);
    EXPECT_EQ(book->name(), "Book");
    EXPECT_EQ(book->author(), "Author");
    EXPECT_EQ(book->category(), "Novel");
    EXPECT_TRUE(book->isRealBook());
    EXPECT_EQ(book->uuid(), foundation::md5Hex("BookAuthorNovelbook.epub"));
    EXPECT_EQ(book->bookRootPath(), (documents() / book->uuid()).string());
    EXPECT_EQ(book->bookFolderPath(), book->bookRootPath() + "/OEBPS");
    EXPECT_EQ(book->cssPath(), "style.css");
    EXPECT_EQ(spinePaths(*book), (std::vector<std::string>{"ch1.html", "ch2.html"}));
    EXPECT_EQ(book->numberOfChapters(), 2);
    EXPECT_EQ(book->chapters()[1]->chapterIndex(), 1);
    EXPECT_EQ(book->chapters()[0]->title(), "One");
    // Chapter two's title comes from the contents entry "ch2.html#start": the fragment is ignored
    // when it is matched against the spine path, but it is kept in showChaptersValue.
    EXPECT_EQ(book->chapters()[1]->title(), "Two");  // matched through "ch2.html#start"
    EXPECT_EQ(book->showChaptersTitle(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(book->showChaptersValue(), (std::vector<std::string>{"ch1.html", "ch2.html#start"}));
    // A freshly opened book has the default last point, counts as never read and has no bookmarks.
    EXPECT_EQ(book->lastTimePoint(), ZTBookPoint{});
    EXPECT_TRUE(book->isFirstTimeRead());
    EXPECT_TRUE(book->bookMarks().empty());
    EXPECT_TRUE(fs::is_regular_file(fs::path(book->bookFolderPath()) / "ch1.html"));
    // Only the book's own folder is left in Documents; no unpacking folder stays behind.
    EXPECT_EQ(documentsEntries(), std::set<std::string>{book->uuid()});
}

// Each case changes one thing of a well-formed book.
struct ChapterCase {
    const char* name;
    std::function<void(Book&)> change;
    std::vector<std::string> spine;
    // One expected title per chapter, with nullopt where no contents entry matches the chapter's
    // file.
    std::vector<std::optional<std::string>> titles;
};

TEST_F(BookOpeningTest, ChaptersFollowTheSpineAndTheManifest) {
    // The spine gives chapter order and the manifest turns idrefs into files; unknown ids, repeats
    // and hrefs that resolve outside the book are dropped, while a chapter whose file is missing
    // is still listed.
    const std::vector<ChapterCase> cases = {
        {"spine item missing from the manifest",
         [](Book& b) {
             // The idref "nowhere" has no manifest item and is skipped, so the two chapters that
             // remain are numbered 0 and 1.
             b.spine = {"c1", "nowhere", "c2"};
         },
         {"ch1.html", "ch2.html"},
         {"One", "Two"}},
        {"spine repeating an item",
         [](Book& b) {
             // A repeated idref gives one chapter; the first occurrence keeps its place.
             b.spine = {"c1", "c2", "c1"};
         },
         {"ch1.html", "ch2.html"},
         {"One", "Two"}},
        {"chapter file missing (read later, not at opening)",
         [](Book& b) { b.files.erase(b.files.begin()); },
         {"ch1.html", "ch2.html"},
         {"One", "Two"}},
        {"manifest href leaving the book",
         [](Book& b) { b.items[2].href = "../../outside.html"; },
         {"ch2.html"},
         {"Two"}},
        {"absolute manifest href",
         [](Book& b) { b.items[3].href = "/etc/passwd"; },
         {"ch1.html"},
         {"One"}},
        {"href climbing out of the package folder but staying in the book",
         [](Book& b) {
             // This href climbs out of OEBPS but stays inside the archive, so it is kept with its
             // relative path as the spine path; the contents entry still names ch2.html, so this
             // chapter gets no title.
             b.items[3].href = "../Text/ch2.html";
             b.extraEntries.push_back({"Text/ch2.html", "<html/>"});
         },
         {"ch1.html", "../Text/ch2.html"},
         {"One", std::nullopt}},
        {"contents entry with no matching item",
         [](Book& b) { b.navPoints[1].src = "x.html"; },
         {"ch1.html", "ch2.html"},
         {"One", std::nullopt}},
        {"first matching contents entry wins",
         [](Book& b) {
             // The new first entry also points at ch2.html (with a different fragment), and
             // because matching stops at the first entry found, chapter two is titled "Zero".
             b.navPoints.insert(b.navPoints.begin(), {"Zero", "ch2.html#a"});
         },
         {"ch1.html", "ch2.html"},
         {"One", "Zero"}},
        {"ids and idrefs with white space around them",
         [](Book& b) {
             // White space around ids and idrefs is trimmed before matching, so these ids still
             // pair up with the padded idrefs.
             b.items[2].id = " content_001";
             b.items[3].id = "content_002\t\n";
             b.spine = {"content_001", " content_002 "};
         },
         {"ch1.html", "ch2.html"},
         {"One", "Two"}},
        {"unparseable NCX",
         [](Book& b) {
             // A label that breaks the NCX's XML leaves the chapters coming from the spine with no
             // titles at all; this differs from having no NCX item, which fails the opening.
             b.navPoints = {{"<broken", "ch1.html"}};
         },
         {"ch1.html", "ch2.html"},
         {std::nullopt, std::nullopt}},
    };
    // Each case runs in its own sandbox, so a folder from the previous case can neither force a
    // "-2" suffix nor be seen here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SandboxScope scope;
        Book book;
        c.change(book);
        auto opened = openOrFail(book);
        ASSERT_TRUE(opened);
        EXPECT_EQ(spinePaths(*opened), c.spine);
        ASSERT_EQ(opened->chapters().size(), c.titles.size());
        for (std::size_t i = 0; i < c.titles.size(); ++i) {
            EXPECT_EQ(opened->chapters()[i]->title(), c.titles[i]);
            // Indexes are renumbered from 0 over the chapters that remain, not taken from spine
            // positions.
            EXPECT_EQ(opened->chapters()[i]->chapterIndex(), static_cast<int>(i));
        }
        EXPECT_EQ(opened->numberOfChapters(), static_cast<int>(c.spine.size()));
    }
}

struct OpeningFailure {
    const char* name;
    std::function<void(Book&)> change;
    // The exact error text the failed result must carry.
    std::string error;
};

// Each case must fail with its own error and leave Documents empty, so a failure after unpacking
// has to remove the book's folder.
TEST_F(BookOpeningTest, FailuresGiveNoBookAndLeaveNothingBehind) {
    const std::vector<OpeningFailure> cases = {
        {"no container", [](Book& b) { b.withContainer = false; }, "ERROR: ePub not Valid"},
        {"contents entry without src",
         [](Book& b) {
             // A contents entry with an empty src fails the whole opening; it is not simply
             // skipped.
             b.navPoints.push_back({"Lost", ""});
         },
         "a contents entry has no src"},
        {"matched contents entry without a label",
         [](Book& b) { b.navPoints[1].withLabel = false; }, "a contents entry has no label"},
        {"manifest item without id", [](Book& b) { b.items[2].id = ""; },
         "a manifest item has no id"},
        {"manifest item without href in a book with an NCX",
         [](Book& b) {
             b.items.push_back({"img", "", "image/png"});
         },
         "a manifest item has no href"},
        // Nothing to read: such a book would stand on the shelf and open empty.
        {"no NCX in the manifest", [](Book& b) { b.items.erase(b.items.begin()); },
         "the book has no chapters"},
        {"NCX outside the book", [](Book& b) { b.items[0].href = "../../toc.ncx"; },
         "the book has no chapters"},
        {"empty spine", [](Book& b) { b.spine.clear(); }, "the book has no chapters"},
        {"spine naming no manifest item",
         [](Book& b) {
             // When no idref names a manifest item, the spine yields zero chapters, which fails
             // just like an empty spine.
             b.spine = {"c3", "content"};
         },
         "the book has no chapters"},
        {"missing package document",
         [](Book& b) {
             // withContainer false drops the default container, so the replacement pointing at a
             // package document that is missing (or, below, outside the book) is the only one.
             b.withContainer = false;
             b.extraEntries.push_back(
                 {"META-INF/container.xml", epubfixture::containerXml("OEBPS/missing.opf")});
         },
         "the book has no chapters"},
        {"package document outside the book",
         [](Book& b) {
             b.withContainer = false;
             b.extraEntries.push_back(
                 {"META-INF/container.xml", epubfixture::containerXml("../../elsewhere.opf")});
         },
         "the book has no chapters"},
    };
    // All cases share the fixture's sandbox, so the empty-Documents check also shows that earlier
    // failing cases left nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Book book;
        c.change(book);
        auto result = open(book);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
        EXPECT_EQ(documentsEntries(), std::set<std::string>{});
    }
}

// A stale UnzippedEpub folder holding a container is planted first; the non-zip input must still
// fail with the not-valid error and that folder must be gone afterwards, while a missing input
// file simply fails.
TEST_F(BookOpeningTest, AFileThatIsNoZipFailsAndClearsEarlierLeftovers) {
    // Content left in the unpacking folder must never pass for this book.
    testsupport::writeFile(documents() / "UnzippedEpub/META-INF/container.xml",
                           epubfixture::containerXml("content.opf"));
    const fs::path notZip = fs::path(inputs_.str()) / "plain.epub";
    testsupport::writeFile(notZip, "this is not an archive");
    auto result = ZTBook::initWithBookPath(notZip.string());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "ERROR: ePub not Valid");
    EXPECT_EQ(documentsEntries(), std::set<std::string>{});
    EXPECT_FALSE(ZTBook::initWithBookPath((fs::path(inputs_.str()) / "missing.epub").string()));
}

// The folder of the package document becomes the package folder: "a/b/content.opf" gives root +
// "/a/b", and a top-level "content.opf" gives the root itself.
TEST_F(BookOpeningTest, PackageFolderAndStyleSheet) {
    struct Case {
        std::string opfPath;
        std::string folderSuffix;
    };
    for (const auto& c : std::vector<Case>{
             {"OEBPS/content.opf", "/OEBPS"}, {"content.opf", ""}, {"a/b/content.opf", "/a/b"}}) {
        SCOPED_TRACE(c.opfPath);
        testsupport::SandboxScope scope;
        Book book;
        book.opfPath = c.opfPath;
        auto opened = openOrFail(book);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->bookFolderPath(), opened->bookRootPath() + c.folderSuffix);
        EXPECT_EQ(opened->numberOfChapters(), 2);
    }

    // With two stylesheet items the later one is used; with none the path falls back to
    // "default.css".
    Book twoStyles;
    twoStyles.items.push_back({"css2", "later.css", "text/css"});
    EXPECT_EQ(openOrFail(twoStyles)->cssPath(), "later.css");
    Book noStyle;
    // Item 1 of the default book is its stylesheet, item 0 its NCX and items 2 and 3 its chapters.
    noStyle.items.erase(noStyle.items.begin() + 1);
    EXPECT_EQ(openOrFail(noStyle)->cssPath(), "default.css");
}

// With two creators the last one wins, and a missing category enters the hash as "(null)", so the
// uuid hashes "T", "Last", "(null)" and "book.epub" run together.
TEST_F(BookOpeningTest, MetadataRules) {
    Book book;
    book.metadata =
        "<dc:title>T</dc:title><dc:creator>First</dc:creator><dc:creator>Last</dc:creator>"
        "<dc:description>About</dc:description><dc:publisher>Press</dc:publisher>";
    auto first = openOrFail(book);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->author(), "Last");
    EXPECT_EQ(first->summary(), "About");
    EXPECT_EQ(first->press(), "Press");
    EXPECT_EQ(first->category(), "");
    EXPECT_EQ(first->uuid(), foundation::md5Hex("TLast(null)book.epub"));

    // The same file again: same identity, but a folder of its own, so that
    // neither copy shows the other's content or loses it when one is deleted.
    auto second = openOrFail(book);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->uuid(), first->uuid());
    // The second copy keeps the uuid but unpacks into uuid + "-2", and both folders hold their own
    // ch1.html.
    EXPECT_EQ(second->bookRootPath(), (documents() / (first->uuid() + "-2")).string());
    EXPECT_TRUE(fs::exists(fs::path(first->bookFolderPath()) / "ch1.html"));
    EXPECT_TRUE(fs::exists(fs::path(second->bookFolderPath()) / "ch1.html"));
    EXPECT_FALSE(fs::exists(documents() / "UnzippedEpub"));
}

TEST_F(BookOpeningTest, CoverRules) {
    const std::string defaultCover = sandbox_.bundle() + "/defaultcover.png";
    struct Case {
        const char* name;
        std::vector<epubfixture::Entry> files;  // beside the package document
        std::string coverage;                   // "dc:coverage"
        std::string expected;                   // relative to the package folder, or "default"
    };
    // Fixed candidate names are tried in their own order, not archive order: images/cover.jpg
    // beats cover.png even though cover.png is written first. Candidates come before dc:coverage,
    // and dc:coverage is used only when it names an existing file inside the book; in every other
    // case the bundle's default cover is used.
    const std::vector<Case> cases = {
        {"first candidate wins",
         {{"cover.png", "x"}, {"images/cover.jpg", "x"}},
         "",
         "images/cover.jpg"},
        {"capitalised candidate", {{"Images/Cover.png", "x"}}, "", "Images/Cover.png"},
        {"no candidate, no metadata", {}, "", "default"},
        {"metadata cover inside the book",
         {{"art/front.jpg", "x"}},
         "art/front.jpg",
         "art/front.jpg"},
        {"candidate before metadata cover",
         {{"art/front.jpg", "x"}, {"cover.jpg", "x"}},
         "art/front.jpg",
         "cover.jpg"},
        {"metadata cover missing", {}, "art/none.jpg", "default"},
        {"metadata cover outside the book", {}, "../../../../../../etc/hostname", "default"},
        {"absolute metadata cover", {}, "/etc/hostname", "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SandboxScope scope;
        Book book;
        // Cover files are added beside the package document, that is, under the package folder.
        book.files.insert(book.files.end(), c.files.begin(), c.files.end());
        if (!c.coverage.empty()) book.metadata += "<dc:coverage>" + c.coverage + "</dc:coverage>";
        auto opened = openOrFail(book);
        ASSERT_TRUE(opened);
        // "default" resolves against the bundle of this case's own sandbox scope, not the
        // fixture's.
        const std::string expected = c.expected == "default"
                                         ? scope.bundle() + "/defaultcover.png"
                                         : opened->bookFolderPath() + "/" + c.expected;
        EXPECT_EQ(opened->coverPath(), expected);
    }
}

// Entries whose paths climb above the archive root or are absolute are written nowhere, and
// opening still succeeds; "OEBPS/sub/../kept.txt" resolves to OEBPS/kept.txt and is kept.
TEST_F(BookOpeningTest, ArchiveEntriesNeverLeaveTheBook) {
    Book book;
    book.extraEntries = {{"../escaped.txt", "x"},
                         {"OEBPS/../../escaped2.txt", "x"},
                         {"/tmp/zt-absolute-entry.txt", "x"},
                         {"OEBPS/sub/../kept.txt", "kept"}};
    auto opened = openOrFail(book);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->numberOfChapters(), 2);
    EXPECT_EQ(testsupport::readFile(fs::path(opened->bookFolderPath()) / "kept.txt"), "kept");
    EXPECT_FALSE(fs::exists(documents() / "escaped.txt"));
    EXPECT_FALSE(fs::exists(fs::path(sandbox_.home()) / "escaped2.txt"));
    EXPECT_FALSE(fs::exists("/tmp/zt-absolute-entry.txt"));
    EXPECT_EQ(documentsEntries(), std::set<std::string>{opened->uuid()});
}

// The alert presenter hook records each alert as "title|message|button"; a damaged entry must
// produce exactly one unzip alert and still give a book with both chapters.
TEST_F(BookOpeningTest, ADamagedEntryShowsTheUnzipAlertAndOpeningGoesOn) {
    std::vector<std::string> alerts;
    ZTEPub::setAlertPresenter(
        [&](const std::string& title, const std::string& message, const std::string& button) {
            alerts.push_back(title + "|" + message + "|" + button);
        });
    Book book;
    book.files.push_back({"damaged.txt", "DAMAGED-CONTENT-DAMAGED-CONTENT"});
    const fs::path path = fs::path(inputs_.str()) / "damaged.epub";
    // Stored entries are not compressed, so their bytes sit in the file as written and changing
    // one breaks the CRC while the archive stays readable.
    epubfixture::writeZip(path, book.entries(), /*stored=*/true);
    // Stored entries keep their bytes as they are: change one so its CRC fails.
    std::string bytes = testsupport::readFile(path);
    // The uppercase text appears only in the entry's data and not in its lowercase name, so the
    // first match lies inside the stored bytes.
    bytes[bytes.find("DAMAGED-CONTENT")] = 'X';
    testsupport::writeFile(path, bytes);

    auto result = ZTBook::initWithBookPath(path.string());
    auto& loop = foundation::RunLoop::main();
    // The alert may come through the main run loop, so the loop runs until one is recorded or 5 s
    // pass.
    loop.runUntil([&] { return !alerts.empty(); }, loop.now() + 5);
    // The presenter is cleared before the checks, so the capturing lambda that refers to this
    // test's local vector is not left installed.
    ZTEPub::setAlertPresenter(nullptr);

    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result.value()->numberOfChapters(), 2);
    EXPECT_EQ(alerts, std::vector<std::string>{"Error|Error while unzipping the epub|OK"});
}

// Four books with different titles and first chapters are each opened three times on twelve
// threads at once; every result must carry its own title and text, twelve distinct root folders
// must appear, and no shared unpacking folder may be left.
TEST_F(BookOpeningTest, OpeningsOnSeveralThreadsDoNotMixTheirBooks) {
    std::vector<fs::path> paths;
    for (int i = 0; i < 4; ++i) {
        Book book;
        book.metadata = "<dc:title>Book " + std::to_string(i) + "</dc:title>";
        book.files[0].content = "chapter of book " + std::to_string(i);
        paths.push_back(write(book, "book" + std::to_string(i) + ".epub"));
    }
    // Each thread writes only its own slot, and every thread is joined before any slot is read.
    std::vector<std::shared_ptr<ZTBook>> books(paths.size() * 3);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < books.size(); ++t) {
        threads.emplace_back([&, t] {
            auto result = ZTBook::initWithBookPath(paths[t % paths.size()].string());
            if (result) books[t] = result.value();
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<std::string> folders;
    for (std::size_t t = 0; t < books.size(); ++t) {
        ASSERT_TRUE(books[t]) << t;
        const std::string n = std::to_string(t % paths.size());
        EXPECT_EQ(books[t]->name(), "Book " + n);
        EXPECT_EQ(testsupport::readFile(fs::path(books[t]->bookFolderPath()) / "ch1.html"),
                  "chapter of book " + n);
        folders.insert(books[t]->bookRootPath());
    }
    EXPECT_EQ(folders.size(), books.size());
    EXPECT_FALSE(fs::exists(documents() / "UnzippedEpub"));
}

TEST_F(BookOpeningTest, CorpusBookWithNcxTitles) {
    // ZT_REQUIRE_CORPUS binds path to the named corpus file.
    ZT_REQUIRE_CORPUS(path, "debmake-doc.zh-cn.epub");
    auto result = ZTBook::initWithBookPath(path.string());
    ASSERT_TRUE(result) << result.error();
    const auto& book = *result.value();
    EXPECT_EQ(book.name(), "Debian 维护者指南");
    EXPECT_EQ(book.author(), "Osamu Aoki");
    EXPECT_EQ(book.cssPath(), "debian.css");
    EXPECT_EQ(book.bookFolderPath(), book.bookRootPath() + "/OEBPS");
    // The spine: cover, contents page, index, preface, eight chapters, appendix.
    ASSERT_EQ(book.numberOfChapters(), 13);
    // Spine items that no contents entry names, here the cover and the contents page, get no
    // title.
    const std::vector<std::pair<std::string, std::optional<std::string>>> expected = {
        {"cover.html", std::nullopt},
        {"bk01-toc.html", std::nullopt},
        {"index.html", "Debian 维护者指南"},
        {"pr01.html", "前言"},
        {"ch01.html", "1. 概览"},
        {"ch02.html", "2. 预备知识"},
        {"ch05.html", "5. 基本内容"},
        {"ch08.html", "8. 更多示例"},
        {"apa.html", "A. debmake(1) 手册页"},
    };
    for (const auto& [spinePath, title] : expected) {
        auto found =
            std::find_if(book.chapters().begin(), book.chapters().end(),
                         [&, &path = spinePath](const auto& c) { return c->spinePath() == path; });
        ASSERT_NE(found, book.chapters().end()) << spinePath;
        EXPECT_EQ((*found)->title(), title) << spinePath;
        EXPECT_TRUE(fs::exists(fs::path(book.bookFolderPath()) / spinePath)) << spinePath;
    }
    // The contents list has 160 entries against 13 spine chapters, because its entries may point
    // at fragments inside a chapter, as entry 4 does.
    EXPECT_EQ(book.showChaptersTitle().size(), 160u);
    EXPECT_EQ(book.showChaptersValue().size(), 160u);
    EXPECT_EQ(book.showChaptersValue()[4], "ch02.html#people");
    // This book has no cover candidate and no cover metadata, so the bundle's default cover is
    // used.
    EXPECT_EQ(book.coverPath(), sandbox_.bundle() + "/defaultcover.png");
}

TEST_F(BookOpeningTest, OtherCorpusBooksOpen) {
    for (const char* name : {"project-history.en.epub", "project-history.ja.epub"}) {
        SCOPED_TRACE(name);
        ZT_REQUIRE_CORPUS(path, name);
        auto result = ZTBook::initWithBookPath(path.string());
        ASSERT_TRUE(result) << result.error();
        EXPECT_FALSE(result.value()->name().empty());
        EXPECT_GT(result.value()->numberOfChapters(), 0);
        // Every spine path must exist as a file under the package folder after unpacking.
        for (const auto& chapter : result.value()->chapters()) {
            EXPECT_TRUE(
                fs::exists(fs::path(result.value()->bookFolderPath()) / chapter->spinePath()));
        }
    }
}

// This corpus book fails with the not-valid error and leaves Documents empty.
TEST_F(BookOpeningTest, MalformedCorpusBookFailsLeavingNothing) {
    ZT_REQUIRE_CORPUS(path, "debian-edu-itil-manual.zh-cn.epub");
    auto result = ZTBook::initWithBookPath(path.string());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "ERROR: ePub not Valid");
    EXPECT_EQ(documentsEntries(), std::set<std::string>{});
}

}  // namespace
