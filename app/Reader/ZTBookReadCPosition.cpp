// The reading position: correction by saved location, showing it, jumps,
// rotation.

#include <algorithm>
#include <cstdio>

#include "app/Reader/ZTBookReadC.h"

// Maps a position to its index in the pair's landscape page list, where the even chapter's pages
// come first and the odd chapter's follow. With iCurHalfCPageCount 5, chapter 3 page 2 gives index
// 7.
std::int32_t ZTBookReadC::pairIndexOf(const ZTBookPoint& p) const {
    return p.chapter % 2 == 0 ? p.page : window_.iCurHalfCPageCount + p.page;
}

// Location and length are left to the caller.
ZTBookPoint ZTBookReadC::pointAtPairIndex(std::int32_t index) const {
    ZTBookPoint p = point();
    const std::int32_t half = window_.iCurHalfCPageCount;
    // Inverse of pairIndexOf: with a half of 5, index 7 lands on pairFirst() + 1, page 2, and
    // index 4 on pairFirst(), page 4.
    p.chapter = window_.pairFirst() + (index < half ? 0 : 1);
    p.page = index < half ? index : index - half;
    return p;
}

// An out-of-range index yields a spread with no left page, which withSpreadRange reads as leaving
// the point unchanged. At the pair's last page the right page is borrowed from the next pair's
// first landscape page if that is loaded; otherwise the right side stays empty.
ZTBookReadC::Spread ZTBookReadC::spreadAt(std::int32_t index) const {
    Spread spread;
    const ZTPages& pair = window_.LandscapeChapterPages;
    const std::int32_t count = pageCountOf(pair);
    if (index < 0 || index >= count) return spread;
    spread.left = (*pair)[index];
    if (index + 1 < count)
        spread.right = (*pair)[index + 1];
    else if (hasPages(window_.nextLandscapeChapterPages))
        spread.right = window_.nextLandscapeChapterPages->front();
    return spread;
}

// The range spans both pages: the left page's location, and the left length plus the right length,
// even when the right page was borrowed from the next pair.
ZTBookPoint ZTBookReadC::withSpreadRange(ZTBookPoint p, std::int32_t index) const {
    const Spread spread = spreadAt(index);
    if (!spread.left) return p;
    p.location = static_cast<std::int32_t>(spread.left->range.location);
    p.length = static_cast<std::int32_t>(spread.left->range.length +
                                         (spread.right ? spread.right->range.length : 0));
    return p;
}

// An empty right page clears the sheet's right side.
void ZTBookReadC::showSpread(ZTPageViewInterface& pageView, std::int32_t index) const {
    const Spread spread = spreadAt(index);
    pageView.setLeftPage(spread.left);
    pageView.setRightPage(spread.right);
}

// Re-derives the page number from the saved character location. The page chosen is the first one
// whose end lies past the location, so pages [0,500) and [500,980) with location 700 pick page 1.
// If no page qualifies, the page number is kept.
void ZTBookReadC::correctLastBookMark() {
    ZTBookPoint p = point();
    const auto endsAfter = [&](const ZTPagePtr& page) {
        return static_cast<std::uint32_t>(page->range.location + page->range.length) >
               static_cast<std::uint32_t>(p.location);
    };
    // Portrait searches the current chapter's page list and stores that page's index and its own
    // range.
    if (isPortraitPages()) {
        const ZTPages& pages = window_.PortraitChapterPages;
        for (std::int32_t i = 0; i < pageCountOf(pages); ++i) {
            const ZTPagePtr& page = (*pages)[i];
            if (!endsAfter(page)) continue;
            p = {p.chapter, i, static_cast<std::int32_t>(page->range.location),
                 static_cast<std::int32_t>(page->range.length)};
            break;
        }
        setPoint(p);
        return;
    }
    const ZTPages& pair = window_.LandscapeChapterPages;
    if (!pair) return;
    const std::int32_t half = window_.iCurHalfCPageCount;
    const bool first = p.chapter % 2 == 0;
    // Landscape searches only the current chapter's slice of the pair, and stores the page
    // relative to that chapter, not to the pair.
    const std::int32_t from = first ? 0 : half;
    const std::int32_t to = first ? std::min(half, pageCountOf(pair)) : pageCountOf(pair);
    for (std::int32_t i = from; i < to; ++i) {
        const ZTPagePtr& page = (*pair)[i];
        if (!endsAfter(page)) continue;
        p.page = i - from;
        p.location = static_cast<std::int32_t>(page->range.location);
        p.length = static_cast<std::int32_t>(page->range.length);
        break;
    }
    // The page found may be a right page; alignment moves the point onto the left page of its
    // spread.
    alignLandscapeSpread(p);
    setPoint(p);
}

