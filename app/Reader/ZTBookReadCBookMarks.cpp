// Bookmarks, and the texts of the sheets: chapter titles, page numbers and
// the progress slider.

#include <algorithm>

#include "app/Reader/ZTBookReadC.h"
#include "app/Reader/ZTPageNumbers.h"
#include "platform/foundation/Utf16.h"
#include "platform/text/AttributedString.h"

namespace {

// The first characters of a page's text, without attachment characters.
std::string excerptFrom(const text::AttributedString& chapter, std::size_t start,
                        std::size_t length) {
    // A start at or past the chapter's end gives an empty excerpt, which also keeps the length on
    // the next line from wrapping below zero.
    if (start >= chapter.length()) return {};
    // The whole rest of the chapter is taken and the markers are removed before cutting. If the
    // cut came first, attachment characters would use up part of the excerpt's length.
    std::string rest = chapter.substring({start, chapter.length() - start});
    std::string plain;
    const std::string_view marker = text::kObjectReplacementUtf8;
    // Appends each run between markers and skips the markers themselves. For example, "ab<M>cd"
    // becomes "abcd". When no marker follows, npos as the count appends the rest.
    for (std::size_t at = 0; at < rest.size();) {
        const std::size_t next = rest.find(marker, at);
        plain.append(rest, at, next == std::string::npos ? std::string::npos : next - at);
        if (next == std::string::npos) break;
        at = next + marker.size();
    }
    return foundation::utf16Substring(plain, 0, length);
}

}  // namespace

ZTPagePtr ZTBookReadC::shownLeftPage() const {
    const ZTBookPoint p = point();
    const ZTPages& pages = curChapterPages();
    // In portrait the position's page indexes the array directly; otherwise pairIndexOf maps the
    // position into the array of the spread.
    const std::int32_t index = isPortraitPages() ? p.page : pairIndexOf(p);
    // A negative page or an index outside the array gives nullptr, so every caller must check the
    // result.
    if (p.page < 0 || index < 0 || index >= pageCountOf(pages)) return nullptr;
    return (*pages)[index];
}

void ZTBookReadC::addBookMarkCommand() {
    const ZTPagePtr page = shownLeftPage();
    // A page whose text range is empty gets no bookmark.
    if (!page || page->range.length == 0) return;
    const ZTBookPoint p = point();
    std::string content;
    if (page->frame && page->frame->attributedString())
        content = excerptFrom(*page->frame->attributedString(), page->range.location,
                              kBookMarkExcerptLength);
    // The mark keeps the position's chapter and page, but the location and length of the page's
    // text range. The delete command matches on that location.
    auto mark = std::make_shared<ZTBookMark>(
        content, ZTBookPoint{p.chapter, p.page, static_cast<std::int32_t>(page->range.location),
                             static_cast<std::int32_t>(page->range.length)});
    book_->bookMarks().push_back(std::move(mark));
    checkBookMarkStatus(p);
}

void ZTBookReadC::deleteBookMarkCommand() {
    const ZTBookPoint p = point();
    auto& marks = book_->bookMarks();
    // Finds the first mark in the chapter whose location lies inside the shown range. For location
    // 100 and length 50, that is 100 to 149. A length of 0 makes the range empty, and only the
    // first match is erased.
    auto it = std::find_if(marks.begin(), marks.end(), [&](const auto& mark) {
        return mark->chapter() == p.chapter && p.location <= mark->location() &&
               mark->location() <= p.location + p.length - 1;
    });
    if (it != marks.end()) marks.erase(it);
    // Another bookmark may still lie on this page (a spread holds two).
    checkBookMarkStatus(p);
}

void ZTBookReadC::onSliderChange(ui::Slider& slider) {
    onSliderChange(slider.value());
}

void ZTBookReadC::onSliderRelease(ui::Slider& slider) {
    onSliderRelease(slider.value());
}

void ZTBookReadC::refreshTitle(ZTPageViewInterface* pageView) {
    const ZTBookPoint p = point();
    const auto& chapters = book_->chapters();
    auto titleOf = [&](std::int32_t chapter) -> std::string {
        // A chapter outside the book, such as the one after the last, gives an empty title.
        if (chapter < 0 || chapter >= static_cast<std::int32_t>(chapters.size())) return {};
        return chapters[chapter]->title().value_or("");
    };
    std::string left;
    std::string right;
    if (isPortraitPages()) {
        left = titleOf(p.chapter);
    } else {
        // In landscape, counts the current chapter's pages in the pair array. An even chapter has
        // the first `half` pages and an odd chapter has the rest. With 30 pages and half 12,
        // chapter 4 gets 12 and chapter 5 gets 18.
        const std::int32_t half = window_.iCurHalfCPageCount;
        const std::int32_t pages =
            p.chapter % 2 == 0 ? half : pageCountOf(curChapterPages()) - half;
        // Before the chapter's last page, both sides get its title. On the last page, the right
        // side gets the next chapter's title. Past it, both sides stay empty.
        if (p.page + 1 < pages) {
            left = right = titleOf(p.chapter);
        } else if (p.page + 1 == pages) {
            left = titleOf(p.chapter);
            right = titleOf(p.chapter + 1);
        }
        // Chapter 0 never shows a left title.
        if (p.chapter == 0) left.clear();
    }
    // A given page view gets the titles; otherwise the reader's own view does.
    if (pageView) {
        pageView->setTitles(left, right);
    } else {
        view_->setTitle(left, right);
    }
}

void ZTBookReadC::refreshPageNumber(ZTPageViewInterface* pageView) {
    const ZTBookPoint p = point();
    // The absolute page index in the book: the chapter's first page plus the page within it.
    const std::int32_t sum = getChapterPageLocation(p.chapter) + p.page;
    const std::int32_t total = totalPages();
    // With no pages counted, the progress is left as it is, which avoids dividing by zero.
    if (total != 0) {
        // Counts up to the last page shown: one page in portrait, two in a spread. With sum 9 and
        // total 100 in portrait, the progress is 10/100 = 0.1. The first page always shows 0.
        const std::int32_t shown = sum + (isPortraitPages() ? 1 : 2);
        view_->setProgressValue(sum == 0 ? 0.0f
                                         : static_cast<float>(shown) / static_cast<float>(total));
    }
    if (!pageView) {
        // The last page is passed as an index, total - 1.
        view_->setPageNumber(sum, total - 1);
        return;
    }
    // The third argument is true only when the book has at least one page.
    const auto texts = pageNumberTexts(sum, total - 1, total >= 1);
    pageView->setPageNumbers(texts.first, texts.second);
}
