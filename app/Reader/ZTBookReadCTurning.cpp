// Page turning: one page in portrait, one spread in landscape, across
// chapter and pair ends. A turn into a neighbour that is still loading is
// refused, in either direction, and so is any turn out of the current chapter
// while an opening is pending (its pages would not belong to the window).

#include <algorithm>

#include "app/Reader/ZTBookReadC.h"

namespace {
constexpr const char* kNoPreviousPageTip = "没有上一页内容！";
constexpr const char* kLastPageTip = "已翻至最终页！";
}  // namespace

// Crossing into the next chapter needs its pages in the window and no pending opening.
bool ZTBookReadC::canCrossForward() const {
    return !openingPending_ && hasPages(nextCurChapterPages());
}

bool ZTBookReadC::canCrossBack() const {
    // Crossing back also needs a previous chapter to exist.
    return !openingPending_ && point().chapter >= 1 && hasPages(preCurChapterPages());
}

bool ZTBookReadC::hasPrePageText() {
    const ZTBookPoint p = point();
    // The very first page shows the no-previous-page tip for 1.5 seconds.
    if (p.chapter == 0 && p.page == 0) {
        ZTBookTip(kNoPreviousPageTip);
        ZTBookTipHide(1.5);
        return false;
    }
    // Landscape counts any earlier page in the pair, index 1 included, since page 0 can still be
    // shown as a left page.
    const std::int32_t within = isPortraitPages() ? p.page : pairIndexOf(p);
    return within >= 1 || canCrossBack();
}

bool ZTBookReadC::hasNextPageText() {
    const ZTBookPoint p = point();
    if (isPortraitPages()) {
        // A next chapter that is still loading answers false without a tip; the last-page tip is
        // shown only when no further page or chapter exists.
        if (p.page + 1 < pageCountOf(window_.PortraitChapterPages)) return true;
        if (p.chapter + 1 < chapterCount()) return canCrossForward();
    } else {
        if (pairIndexOf(p) + 2 < pageCountOf(window_.LandscapeChapterPages)) return true;
        // In landscape a further pair exists while pairFirst() + 2 is still a chapter.
        if (window_.pairFirst() + 2 < chapterCount()) return canCrossForward();
    }
    ZTBookTip(kLastPageTip);
    ZTBookTipHide(3.0);
    return false;
}

void ZTBookReadC::refuseForward() {
    ZTBookTip(kLastPageTip);
    ZTBookTipHide(3.0);
}

void ZTBookReadC::refuseBack(double hideAfter) {
    ZTBookTip(kNoPreviousPageTip);
    ZTBookTipHide(hideAfter);
}

void ZTBookReadC::setTXViewNextCurPage(ZTPageViewInterface& pageView) {
    // Title and page number are refreshed on the sheet after every attempt, refused ones included.
    if (isPortraitPages())
        turnForwardPortrait(pageView);
    else
        turnForwardLandscape(pageView);
    refreshTitle(&pageView);
    refreshPageNumber(&pageView);
}

void ZTBookReadC::setTXViewPreCurPage(ZTPageViewInterface& pageView) {
    if (isPortraitPages())
        turnBackPortrait(pageView);
    else
        turnBackLandscape(pageView);
    refreshTitle(&pageView);
    refreshPageNumber(&pageView);
}

namespace {
ZTBookPoint pointOnPage(std::int32_t chapter, std::int32_t page, const ZTPagePtr& frame) {
    return {chapter, page, static_cast<std::int32_t>(frame->range.location),
            static_cast<std::int32_t>(frame->range.length)};
}
}  // namespace

void ZTBookReadC::turnForwardPortrait(ZTPageViewInterface& pageView) {
    const ZTBookPoint p = point();
    const std::int32_t count = pageCountOf(window_.PortraitChapterPages);
    if (p.page < count - 1) {
        // A negative page moves to page 0.
        const std::int32_t page = std::max(p.page + 1, 0);
        const ZTPagePtr& frame = (*window_.PortraitChapterPages)[page];
        pageView.setLeftPage(frame);
        setPoint(pointOnPage(p.chapter, page, frame));
        checkBookMarkStatus(point());
        return;
    }
    if (p.chapter >= chapterCount() - 1 || !canCrossForward()) {
        refuseForward();
        return;
    }
    const std::int32_t chapter = p.chapter + 1;
    // Entering an even chapter starts a new pair, so both page lists switch. An odd chapter is the
    // second of the current pair, so only the portrait list switches. Going from chapter 3 to 4
    // switches both.
    const bool newPair = chapter % 2 == 0;
    if (newPair)
        window_.switchPortAndLandPageData(true);
    else
        window_.switchPortratiPageData(true);
    const ZTPagePtr& frame = window_.PortraitChapterPages->front();
    pageView.setLeftPage(frame);
    setPoint(pointOnPage(chapter, 0, frame));
    refreshTitle(&pageView);
    checkBookMarkStatus(point());
    // The second flag is set exactly when the window moved forward a pair.
    fillWindow(false, newPair);
}

