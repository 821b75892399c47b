// The chapter window: which chapters an opening paginates, in both
// orientations, and what a missing chapter does.

#include "tests/app/Reader/ReaderFixture.h"

namespace readertest {
namespace {

using Window = ReaderTest;

// First-line labels of the pages of a chapter of `lines` lines, `perPage` a page.
std::vector<std::string> chapterPages(int chapter, int lines, int perPage) {
    std::vector<std::string> out;
    for (int line = 0; line < lines; line += perPage) out.push_back(lineLabel(chapter, line));
    return out;
}

// Landscape pages of the pair that begins at `first`, with the next chapter's pages added when it
// exists. For 10 chapters, `first` 8 gives chapters 8 and 9.
std::vector<std::string> pairPages(int first, const std::vector<int>& lines) {
    auto out = chapterPages(first, lines[first], kLandscapeLines);
    if (first + 1 < static_cast<int>(lines.size())) {
        auto second = chapterPages(first + 1, lines[first + 1], kLandscapeLines);
        out.insert(out.end(), second.begin(), second.end());
    }
    return out;
}

TEST_F(Window, OpeningLoadsTheChapterItsNeighboursAndThreePairs) {
    const std::vector<int> lines = {6, 8, 4, 10, 2, 6, 8, 4, 6, 2};
    struct Case {
        int chapter;
        int pairFirst;
    };
    // Pairs begin on even chapters, so chapter 5 falls in the pair at 4, and the last chapter, 9,
    // falls in the pair at 8.
    for (Case c : {Case{5, 4}, {4, 4}, {0, 0}, {9, 8}}) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter));
        open(makeBook(lines), ZTReaderOrientation::Portrait, {c.chapter, 0, 0, 0});
        const ZTChapterWindow& w = reader_->window();
        // Portrait pages hold 4 lines here.
        EXPECT_EQ(labels(w.PortraitChapterPages), chapterPages(c.chapter, lines[c.chapter], 4));
        EXPECT_EQ(labels(w.prePortraitChapterPages),
                  c.chapter > 0 ? chapterPages(c.chapter - 1, lines[c.chapter - 1], 4)
                                : std::vector<std::string>());
        EXPECT_EQ(labels(w.nextPortraitChapterPages),
                  c.chapter < 9 ? chapterPages(c.chapter + 1, lines[c.chapter + 1], 4)
                                : std::vector<std::string>());
        EXPECT_EQ(labels(w.LandscapeChapterPages), pairPages(c.pairFirst, lines));
        // The page count of the pair's first chapter, rounded up at 2 lines a page. Chapter 5
        // gives pair 4, whose 2 lines make 1 page.
        EXPECT_EQ(w.iCurHalfCPageCount, (lines[c.pairFirst] + 1) / 2);
        // Landscape neighbours are whole pairs two chapters away, and the side is empty at the
        // first pair (0) and at the last pair (8).
        EXPECT_EQ(labels(w.preLandscapeChapterPages),
                  c.pairFirst > 0 ? pairPages(c.pairFirst - 2, lines) : std::vector<std::string>());
        EXPECT_EQ(labels(w.nextLandscapeChapterPages),
                  c.pairFirst < 8 ? pairPages(c.pairFirst + 2, lines) : std::vector<std::string>());
        // The book is opened in portrait, so the current pages are the portrait ones.
        EXPECT_EQ(w.curChapterPages(), w.PortraitChapterPages);
        EXPECT_EQ(leftLabel(), lineLabel(c.chapter, 0));
        EXPECT_FALSE(view_->waiting);
        EXPECT_EQ(delegate_->loaded, std::vector<bool>{true});
        // Each case reopens from scratch, and `loaded` must hold only that opening's result.
        reader_.reset();
        delegate_->loaded.clear();
    }
}

TEST_F(Window, OneChapterBook) {
    // 3 lines at 2 a landscape page make 2 pages, and the single spread shows both of them.
    open(makeBook({3}), ZTReaderOrientation::LandscapeLeft);
    const ZTChapterWindow& w = reader_->window();
    EXPECT_EQ(labels(w.LandscapeChapterPages), chapterPages(0, 3, kLandscapeLines));
    EXPECT_EQ(w.iCurHalfCPageCount, 2);
    // With one chapter, all four neighbour sides stay null.
    EXPECT_FALSE(w.preLandscapeChapterPages || w.nextLandscapeChapterPages ||
                 w.prePortraitChapterPages || w.nextPortraitChapterPages);
    EXPECT_EQ(w.curChapterPages(), w.LandscapeChapterPages);
    EXPECT_EQ(leftLabel(), lineLabel(0, 0));
    EXPECT_EQ(rightLabel(), lineLabel(0, 2));
}

TEST_F(Window, OnePageTextIsOneFrameOverTheWholeText) {
    open(makeBook({2}), ZTReaderOrientation::Portrait);
    const ZTPages& pages = reader_->window().PortraitChapterPages;
    // A text that fits on one page still yields a page whose range starts at 0 and covers all of
    // it.
    ASSERT_EQ(pageCountOf(pages), 1);
    EXPECT_EQ((*pages)[0]->range.location, 0u);
    EXPECT_EQ((*pages)[0]->range.length, 18u);  // two paragraphs of 8 characters and a break
}

TEST_F(Window, AnEmptyCurrentChapterFailsTheFirstLoad) {
    // Chapter 1 has no lines, so the first load reports false.
    open(makeBook({4, 0, 4}), ZTReaderOrientation::Portrait, {1, 0, 0, 0});
    EXPECT_EQ(delegate_->loaded, std::vector<bool>{false});
    EXPECT_FALSE(reader_->window().PortraitChapterPages);
    EXPECT_FALSE(view_->waiting);
}

TEST_F(Window, AnEmptyNeighbourLeavesItsSideEmpty) {
    open(makeBook({4, 4, 0, 4}), ZTReaderOrientation::Portrait, {1, 0, 0, 0});
    const ZTChapterWindow& w = reader_->window();
    // The chapter before, chapter 0, still loads even though the chapter after is empty.
    EXPECT_TRUE(hasPages(w.prePortraitChapterPages));
    EXPECT_FALSE(w.nextPortraitChapterPages);
    // The pair (2, 3) starts with the empty chapter.
    EXPECT_FALSE(w.nextLandscapeChapterPages);
}

TEST_F(Window, APositionOutsideTheBookStartsAtTheBeginning) {
    // Chapter 12 is past the end of a two-chapter book, so the opening falls back to the first
    // page of chapter 0.
    open(makeBook({4, 4}), ZTReaderOrientation::Portrait, {12, 3, 40, 10});
    EXPECT_EQ(position(), (ZTBookPoint{0, 0, 0, 36}));
    EXPECT_EQ(leftLabel(), lineLabel(0, 0));
}

}  // namespace
}  // namespace readertest
