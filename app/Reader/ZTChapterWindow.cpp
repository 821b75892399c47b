/*
 * Keeps the page arrays for both orientations and keeps them keyed to chapter numbers.
 * beginOpening or recentre sets the centre, and setCurrent fills the current arrays. The switch
 * methods slide arrays and indices together as the reader moves, and the place methods drop
 * arriving pages into the slot their chapter now has.
 */
#include "app/Reader/ZTChapterWindow.h"

const ZTPages& ZTChapterWindow::curChapterPages() const {
    return landscape_ ? LandscapeChapterPages : PortraitChapterPages;
}

const ZTPages& ZTChapterWindow::preCurChapterPages() const {
    return landscape_ ? preLandscapeChapterPages : prePortraitChapterPages;
}

const ZTPages& ZTChapterWindow::nextCurChapterPages() const {
    return landscape_ ? nextLandscapeChapterPages : nextPortraitChapterPages;
}

void ZTChapterWindow::beginOpening(std::int32_t chapter) {
    portraitChapter_ = chapter;
    // Example: opening chapter 5 gives pair 4.
    pairFirst_ = pairFirstOf(chapter);
    prePortraitChapterPages = nullptr;
    nextPortraitChapterPages = nullptr;
    preLandscapeChapterPages = nullptr;
    nextLandscapeChapterPages = nullptr;
    // The current half count is left alone, together with the current arrays it describes.
    iPreHalfCPageCount = 0;
    iNextHalfCPageCount = 0;
}

void ZTChapterWindow::recentre(std::int32_t portraitChapter, std::int32_t pairFirst) {
    portraitChapter_ = portraitChapter;
    pairFirst_ = pairFirst;
    // Neighbours placed meanwhile belong to the chapters around the abandoned
    // opening, not to these.
    prePortraitChapterPages = nullptr;
    nextPortraitChapterPages = nullptr;
    preLandscapeChapterPages = nullptr;
    nextLandscapeChapterPages = nullptr;
    iPreHalfCPageCount = 0;
    iNextHalfCPageCount = 0;
}

// Only the arrays and half count are set; the chapter indices must already be positioned by
// beginOpening or recentre.
void ZTChapterWindow::setCurrent(ZTPages portrait, ZTPages pair, std::int32_t halfCount) {
    PortraitChapterPages = std::move(portrait);
    LandscapeChapterPages = std::move(pair);
    iCurHalfCPageCount = halfCount;
}

void ZTChapterWindow::shiftPortrait(bool forward) {
    if (forward) {
        prePortraitChapterPages = std::move(PortraitChapterPages);
        PortraitChapterPages = std::move(nextPortraitChapterPages);
        // The new neighbour stays empty until placePortrait fills it.
        nextPortraitChapterPages = nullptr;
        ++portraitChapter_;
    } else {
        nextPortraitChapterPages = std::move(PortraitChapterPages);
        PortraitChapterPages = std::move(prePortraitChapterPages);
        prePortraitChapterPages = nullptr;
        --portraitChapter_;
    }
}

void ZTChapterWindow::switchPortratiPageData(bool forward) {
    shiftPortrait(forward);
}

void ZTChapterWindow::switchPortAndLandPageData(bool forward) {
    shiftPortrait(forward);
    if (forward) {
        preLandscapeChapterPages = std::move(LandscapeChapterPages);
        LandscapeChapterPages = std::move(nextLandscapeChapterPages);
        nextLandscapeChapterPages = nullptr;
        // Half counts move with their arrays, so iCurHalfCPageCount still describes
        // LandscapeChapterPages. Example: chapter 5 with pair 4 moves forward to chapter 6 with
        // pair 6.
        iPreHalfCPageCount = iCurHalfCPageCount;
        iCurHalfCPageCount = iNextHalfCPageCount;
        iNextHalfCPageCount = 0;
        pairFirst_ += 2;
    } else {
        nextLandscapeChapterPages = std::move(LandscapeChapterPages);
        LandscapeChapterPages = std::move(preLandscapeChapterPages);
        preLandscapeChapterPages = nullptr;
        iNextHalfCPageCount = iCurHalfCPageCount;
        iCurHalfCPageCount = iPreHalfCPageCount;
        iPreHalfCPageCount = 0;
        pairFirst_ -= 2;
    }
}

// Example: centred on chapter 7, chapter 6 goes before, chapter 8 goes after, and chapter 7 fills
// the current slot only when it is empty, so pages already shown are not replaced. Any other
// chapter returns false and its pages are dropped.
bool ZTChapterWindow::placePortrait(std::int32_t chapter, ZTPages pages) {
    if (chapter == portraitChapter_ - 1) {
        prePortraitChapterPages = std::move(pages);
    } else if (chapter == portraitChapter_ + 1) {
        nextPortraitChapterPages = std::move(pages);
    } else if (chapter == portraitChapter_ && !PortraitChapterPages) {
        PortraitChapterPages = std::move(pages);
    } else {
        return false;
    }
    return true;
}

// Example: with pair 4 current, pair 2 goes before, pair 6 goes after, and pair 4 fills the
// current slot only when it is empty, with its half count.
bool ZTChapterWindow::placePair(std::int32_t first, ZTPages pages, std::int32_t halfCount) {
    if (first == pairFirst_ - 2) {
        preLandscapeChapterPages = std::move(pages);
        iPreHalfCPageCount = halfCount;
    } else if (first == pairFirst_ + 2) {
        nextLandscapeChapterPages = std::move(pages);
        iNextHalfCPageCount = halfCount;
    } else if (first == pairFirst_ && !LandscapeChapterPages) {
        LandscapeChapterPages = std::move(pages);
        iCurHalfCPageCount = halfCount;
    } else {
        return false;
    }
    return true;
}