// Every left page has an even global page number.
void ZTBookReadC::alignLandscapeSpread(ZTBookPoint& p) {
    // An odd page inside the chapter steps back one page to its spread's left page. An odd page 0
    // means the chapter begins as the right page of the previous chapter's last spread, so the
    // point moves back onto that spread when it can.
    if ((getChapterPageLocation(p.chapter) + p.page) % 2 == 0) return;
    if (p.page >= 1) {
        --p.page;
        return;
    }
    // A move back is tried only while the next chapter's pages and both next page lists are
    // present.
    const bool nextLoaded = window_.nextCurChapterPages() && window_.nextLandscapeChapterPages &&
                            window_.nextPortraitChapterPages;
    if (nextLoaded && p.chapter >= 1 && canMoveBackToPreviousChapter(p)) {
        moveBackToPreviousChapterSpread(p);
        return;
    }
    // Chapter 0 with the next pages loaded keeps its odd start as it is.
    if (nextLoaded && p.chapter == 0) return;
    const std::int32_t half = window_.iCurHalfCPageCount;
    // In the remaining cases the point goes forward to page 1, whose global number is even, if the
    // chapter has a second page in the pair. A chapter starting at global page 37 is then shown
    // from 38.
    const std::int32_t pages =
        p.chapter % 2 == 0 ? half : pageCountOf(window_.LandscapeChapterPages) - half;
    if (pages > 1) p.page = 1;
}

// Until the whole book is counted every chapter is taken to start on an even
// page, so a spread shown before the counts arrive may have its left page on
// an odd number once they do: it is laid again by the rule.
void ZTBookReadC::alignShownSpreadToCounts() {
    // Only a shown landscape pair is realigned, and not while an opening is pending.
    if (isPortraitPages() || openingPending_ || !hasPages(window_.LandscapeChapterPages)) return;
    ZTBookPoint p = point();
    if ((getChapterPageLocation(p.chapter) + p.page) % 2 == 0) return;
    alignLandscapeSpread(p);
    // The range is recomputed for the realigned spread, and resetting the views redraws it through
    // the delegate.
    setPoint(withSpreadRange(p, pairIndexOf(p)));
    view_->resetTextViews();
}

// Going back onto the previous chapter's last spread needs its pages: the
// previous pair for a pair's first chapter, the first chapter's pages in the
// pair for its second. While an opening is pending the window stays put.
bool ZTBookReadC::canMoveBackToPreviousChapter(const ZTBookPoint& p) const {
    if (openingPending_) return false;
    if (p.chapter % 2 == 0) return hasPages(window_.preLandscapeChapterPages);
    return window_.iCurHalfCPageCount >= 1;
}

