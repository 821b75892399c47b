// Page turning through a whole book, forward and back, in portrait and in
// landscape, with the end tips and the window moving along.

#include "tests/app/Reader/ReaderFixture.h"

namespace readertest {
namespace {

using Turning = ReaderTest;

struct Step {
    bool forward;
    // Expected after the step; an empty left label means the turn is refused.
    std::string left;
    std::string right;
    int chapter;
    int page;
};

constexpr const char* kLastPageTip = "已翻至最终页！";
constexpr const char* kNoPreviousPageTip = "没有上一页内容！";

std::string L(int chapter, int line) {
    return lineLabel(chapter, line);
}

class TurningScript : public ReaderTest {
  protected:
    void play(const std::vector<Step>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            SCOPED_TRACE("step " + std::to_string(i) + (step.forward ? " forward" : " back"));
            const ZTBookPoint before = position();
            const bool moved = step.forward ? view_->gotoNextPage() : view_->gotoPrePage();
            settle();
            if (step.left.empty()) {
                EXPECT_FALSE(moved);
                EXPECT_EQ(position(), before);
                EXPECT_EQ(view_->tip, step.forward ? kLastPageTip : kNoPreviousPageTip);
                continue;
            }
            ASSERT_TRUE(moved);
            EXPECT_EQ(leftLabel(), step.left);
            EXPECT_EQ(rightLabel(), step.right);
            EXPECT_EQ(position().chapter, step.chapter);
            EXPECT_EQ(position().page, step.page);
        }
    }
};

TEST_F(TurningScript, PortraitThroughTheBookAndBack) {
    // Portrait pages of 4 lines: chapter 0 has 2, chapter 1 has 2, chapter 2 has 1.
    open(makeBook({8, 5, 4}), ZTReaderOrientation::Portrait);
    play({
        {true, L(0, 4), "", 0, 1},
        {true, L(1, 0), "", 1, 0},
        {true, L(1, 4), "", 1, 1},
        {true, L(2, 0), "", 2, 0},
        {true, "", "", 0, 0},
        {false, L(1, 4), "", 1, 1},
        {false, L(1, 0), "", 1, 0},
        {false, L(0, 4), "", 0, 1},
        {false, L(0, 0), "", 0, 0},
        {false, "", "", 0, 0},
    });
}

TEST_F(TurningScript, LandscapeSpreadsKeepLeftPagesOnEvenGlobalNumbers) {
    // Landscape pages of 2 lines: chapters of 3, 4, 2 and 2 pages; the first
    // pair has 7 pages, so the second pair starts on a right page.
    open(makeBook({6, 8, 4, 3}), ZTReaderOrientation::LandscapeLeft);
    countPages();
    EXPECT_EQ(leftLabel(), L(0, 0));
    EXPECT_EQ(rightLabel(), L(0, 2));
    play({
        {true, L(0, 4), L(1, 0), 0, 2},
        {true, L(1, 2), L(1, 4), 1, 1},
        {true, L(1, 6), L(2, 0), 1, 3},
        {true, L(2, 2), L(3, 0), 2, 1},
        {true, L(3, 2), "", 3, 1},
        {true, "", "", 0, 0},
        {false, L(2, 2), L(3, 0), 2, 1},
        {false, L(1, 6), L(2, 0), 1, 3},
        {false, L(1, 2), L(1, 4), 1, 1},
        {false, L(0, 4), L(1, 0), 0, 2},
        {false, L(0, 0), L(0, 2), 0, 0},
        {false, "", "", 0, 0},
    });
}

TEST_F(TurningScript, LandscapeWithoutCountsStartsEveryPairOnTheLeft) {
    open(makeBook({2, 4, 4}), ZTReaderOrientation::LandscapeRight);
    // Pair (0, 1) has 3 pages: the last spread is half empty but for the
    // next pair's first page.
    play({
        {true, L(1, 2), L(2, 0), 1, 1},
        {true, L(2, 0), L(2, 2), 2, 0},
        {true, "", "", 0, 0},
        // Back across a pair the spread at L - 2 shows; at pair index 1 with
        // no pair before, the spread at index 0.
        {false, L(1, 0), L(1, 2), 1, 0},
        {false, L(0, 0), L(1, 0), 0, 0},
        {false, "", "", 0, 0},
    });
}

TEST_F(Turning, TipsHideAfterTheirDelays) {
    open(makeBook({4}), ZTReaderOrientation::Portrait);
    struct Case {
        bool forward;
        const char* tip;
        double hideAfter;
    };
    for (Case c : {Case{true, kLastPageTip, 3.0}, {false, kNoPreviousPageTip, 1.5}}) {
        EXPECT_FALSE(c.forward ? reader_->hasNextPageText() : reader_->hasPrePageText());
        EXPECT_EQ(view_->tip, c.tip);
        runUntil([] { return false; }, c.hideAfter - 0.01);
        EXPECT_EQ(view_->tip, c.tip);
        runUntil([] { return false; }, 0.02);
        EXPECT_EQ(view_->tip, std::nullopt);
    }
    // A refused backward slide hides its tip after one second.
    reader_->setTXViewPreCurPage(*view_->hidden);
    EXPECT_EQ(view_->tip, kNoPreviousPageTip);
    runUntil([] { return false; }, 1.01);
    EXPECT_EQ(view_->tip, std::nullopt);
}

TEST_F(Turning, CrossingIntoANewPairMovesTheWholeWindowAndLoadsItsFarSide) {
    // Portrait, last page of chapter 3 into chapter 4 and back.
    open(makeBook({4, 4, 4, 8, 4, 4, 4, 4, 4}), ZTReaderOrientation::Portrait, {3, 1, 36, 0});
    const ZTChapterWindow& w = reader_->window();
    ASSERT_TRUE(view_->gotoNextPage());
    EXPECT_EQ(position().chapter, 4);
    EXPECT_EQ(w.pairFirst(), 4);
    EXPECT_FALSE(w.nextPortraitChapterPages);
    EXPECT_FALSE(w.nextLandscapeChapterPages);
    settle();
    ASSERT_TRUE(hasPages(w.nextPortraitChapterPages));
    EXPECT_EQ(labelOf(w.nextPortraitChapterPages->front()), L(5, 0));
    ASSERT_TRUE(hasPages(w.nextLandscapeChapterPages));
    EXPECT_EQ(labelOf(w.nextLandscapeChapterPages->front()), L(6, 0));
    EXPECT_EQ(labelOf(w.preLandscapeChapterPages->front()), L(2, 0));

    ASSERT_TRUE(view_->gotoPrePage());
    EXPECT_EQ(position().chapter, 3);
    EXPECT_EQ(w.pairFirst(), 2);
    EXPECT_FALSE(w.prePortraitChapterPages);
    EXPECT_FALSE(w.preLandscapeChapterPages);
    settle();
    EXPECT_EQ(labelOf(w.prePortraitChapterPages->front()), L(2, 0));
    EXPECT_EQ(labelOf(w.preLandscapeChapterPages->front()), L(0, 0));
}

TEST_F(Turning, ANeighbourStillLoadingRefusesTheTurnSilently) {
    auto book = makeBook({4, 4, 4, 4, 4});
    gate_.hold(1, 0, true);
    gate_.hold(3, 0, true);
    book_ = book;
    book->setLastTimePoint({2, 0, 0, 0});
    reader_ = ZTBookReadC::initWithBook(book, delegate_, view_, ZTReaderOrientation::Portrait,
                                        gatedServices());
    view_->reader = reader_;
    // Chapter 2 is shown while both of its portrait neighbours are converting.
    ASSERT_TRUE(runUntil([&] { return !delegate_->loaded.empty() && gate_.waiting() == 2; }));
    reader_->viewWillAppear(false);
    EXPECT_FALSE(reader_->hasNextPageText());
    EXPECT_FALSE(reader_->hasPrePageText());
    EXPECT_EQ(view_->tip, std::nullopt);
    gate_.release();
    settle();
    EXPECT_TRUE(reader_->hasNextPageText());
    EXPECT_TRUE(reader_->hasPrePageText());
}

}  // namespace
}  // namespace readertest
