// Whole-book page counting: the counts of the fake typesetter, leaving the
// reader mid-count, and, with the real engine on a corpus book, agreement
// between the counts and the pages the window makes.

#include <filesystem>

#include "app/Books/ZTBOOKM.h"
#include "app/Reader/ZTReaderLoadChapterOP.h"
#include "platform/foundation/Sandbox.h"
#include "tests/app/Reader/ReaderFixture.h"

namespace readertest {
namespace {

using PageCount = ReaderTest;

// A chapter of 0 lines counts 0 pages. Other chapters round up: 20 lines make 5 portrait pages at
// 4 a page and 10 landscape pages at 2 a page, and 1 line makes 1 page in each.
TEST_F(PageCount, MissingChaptersCountNothing) {
    struct Case {
        std::vector<int> lines;
        std::vector<int> portrait;
        std::vector<int> landscape;
    };
    for (const Case& c : {Case{{20, 0, 28}, {5, 0, 7}, {10, 0, 14}}, Case{{1}, {1}, {1}}}) {
        // The listener exists before the count starts, so it catches the single finished post.
        auto listener = listenForFinishedCounts();
        open(makeBook(c.lines), ZTReaderOrientation::Portrait);
        countPages();
        EXPECT_EQ(listener->finished, 1);
        int portrait = 0, landscape = 0;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(book_->chapters()[i]->pageCount(), c.portrait[i]) << i;
            EXPECT_EQ(book_->chapters()[i]->pageCountLandscape(), c.landscape[i]) << i;
            portrait += c.portrait[i];
            landscape += c.landscape[i];
        }
        // The book totals are the sums of the chapters, 12 and 24 for the first case. The reader
        // reports the portrait total because it was opened in portrait.
        EXPECT_EQ(book_->countOfPages(), portrait);
        EXPECT_EQ(book_->countOfPagesLandscape(), landscape);
        EXPECT_EQ(reader_->totalPages(), portrait);
        // Dropping the reader and settling leaves no pending work to leak into the next case.
        reader_.reset();
        settle();
    }
}

TEST_F(PageCount, LeavingTheReaderStopsTheRunningCount) {
    auto book = makeBook({8, 8, 8});
    // The seeded total of 77 shows whether the count ever stored a new total.
    book->setCountOfPages(77);
    gate_.hold(2, 0, true);  // only the count converts portrait chapter 2 here
    openWithServices(book, ZTReaderOrientation::Portrait, {0, 0, 0, 0}, gatedServices());
    auto listener = listenForFinishedCounts();
    // Appearing starts the whole-book count, which then blocks on the held chapter 2.
    reader_->viewDidAppear(false);
    ASSERT_TRUE(runUntil([&] { return gate_.waiting() == 1; }));
    reader_->onBack();
    EXPECT_EQ(delegate_->backs, 1);
    EXPECT_TRUE(book->isBookExited());
    // The held conversion is let through so the count can reach its next chapter and notice that
    // the reader has gone.
    settleWithGateOpen();
    // Leaving also cancels the count: it stops at the next chapter, stores no
    // partial totals and posts nothing.
    EXPECT_EQ(listener->finished, 0);
    EXPECT_EQ(book->countOfPages(), 77);
}

TEST_F(PageCount, AnExitedBookEndsAQueuedCountThatStillAnnouncesItsEnd) {
    auto book = makeBook({8, 8, 8});
    book->setCountOfPages(77);
    open(book, ZTReaderOrientation::Portrait);
    auto listener = listenForFinishedCounts();
    // The book is marked exited before the count begins, so the count stores nothing but still
    // posts its end once.
    book->setIsBookExited(true);
    reader_->viewDidAppear(false);
    settle();
    EXPECT_EQ(listener->finished, 1);
    EXPECT_EQ(book->countOfPages(), 77);
}

// The corpus books through the real engine at every font level: the
// window's pages, chapter by chapter, add up to the whole-book counts in both
// orientations.
TEST_F(PageCount, CountsEqualTheWindowsPagesOnCorpusBooksAtEveryLevel) {
    for (const char* name : {"debmake-doc.zh-cn.epub", "project-history.ja.epub"}) {
        ZT_REQUIRE_CORPUS(epub, name);
        for (std::int32_t level = 0; level < 5; ++level) {
            SCOPED_TRACE(std::string(name) + " at level " + std::to_string(level));
            // The font level is set on the shared manager before opening, so both the window and
            // the counts use that level.
            ZTBOOKM::shared().setFontSize(level);
            auto opened = ZTBook::initWithBookPath(epub.string());
            ASSERT_TRUE(opened) << opened.error();
            std::shared_ptr<ZTBook> book = opened.value();
            // Each opening must report exactly one successful load.
            delegate_->loaded.clear();
            openWithServices(book, ZTReaderOrientation::Portrait, {}, ZTReaderServices::standard());
            ASSERT_EQ(delegate_->loaded, std::vector<bool>{true});
            countPages();
            const std::int32_t chapters = book->numberOfChapters();
            ASSERT_GT(chapters, 2);

            std::int32_t portrait = 0, landscape = 0;
            // The window holds a pair, the portrait current and next chapters plus the landscape
            // pair, so chapters are checked two at a time.
            for (std::int32_t c = 0; c < chapters; c += 2) {
                SCOPED_TRACE("pair " + std::to_string(c));
                // Pair 0 was loaded by the opening itself.
                if (c > 0) {
                    reader_->loadChapterWithIndex(c);
                    settle();
                }
                const ZTChapterWindow& w = reader_->window();
                ASSERT_EQ(w.portraitChapter(), c);
                const std::int32_t first = pageCountOf(w.PortraitChapterPages);
                EXPECT_EQ(first, book->chapters()[c]->pageCount());
                portrait += first;
                if (c + 1 < chapters) {
                    const std::int32_t second = pageCountOf(w.nextPortraitChapterPages);
                    EXPECT_EQ(second, book->chapters()[c + 1]->pageCount());
                    portrait += second;
                }
                // The pair's landscape pages minus its first chapter's pages are the second
                // chapter's pages, or 0 when an odd chapter count leaves a last pair with one
                // chapter.
                EXPECT_EQ(w.iCurHalfCPageCount, book->chapters()[c]->pageCountLandscape());
                const std::int32_t pair = pageCountOf(w.LandscapeChapterPages);
                EXPECT_EQ(pair - w.iCurHalfCPageCount,
                          c + 1 < chapters ? book->chapters()[c + 1]->pageCountLandscape() : 0);
                landscape += pair;
            }
            EXPECT_EQ(portrait, book->countOfPages());
            EXPECT_EQ(landscape, book->countOfPagesLandscape());
            // A count above the number of chapters shows that some chapter spans more than one
            // page.
            EXPECT_GT(book->countOfPages(), chapters);
            reader_.reset();
            settle();
        }
    }
    // The shared font level goes back to 0 so later tests start at the default.
    ZTBOOKM::shared().setFontSize(0);
}

}  // namespace
}  // namespace readertest
