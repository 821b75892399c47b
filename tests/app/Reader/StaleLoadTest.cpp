// Loaders and counts that are overtaken: by a font change, by a jump, or by a
// chapter that cannot be loaded. Conversions are held back with a gate so
// the late hand-overs come in a known order.

#include "app/Books/ZTBOOKM.h"
#include "app/Reader/ZTReaderLoadChapterOP.h"
#include "tests/app/Reader/ReaderFixture.h"

namespace readertest {
namespace {

using StaleLoads = ReaderTest;

TEST_F(StaleLoads, AFontChangeDropsTheLoadsOfTheOldSize) {
    auto book = makeBook({8, 8, 8, 8});
    gate_.hold(2, 0);  // the next portrait chapter and pair at level 0
    openWithServices(book, ZTReaderOrientation::Portrait, {1, 0, 0, 0}, gatedServices(), false);
    ASSERT_TRUE(runUntil([&] { return gate_.waiting() >= 1; }));
    settleNeighbours();
    EXPECT_FALSE(reader_->window().nextPortraitChapterPages);

    reader_->settingViewDidChangeFontValue(0.9);  // level 0 -> 3: two lines a paragraph
    ASSERT_EQ(ZTBOOKM::shared().fontSize(), 3);
    ASSERT_TRUE(runUntil([&] { return !reader_->isOpeningPending(); }));
    // The late level-0 loaders hand over last.
    settleWithGateOpen();
    const ZTChapterWindow& w = reader_->window();
    const std::vector<std::string> level3 = {"c02l0000", "c02l0002", "c02l0004", "c02l0006"};
    EXPECT_EQ(labels(w.nextPortraitChapterPages), level3);
    EXPECT_EQ(labels(w.PortraitChapterPages).size(), 4u);
    EXPECT_EQ(labels(w.nextLandscapeChapterPages).size(), 16u);  // (2, 3): one line a page
    EXPECT_EQ(leftLabel(), "c01l0000");
    EXPECT_EQ(rightLabel(), "");
}

TEST_F(StaleLoads, AJumpOvertakenByAnotherShowsOnlyTheLastOne) {
    auto book = makeBook({8, 8, 8, 8, 8, 8});
    openWithServices(book, ZTReaderOrientation::Portrait, {0, 0, 0, 0}, gatedServices());
    gate_.hold(4, 0);
    reader_->onSelectChapterWithIndex(4);
    ASSERT_TRUE(runUntil([&] { return gate_.waiting() >= 1; }));
    reader_->onSelectChapterWithIndex(2);
    ASSERT_TRUE(runUntil([&] { return !reader_->isOpeningPending(); }));
    settleWithGateOpen();
    EXPECT_EQ(position().chapter, 2);
    EXPECT_EQ(leftLabel(), "c02l0000");
    EXPECT_EQ(labels(reader_->window().PortraitChapterPages).front(), "c02l0000");
    EXPECT_EQ(labels(reader_->window().nextPortraitChapterPages).front(), "c03l0000");
    EXPECT_EQ(labels(reader_->window().prePortraitChapterPages).front(), "c01l0000");
    EXPECT_FALSE(view_->waiting);
}

TEST_F(StaleLoads, AFontChangeWhileCountingPublishesOnlyTheNewSize) {
    auto book = makeBook({8, 12, 8, 4});
    gate_.hold(2, 0, true);  // only the count converts portrait chapter 2 here
    openWithServices(book, ZTReaderOrientation::Portrait, {0, 0, 0, 0}, gatedServices());
    auto listener = listenForFinishedCounts();

    reader_->viewDidAppear(false);
    ASSERT_TRUE(runUntil([&] { return gate_.waiting() == 1; }));
    reader_->settingViewDidChangeFontValue(0.9);  // level 3 while the count is in chapter 2
    EXPECT_FALSE(view_->sliderEnabled);
    settleWithGateOpen();

    EXPECT_EQ(listener->finished, 1);
    EXPECT_TRUE(view_->sliderEnabled);
    // Level 3: two lines a paragraph.
    const std::int32_t portrait[] = {4, 6, 4, 2};
    const std::int32_t landscape[] = {8, 12, 8, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(book->chapters()[i]->pageCount(), portrait[i]) << i;
        EXPECT_EQ(book->chapters()[i]->pageCountLandscape(), landscape[i]) << i;
    }
    EXPECT_EQ(book->countOfPages(), 16);
    EXPECT_EQ(book->countOfPagesLandscape(), 32);
}

TEST_F(StaleLoads, AJumpToAChapterWithoutTextLeavesTheWaitingStateAndKeepsThePage) {
    open(makeBook({8, 8, 0, 8}), ZTReaderOrientation::Portrait);
    ASSERT_TRUE(view_->gotoNextPage());
    const ZTBookPoint shown = position();
    reader_->onSelectChapterWithIndex(2);
    EXPECT_TRUE(view_->waiting);
    settle();
    EXPECT_FALSE(view_->waiting);
    EXPECT_FALSE(reader_->isOpeningPending());
    EXPECT_EQ(position(), shown);
    EXPECT_EQ(leftLabel(), "c00l0004");
    EXPECT_EQ(delegate_->loaded, std::vector<bool>{true});
    // The window around the page shown is whole again.
    ASSERT_TRUE(view_->gotoNextPage());
    EXPECT_EQ(leftLabel(), "c01l0000");
    ASSERT_TRUE(view_->gotoPrePage());
    EXPECT_EQ(leftLabel(), "c00l0004");
}

TEST_F(StaleLoads, DuringAFontChangeTurnsStayInTheChapterShown) {
    auto book = makeBook({8, 8, 8});
    openWithServices(book, ZTReaderOrientation::Portrait, {1, 0, 0, 0}, gatedServices());
    gate_.hold(1, 3);
    reader_->settingViewDidChangeFontValue(0.9);
    ASSERT_TRUE(runUntil([&] { return gate_.waiting() >= 1; }));
    settleNeighbours();
    EXPECT_TRUE(reader_->isOpeningPending());
    EXPECT_TRUE(view_->gotoNextPage()) << "within the chapter shown";
    EXPECT_FALSE(reader_->hasNextPageText()) << "not into a chapter of the new size yet";
    EXPECT_FALSE(view_->gotoPrePage() && view_->gotoPrePage());
    EXPECT_EQ(position().chapter, 1);
    gate_.release();
    settle();
    EXPECT_EQ(position().chapter, 1);
    EXPECT_EQ(leftLabel(), "c01l0000");
}

}  // namespace
}  // namespace readertest
