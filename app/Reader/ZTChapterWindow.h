#pragma once
// The paginated chapters around the reading position, for both orientations:
// in portrait the current chapter and the chapters before and after it, in
// landscape the current pair of chapters (2k, 2k + 1) and the pairs before
// and after. A pair array is the pages of its first chapter followed by those
// of its second; its half count is the number of pages of the first.
//
// The window knows which chapter each array holds, so a record that arrives
// after the window has moved lands where its chapter now belongs, or nowhere.
// Main thread only.

#include <cstdint>

#include "app/Reader/ZTPage.h"

class ZTChapterWindow {
  public:
    ZTPages PortraitChapterPages;
    ZTPages prePortraitChapterPages;
    ZTPages nextPortraitChapterPages;
    ZTPages LandscapeChapterPages;
    ZTPages preLandscapeChapterPages;
    ZTPages nextLandscapeChapterPages;
    std::int32_t iCurHalfCPageCount = 0;
    std::int32_t iPreHalfCPageCount = 0;
    std::int32_t iNextHalfCPageCount = 0;

    // The first chapter of a chapter's landscape pair.
    static std::int32_t pairFirstOf(std::int32_t chapter) { return chapter - chapter % 2; }

    // The chapter of PortraitChapterPages and the first chapter of the pair
    // of LandscapeChapterPages (-1 before the first opening).
    std::int32_t portraitChapter() const { return portraitChapter_; }
    std::int32_t pairFirst() const { return pairFirst_; }

    // The arrays of the orientation shown.
    bool isPortraitPages() const { return !landscape_; }
    void setLandscape(bool landscape) { landscape_ = landscape; }
    const ZTPages& curChapterPages() const;
    const ZTPages& preCurChapterPages() const;
    const ZTPages& nextCurChapterPages() const;

    // An opening of `chapter` begins: the window is rebuilt around it. The
    // current arrays keep the pages shown until the new ones arrive.
    void beginOpening(std::int32_t chapter);
    // Puts the window back around chapters whose current arrays it still holds.
    void recentre(std::int32_t portraitChapter, std::int32_t pairFirst);
    void setCurrent(ZTPages portrait, ZTPages pair, std::int32_t halfCount);

    // Shift the portrait arrays one chapter (previous <- current <- next, or
    // back); the current-orientation arrays follow in portrait.
    void switchPortratiPageData(bool forward);
    // Shift the portrait arrays one chapter and the landscape arrays one pair.
    void switchPortAndLandPageData(bool forward);

    // Places a chapter's portrait pages or a pair's pages where they belong:
    // before, after, or as the current arrays when those are missing. False
    // when they belong nowhere in the window (the window has moved on).
    bool placePortrait(std::int32_t chapter, ZTPages pages);
    bool placePair(std::int32_t first, ZTPages pages, std::int32_t halfCount);

  private:
    void shiftPortrait(bool forward);

    std::int32_t portraitChapter_ = -1;
    std::int32_t pairFirst_ = -1;
    bool landscape_ = false;
};