void ZTBookReadC::turnBackPortrait(ZTPageViewInterface& pageView) {
    const ZTBookPoint p = point();
    const ZTPages& pages = window_.PortraitChapterPages;
    if (p.page >= 1 && hasPages(pages)) {
        // The previous page is clamped to the chapter's last page.
        const std::int32_t page = std::min(p.page - 1, pageCountOf(pages) - 1);
        pageView.setLeftPage((*pages)[page]);
        setPoint(pointOnPage(p.chapter, page, (*pages)[page]));
        checkBookMarkStatus(point());
        return;
    }
    if (!canCrossBack()) {
        refuseBack(1.0);
        return;
    }
    const std::int32_t chapter = p.chapter - 1;
    // Leaving a pair's first chapter enters the previous pair's second chapter, so both lists
    // switch, as when going from chapter 4 back to 3.
    const bool newPair = chapter % 2 == 1;
    if (newPair)
        window_.switchPortAndLandPageData(false);
    else
        window_.switchPortratiPageData(false);
    const ZTPagePtr& frame = window_.PortraitChapterPages->back();
    pageView.setLeftPage(frame);
    setPoint(pointOnPage(chapter, pageCountOf(window_.PortraitChapterPages) - 1, frame));
    checkBookMarkStatus(point());
    fillWindow(newPair, false);
}

// A move to another spread of the current pair.
void ZTBookReadC::moveInPair(ZTPageViewInterface& pageView, std::int32_t index) {
    const std::int32_t chapter = point().chapter;
    setPoint(withSpreadRange(pointAtPairIndex(index), index));
    showSpread(pageView, index);
    checkBookMarkStatus(point());
    // A move between the pair's two chapters changes the point's chapter without moving the
    // window, and only then is the window refilled.
    if (point().chapter != chapter) fillWindow(false, false);
}

void ZTBookReadC::turnForwardLandscape(ZTPageViewInterface& pageView) {
    const std::int32_t index = pairIndexOf(point());
    if (index + 2 < pageCountOf(window_.LandscapeChapterPages)) {
        moveInPair(pageView, index + 2);
        return;
    }
    if (window_.pairFirst() + 2 >= chapterCount() || !canCrossForward()) {
        refuseForward();
        return;
    }
    window_.switchPortAndLandPageData(true);
    // The new pair's first page is a right page when its global number is odd.
    const std::int32_t count = pageCountOf(window_.LandscapeChapterPages);
    // When the first chapter starts at global page 41, next is 1, because page 0 was already shown
    // as the right page of the previous pair's last spread. A one-page pair clamps to 0.
    const std::int32_t next = std::min(getChapterPageLocation(window_.pairFirst()) % 2, count - 1);
    setPoint(withSpreadRange(pointAtPairIndex(next), next));
    showSpread(pageView, next);
    checkBookMarkStatus(point());
    fillWindow(false, true);
}

void ZTBookReadC::turnBackLandscape(ZTPageViewInterface& pageView) {
    const std::int32_t index = pairIndexOf(point());
    if (index >= 2) {
        moveInPair(pageView, index - 2);
        return;
    }
    if (canCrossBack()) {
        window_.switchPortAndLandPageData(false);
        // From index 0 the previous pair's last two pages form the spread, clamped to 0 for a
        // one-page pair.
        const std::int32_t count = pageCountOf(window_.LandscapeChapterPages);
        // At index 1 this pair's first page was the right page of the
        // previous pair's last spread.
        const std::int32_t previous = index == 1 ? count - 1 : std::max(0, count - 2);
        setPoint(withSpreadRange(pointAtPairIndex(previous), previous));
        showSpread(pageView, previous);
        checkBookMarkStatus(point());
        fillWindow(true, false);
        return;
    }
    // With no loaded previous chapter, index 1 still falls back to the spread starting at page 0.
    if (index == 1) {
        moveInPair(pageView, 0);
        return;
    }
    // Otherwise the turn is refused with a one-second tip.
    refuseBack(1.0);
}
