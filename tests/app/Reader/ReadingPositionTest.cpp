// The reading position: rotation and font changes keep the place, jumps by
// contents, bookmark and slider.

#include "app/Books/ZTBOOKM.h"
#include "tests/app/Reader/ReaderFixture.h"

namespace readertest {
namespace {

using Position = ReaderTest;

constexpr int kParagraph = 9;  // "cIIlLLLL" and its line break

TEST_F(Position, RotationShowsTheSpreadHoldingTheFirstCharacterOnAnEvenLeftPage) {
    struct Case {
        const char* name;
        std::vector<int> lines;
        ZTBookPoint portrait;  // chapter, page and location of the page shown
        const char* left;
        const char* right;
        int chapter;
        int page;
        const char* portraitAgain;  // after rotating back
    };
    const Case cases[] = {
        // Landscape page 6 of chapter 1 is global page 4 + 6: kept.
        {"even",
         {8, 16, 8, 8},
         {1, 3, 12 * kParagraph, 0},
         "c01l0012",
         "c01l0014",
         1,
         6,
         "c01l0012"},
        // Landscape page 2 of chapter 1 is global page 3 + 2: one back.
        {"odd", {6, 16, 8, 8}, {1, 1, 4 * kParagraph, 0}, "c01l0002", "c01l0004", 1, 1, "c01l0004"},
        // Page 0 of chapter 2 is global page 5: it becomes the right page of
        // the previous pair's last spread, whose chapter the position then
        // names (so rotating back shows that chapter).
        {"pair start", {6, 4, 8, 8, 4, 4}, {2, 0, 0, 0}, "c01l0002", "c02l0000", 1, 1, "c01l0000"},
        // The last pair has no next one: the spread moves on to page 1.
        {"last pair", {6, 4, 8, 8}, {2, 0, 0, 0}, "c02l0002", "c02l0004", 2, 1, "c02l0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(makeBook(c.lines), ZTReaderOrientation::Portrait, c.portrait);
        countPages();
        ASSERT_EQ(position().page, c.portrait.page);
        reader_->willAnimateRotationToInterfaceOrientation(ZTReaderOrientation::LandscapeLeft, 0.3);
        EXPECT_EQ(leftLabel(), c.left);
        EXPECT_EQ(rightLabel(), c.right);
        EXPECT_EQ(position().chapter, c.chapter);
        EXPECT_EQ(position().page, c.page);
        settle();
        reader_->willAnimateRotationToInterfaceOrientation(ZTReaderOrientation::Portrait, 0.3);
        EXPECT_EQ(leftLabel(), c.portraitAgain);
        EXPECT_EQ(rightLabel(), "");
        reader_.reset();
        settle();
    }
}

// Opened in landscape before the whole book is counted, a chapter is taken
// to start on an even page; when the counts arrive the spread shown is laid
// again so that its left page has an even number.
TEST_F(Position, SpreadOpenedBeforeTheCountIsAlignedWhenTheCountArrives) {
    struct Case {
        const char* name;
        std::vector<int> lines;
        ZTBookPoint opened;
        const char* leftBefore;
        const char* left;
        const char* right;
        int chapter;
        int page;
    };
    const Case cases[] = {
        // Chapters 0 and 1 have 3 + 2 landscape pages: chapter 2 starts on
        // page 5, the right page of chapter 1's last spread.
        {"pair start", {6, 4, 8, 8, 4, 4}, {2, 0, 0, 0}, "c02l0000", "c01l0002", "c02l0000", 1, 1},
        // Page 3 of chapter 2 is global page 8: kept.
        {"even", {6, 6, 8, 8}, {2, 2, 4 * kParagraph, 0}, "c02l0004", "c02l0004", "c02l0006", 2, 2},
        // Page 2 of chapter 2 would be global page 7: one back.
        {"odd", {6, 4, 8, 8}, {2, 2, 4 * kParagraph, 0}, "c02l0004", "c02l0002", "c02l0004", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(makeBook(c.lines), ZTReaderOrientation::LandscapeLeft, c.opened);
        ASSERT_EQ(leftLabel(), c.leftBefore);
        countPages();
        EXPECT_EQ(leftLabel(), c.left);
        EXPECT_EQ(rightLabel(), c.right);
        EXPECT_EQ(position().chapter, c.chapter);
        EXPECT_EQ(position().page, c.page);
        EXPECT_EQ((reader_->getChapterPageLocation(position().chapter) + position().page) % 2, 0);
        reader_.reset();
        settle();
    }
}

TEST_F(Position, FontChangeKeepsThePageIndexOrFallsBackToTheFirstPage) {
    struct Case {
        int page;
        const char* left;
    };
    // Level 3 sets two lines a paragraph, level 0 one: chapter 1 has 12
    // portrait pages at level 3 and 6 at level 0.
    for (Case c : {Case{2, "c01l0008"}, {10, "c01l0000"}}) {
        ZTBOOKM::shared().setFontSize(3);
        open(makeBook({8, 24, 8}), ZTReaderOrientation::Portrait, {1, 0, 0, 0});
        ASSERT_EQ(pageCountOf(reader_->window().PortraitChapterPages), 12);
        for (int i = 0; i < c.page; ++i) ASSERT_TRUE(view_->gotoNextPage());
        reader_->settingViewDidChangeFontValue(0.2);
        EXPECT_EQ(ZTBOOKM::shared().fontSize(), 0);
        settle();
        EXPECT_EQ(pageCountOf(reader_->window().PortraitChapterPages), 6);
        EXPECT_EQ(leftLabel(), c.left);
        EXPECT_EQ(position().chapter, 1);
        EXPECT_EQ(position().location, (c.page < 6 ? c.page : 0) * 4 * kParagraph);
        reader_.reset();
        settle();
    }
}

TEST_F(Position, FontValueAtTheEndsOfTheScaleChangesNothing) {
    for (auto [level, value] : {std::pair{4, 0.9}, {2, 0.1}}) {
        ZTBOOKM::shared().setFontSize(level);
        open(makeBook({8}), ZTReaderOrientation::Portrait);
        reader_->settingViewDidChangeFontValue(value);
        EXPECT_FALSE(reader_->isOpeningPending());
        EXPECT_EQ(ZTBOOKM::shared().fontSize(), level);
        reader_.reset();
        settle();
    }
}

TEST_F(Position, ContentsJumpShowsTheChapterStart) {
    open(makeBook({8, 8, 8, 8}), ZTReaderOrientation::Portrait);
    ASSERT_TRUE(view_->gotoNextPage());
    reader_->onSelectChapterWithIndex(0);  // the chapter shown: nothing to load
    EXPECT_FALSE(reader_->isOpeningPending());
    EXPECT_EQ(position().page, 1);

    reader_->onSelectChapterWithIndex(2);
    EXPECT_TRUE(view_->waiting);
    settle();
    EXPECT_FALSE(view_->waiting);
    EXPECT_EQ(position(), (ZTBookPoint{2, 0, 0, 4 * kParagraph}));
    EXPECT_EQ(leftLabel(), "c02l0000");
    EXPECT_TRUE(view_->gotoPrePage()) << "the window moved along";
    EXPECT_EQ(leftLabel(), "c01l0004");
}

TEST_F(Position, BookmarksJumpByLocation) {
    auto book = makeBook({8, 8, 8});
    book->bookMarks().push_back(
        std::make_shared<ZTBookMark>("", ZTBookPoint{0, 0, 5 * kParagraph, 1}));
    book->bookMarks().push_back(
        std::make_shared<ZTBookMark>("", ZTBookPoint{2, 0, 6 * kParagraph, 1}));
    open(book, ZTReaderOrientation::Portrait);
    EXPECT_FALSE(view_->marked);

    // In the chapter shown: at once, without loading.
    reader_->onSelectBookMarkWithIndex(0);
    EXPECT_FALSE(reader_->isOpeningPending());
    EXPECT_FALSE(view_->waiting);
    EXPECT_EQ(position().page, 1);
    EXPECT_EQ(leftLabel(), "c00l0004");
    EXPECT_TRUE(view_->marked);

    // Elsewhere: the waiting indicator until the chapter is in.
    reader_->onSelectBookMarkWithIndex(1);
    EXPECT_TRUE(view_->waiting);
    settle();
    EXPECT_FALSE(view_->waiting);
    EXPECT_EQ(position(), (ZTBookPoint{2, 1, 4 * kParagraph, 4 * kParagraph}));
    EXPECT_EQ(leftLabel(), "c02l0004");
    EXPECT_TRUE(view_->marked);
}

TEST_F(Position, SliderPercentageNamesAChapterAndPage) {
    // Portrait pages: 2, 3, 0 (empty), 5; 10 in all.
    open(makeBook({8, 12, 0, 20}), ZTReaderOrientation::Portrait);
    countPages();
    ASSERT_EQ(reader_->totalPages(), 10);
    struct Case {
        float value;
        ZTBookPoint expected;
    };
    for (Case c : {Case{0.0f, {0, 0, 0, 0}},
                   {0.1f, {0, 0, 0, 0}},
                   {0.2f, {0, 1, 0, 0}},
                   {0.3f, {1, 0, 0, 0}},
                   {0.5f, {1, 2, 0, 0}},
                   {0.55f, {1, 2, 0, 0}},
                   {0.6f, {3, 0, 0, 0}},
                   {1.0f, {3, 4, 0, 0}}}) {
        EXPECT_EQ(reader_->getMarkPointWithPercent(c.value), c.expected) << c.value;
    }
    reader_->onSliderChange(0.5f);
    EXPECT_EQ(view_->tip, "章节: Chapter 1\n");
    reader_->onSliderRelease(0.8f);
    EXPECT_EQ(view_->tip, std::nullopt);
    EXPECT_TRUE(view_->waiting);
    settle();
    EXPECT_EQ(position().chapter, 3);
    EXPECT_EQ(position().page, 2);
    EXPECT_EQ(leftLabel(), "c03l0008");
}

}  // namespace
}  // namespace readertest