// The position then names the previous chapter, and its range is that of the
// spread, so that no offset of one chapter is stored with another.
void ZTBookReadC::moveBackToPreviousChapterSpread(ZTBookPoint& p) {
    const std::int32_t chapter = p.chapter;
    if (chapter % 2 == 0) {
        // For the pair's first chapter the window switches back a pair, so the previous chapter
        // becomes the second chapter of the now-current pair.
        window_.switchPortAndLandPageData(false);
        const std::int32_t count = pageCountOf(window_.LandscapeChapterPages);
        const std::int32_t previousPages = count - window_.iCurHalfCPageCount;
        // Its last page is a left page when the chapter has at most one page or that page's global
        // number is even; otherwise the spread starts one page earlier. With 12 pair pages, 5 of
        // them in the first chapter, and the previous chapter starting at global 40, the last page
        // is 46 and index 11 is chosen. Starting at 41 gives index 10.
        const bool lastIsLeft = previousPages <= 1 ||
                                (getChapterPageLocation(chapter - 1) + previousPages - 1) % 2 == 0;
        const std::int32_t index = std::max(0, lastIsLeft ? count - 1 : count - 2);
        p = withSpreadRange(pointAtPairIndex(index), index);
    } else {
        // For the pair's second chapter the window stays put, and the last page of the pair's
        // first chapter is used.
        const std::int32_t index = window_.iCurHalfCPageCount - 1;
        p = withSpreadRange(pointAtPairIndex(index), index);
    }
    setPoint(p);
    // The first flag is true exactly when the window was switched back a pair, the same pattern
    // the turning methods use.
    fillWindow(chapter % 2 == 0, false);
}

void ZTBookReadC::showLoadedPosition() {
    // A pending correction by location runs once, before the page is shown.
    if (isNeedCorrectPageByLocation_) {
        isNeedCorrectPageByLocation_ = false;
        correctLastBookMark();
    }
    ZTBookPoint p = point();
    refreshTitle(nullptr);
    if (isPortraitPages()) {
        const ZTPages& pages = window_.PortraitChapterPages;
        // An out-of-range page falls back to the chapter's first page.
        if (p.page < 0 || p.page >= pageCountOf(pages)) p.page = 0;
        const ZTPagePtr& page = (*pages)[p.page];
        view_->setAttributedText(page, nullptr);
        p.location = static_cast<std::int32_t>(page->range.location);
        p.length = static_cast<std::int32_t>(page->range.length);
    } else {
        // An odd chapter's pair index is offset by the first chapter's page count.
        const std::int32_t offset = p.chapter % 2 == 1 ? window_.iCurHalfCPageCount : 0;
        if (p.page < 0 || p.page + offset >= pageCountOf(window_.LandscapeChapterPages)) p.page = 0;
        const std::int32_t index = p.page + offset;
        const Spread spread = spreadAt(index);
        view_->setAttributedText(spread.left, spread.right);
        // The stored range becomes that of the whole spread.
        p = withSpreadRange(p, index);
    }
    setPoint(p);
    checkBookMarkStatus(p);
}

// Draws the current position on the given sheet. An out-of-range page leaves the sheet's pages
// untouched, while bookmark state, title and page number are still refreshed.
void ZTBookReadC::setTXViewCurPage(ZTPageViewInterface& pageView) {
    const ZTBookPoint p = point();
    if (isPortraitPages()) {
        const ZTPages& pages = window_.PortraitChapterPages;
        if (p.page >= 0 && p.page < pageCountOf(pages)) {
            pageView.setLeftPage((*pages)[p.page]);
            pageView.setRightPage(nullptr);
        }
    } else {
        const std::int32_t index = pairIndexOf(p);
        if (p.page >= 0 && index < pageCountOf(window_.LandscapeChapterPages))
            showSpread(pageView, index);
    }
    checkBookMarkStatus(p);
    refreshTitle(&pageView);
    refreshPageNumber(&pageView);
}

void ZTBookReadC::loadChapterWithIndex(std::int32_t chapter) {
    // Out-of-range chapters are ignored. The shown position is remembered before the point
    // changes. Page, location and length are kept, and the waiting view, which also disables
    // input, is shown before the load starts.
    if (chapter < 0 || chapter >= chapterCount()) return;
    rememberShownPosition();
    view_->showWaiting(true);
    ZTBookPoint p = point();
    p.chapter = chapter;
    setPoint(p);
    refreshTitle(nullptr);
    refreshPageNumber(nullptr);
    threadLoad3ChapterWithIndex(chapter);
}

