// The page-count pool: counts gathered by chapter index whatever order the
// threads finish in, the same counts as chapter by chapter through the real
// engine, stopping, and a chapter that throws.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "app/Reader/ZTPageCountPool.h"
#include "tests/app/Reader/ReaderFixture.h"

namespace readertest {
namespace {

using PageCountPool = ReaderTest;

const graphics::Rect kPortrait(0, 0, 618, 838);
const graphics::Rect kLandscape(0, 0, 450, 600);

int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// Holds chapter 0 back until every other chapter has been converted, so that
// with two threads or more chapter 0 is the last to finish.
class LastFirstChapter {
  public:
    explicit LastFirstChapter(int chapters) : others_(chapters - 1) {}

    ZTChapterTextSource wrap(ZTChapterTextSource inner) {
        return [this, inner](ZTBook& book, std::int32_t index, bool portrait) {
            std::unique_lock lock(mutex_);
            if (index == 0) {
                cv_.wait(lock, [&] { return others_ == 0; });
                lock.unlock();
                return inner(book, index, portrait);
            }
            lock.unlock();
            auto text = inner(book, index, portrait);
            lock.lock();
            --others_;
            cv_.notify_all();
            return text;
        };
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int others_;
};

TEST_F(PageCountPool, CountsLandByChapterWhateverOrderTheyFinishIn) {
    const std::vector<int> lines = {37, 0, 5, 64, 1, 22, 9, 48, 3, 0, 17, 30, 2};
    auto book = makeBook(lines);
    for (int width : {1, 2, 3, 8}) {
        SCOPED_TRACE("width " + std::to_string(width));
        ZTReaderServices services = fakeServices();
        LastFirstChapter order(static_cast<int>(lines.size()));
        if (width > 1) services.chapterText = order.wrap(services.chapterText);
        ZTPageCountPool::Counts counts;
        ASSERT_TRUE(
            ZTPageCountPool(width).count(*book, {kPortrait, kLandscape}, services, {}, counts));
        ASSERT_EQ(counts.size(), 2u);
        std::vector<std::int32_t> portrait, landscape;
        for (int l : lines) {
            portrait.push_back(ceilDiv(l, kPortraitLines));
            landscape.push_back(ceilDiv(l, kLandscapeLines));
        }
        EXPECT_EQ(counts[0], portrait);
        EXPECT_EQ(counts[1], landscape);
    }
}

TEST_F(PageCountPool, AStopStartsNoFurtherChapter) {
    auto book = makeBook({4, 4, 4, 4, 4, 4});
    ZTReaderServices services = fakeServices();
    std::atomic<int> converted{0};
    services.chapterText = [&, inner = services.chapterText](ZTBook& b, std::int32_t i, bool p) {
        ++converted;
        return inner(b, i, p);
    };
    ZTPageCountPool::Counts counts;
    EXPECT_FALSE(ZTPageCountPool(4).count(
        *book, {kPortrait}, services, [] { return true; }, counts));
    EXPECT_EQ(converted.load(), 0);

    // Stopping once every chapter has been taken leaves the count complete.
    std::atomic<int> asked{0};
    EXPECT_TRUE(ZTPageCountPool(1).count(
        *book, {kPortrait}, services, [&] { return ++asked > 6; }, counts));
    EXPECT_EQ(counts[0], std::vector<std::int32_t>(6, 1));
}

// The longest chapter bounds how soon a pooled count can end, so it is
// begun first; a chapter whose file is missing comes last.
TEST_F(PageCountPool, ChaptersAreTakenLargestFirst) {
    auto book = makeBook({3, 40, 0, 12, 25, 7});
    std::filesystem::remove(std::filesystem::path(book->bookFolderPath()) / "ch5.html");
    ZTReaderServices services = fakeServices();
    std::vector<std::int32_t> taken;
    services.chapterText = [&, inner = services.chapterText](ZTBook& b, std::int32_t i, bool p) {
        taken.push_back(i);
        return inner(b, i, p);
    };
    ZTPageCountPool::Counts counts;
    ASSERT_TRUE(ZTPageCountPool(1).count(*book, {kPortrait}, services, {}, counts));
    EXPECT_EQ(taken, (std::vector<std::int32_t>{1, 4, 3, 0, 2, 5}));
}

// More threads than the largest chapter goes into the book cannot end the
// count sooner; where no chapter can be measured, the pool's width holds.
TEST_F(PageCountPool, ACountTakesNoMoreThreadsThanTheLargestChapterGoesIntoTheBook) {
    struct Case {
        std::vector<int> lines;
        int width;
        bool measurable;
        int threads;
    } cases[] = {
        {{50, 1, 1}, 8, true, 2},
        {{10, 10, 10, 10, 10, 10}, 8, true, 6},
        {{10, 10, 10, 10, 10, 10}, 4, true, 4},
        {{80}, 8, true, 1},
        {{10, 10, 10}, 8, false, 3},
    };
    for (const Case& c : cases) {
        auto book = makeBook(c.lines);
        if (!c.measurable) std::filesystem::remove_all(book->bookFolderPath());
        EXPECT_EQ(ZTPageCountPool(c.width).threadsFor(*book), c.threads)
            << c.lines.size() << " chapters, width " << c.width;
    }
}

TEST_F(PageCountPool, AChapterThatThrowsStopsTheCountAndIsThrownAgain) {
    auto book = makeBook(std::vector<int>(12, 4));
    ZTReaderServices services = fakeServices();
    services.chapterText = [inner = services.chapterText](ZTBook& b, std::int32_t i, bool p) {
        if (i == 3) throw std::runtime_error("chapter 3");
        return inner(b, i, p);
    };
    for (int width : {1, 4}) {
        ZTPageCountPool::Counts counts;
        EXPECT_THROW(ZTPageCountPool(width).count(*book, {kPortrait}, services, {}, counts),
                     std::runtime_error)
            << width;
    }
}

TEST_F(PageCountPool, WidthIsTheMachinesCoresAtMostEight) {
    EXPECT_GE(ZTPageCountPool::defaultWidth(), 1);
    EXPECT_LE(ZTPageCountPool::defaultWidth(), 8);
    EXPECT_EQ(ZTPageCountPool(0).width(), 1);
    EXPECT_EQ(ZTPageCountPool(64).width(), 8);
}

// The real engine, documented as safe from several threads: eight threads
// count every chapter of a corpus book exactly as one thread does; and a
// count of both page sizes, which shapes each paragraph once for the two,
// counts as a count of each size alone.
TEST_F(PageCountPool, PooledCountsEqualSequentialOnesThroughTheEngine) {
    ZT_REQUIRE_CORPUS(epub, "debmake-doc.zh-cn.epub");
    auto opened = ZTBook::initWithBookPath(epub.string());
    ASSERT_TRUE(opened) << opened.error();
    ZTBook& book = *opened.value();
    ASSERT_GT(book.numberOfChapters(), 8);
    const ZTReaderServices services = ZTReaderServices::standard();
    ZTPageCountPool::Counts sequential, pooled;
    ASSERT_TRUE(ZTPageCountPool(1).count(book, {kPortrait, kLandscape}, services, {}, sequential));
    ASSERT_TRUE(ZTPageCountPool(8).count(book, {kPortrait, kLandscape}, services, {}, pooled));
    EXPECT_EQ(pooled, sequential);
    for (std::int32_t chapter : sequential[0]) EXPECT_GT(chapter, 0);
    ZTPageCountPool::Counts portrait, landscape;
    ASSERT_TRUE(ZTPageCountPool(1).count(book, {kPortrait}, services, {}, portrait));
    ASSERT_TRUE(ZTPageCountPool(1).count(book, {kLandscape}, services, {}, landscape));
    EXPECT_EQ(portrait[0], sequential[0]);
    EXPECT_EQ(landscape[0], sequential[1]);
}

}  // namespace
}  // namespace readertest