void ZTBookReadC::onSelectChapterWithIndex(std::int32_t chapter) {
    // The chapter list is hidden even when the selection is then ignored, as it is for the current
    // chapter.
    hideChapterList();
    if (chapter == point().chapter || chapter < 0 || chapter >= chapterCount()) return;
    rememberShownPosition();
    // The point is reset to the chapter's start and flagged, so showLoadedPosition corrects it
    // from location 0 when it next runs.
    setPoint({chapter, 0, 0, 0});
    isNeedCorrectPageByLocation_ = true;
    loadChapterWithIndex(chapter);
}

void ZTBookReadC::onSelectBookMarkWithIndex(std::int32_t index) {
    hideChapterList();
    const auto& marks = book_->bookMarks();
    if (index < 0 || static_cast<std::size_t>(index) >= marks.size()) return;
    const ZTBookMark& mark = *marks[index];
    const ZTBookPoint target{mark.chapter(), mark.page(), mark.location(), mark.length()};
    // A mark in the current chapter is applied without loading: its page is re-derived at once
    // from the mark's location against the pages in the window.
    if (target.chapter == point().chapter) {
        setPoint(target);
        correctLastBookMark();
        view_->resetTextViews();
        return;
    }
    if (target.chapter < 0 || target.chapter >= chapterCount()) return;
    rememberShownPosition();
    // A mark in another chapter is corrected by location when showLoadedPosition runs after the
    // load.
    isNeedCorrectPageByLocation_ = true;
    setPoint(target);
    loadChapterWithIndex(target.chapter);
    ZTBookTip(std::nullopt);
}

ZTBookPoint ZTBookReadC::getMarkPointWithPercent(float value) const {
    // The slider value is scaled to a page number over the whole book, truncated, with negatives
    // taken as 0. The chapter holding that page is found with the current orientation's counts.
    // With chapters of 10 and 20 pages, 0.5 gives target 15: chapter 0 ends at 10 and chapter 1 at
    // 30, so the result is chapter 1, page 15 - 1 - 10 = 4.
    const float scaled = value * static_cast<float>(totalPages());
    const auto target =
        static_cast<std::int64_t>(scaled > 0 ? static_cast<std::uint32_t>(scaled) : 0);
    const auto& chapters = book_->chapters();
    std::int64_t before = 0;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        const std::int64_t pages =
            isPortraitPages() ? chapters[i]->pageCount() : chapters[i]->pageCountLandscape();
        if (before + pages >= target) {
            const auto page =
                static_cast<std::int32_t>(std::max<std::int64_t>(0, target - 1 - before));
            return {static_cast<std::int32_t>(i), page, 0, 0};
        }
        before += pages;
    }
    // A target past the last chapter gives chapter -1, which both slider handlers reject.
    return {-1, 0, 0, 0};
}

void ZTBookReadC::onSliderChange(float value) {
    const ZTBookPoint target = getMarkPointWithPercent(value);
    if (target.chapter < 0 || target.chapter >= chapterCount()) return;
    const auto& title = book_->chapters()[target.chapter]->title();
    // While dragging, only a tip with the target chapter's title is shown; a missing title shows
    // as empty.
    ZTBookTip("章节: " + title.value_or("") + "\n");
}

void ZTBookReadC::onSliderRelease(float value) {
    const ZTBookPoint target = getMarkPointWithPercent(value);
    if (target.chapter < 0 || target.chapter >= chapterCount()) return;
    rememberShownPosition();
    // On release the point is set directly, without correction by location, and the tip is
    // cleared.
    setPoint(target);
    loadChapterWithIndex(target.chapter);
    ZTBookTip(std::nullopt);
}

void ZTBookReadC::willAnimateRotationToInterfaceOrientation(ZTReaderOrientation orientation,
                                                            double /*duration*/) {
    // The orientation is stored and passed to the book before the window switches mode. The page
    // is then re-derived from the saved location, so the same text stays in view under the new
    // layout.
    orientation_ = orientation;
    book_->setCurOritation(static_cast<std::int32_t>(orientation));
    window_.setLandscape(isLandscapeOrientation(orientation));
    correctLastBookMark();
    view_->resetTextViews();
}
