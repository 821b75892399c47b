/*
 * Searches every chapter of a book for a typed phrase, lists the matches, and moves the book's
 * reading position to the one chosen. A search-button press checks the phrase, bumps generation_,
 * clears the rows and queues one operation per chapter. Each operation finds its chapter's matches
 * with searchText and posts each one to the main thread. There getResult adds it as a row only if
 * its generation is still the current one. Leaving the screen also bumps generation_ and cancels
 * queued work, so late results are dropped, and choosing a row rewrites the book's last-time point
 * and tells the delegate.
 */
#include "app/Reader/ZTBookSearchC.h"

#include <algorithm>

#include "app/Reader/ZTReaderStrings.h"
#include "app/Supports/NSStringUVABase.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"
#include "platform/foundation/Utf16.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

namespace {

// Excerpt margins, in UTF-16 units.
constexpr std::size_t kBefore = 16;
constexpr std::size_t kAfter = 10;

std::string excerptOf(const std::string& text, std::size_t length, std::size_t at, std::size_t n) {
    std::size_t from = 0;
    std::size_t to = 0;
    // Traced with length 100 and n 2: at 10 gives 0 to 22; at 40 gives 24 to 52; at 90, because 90
    // + 2 + 16 exceeds 100, gives 87 to 100.
    if (at <= kBefore - 1) {
        to = at + n + kAfter;
    } else if (at + n + kBefore > length) {
        from = at - 3;
        to = length;
    } else {
        from = at - kBefore;
        to = at + n + kAfter;
    }
    // The clamp keeps the first case inside short texts: at 0 with n 2 in a 5-unit text gives 0 to
    // 5.
    to = std::min(to, length);
    return foundation::utf16Substring(text, from, to - from);
}

}  // namespace

std::shared_ptr<ZTBookSearchC> ZTBookSearchC::initWithBook(
    std::shared_ptr<ZTBook> book, std::weak_ptr<ZTBookSearchCDelegate> delegate) {
    return std::make_shared<ZTBookSearchC>(std::move(book), std::move(delegate));
}

ZTBookSearchC::ZTBookSearchC(std::shared_ptr<ZTBook> book,
                             std::weak_ptr<ZTBookSearchCDelegate> delegate)
    : TableViewController(ui::TableViewStyle::Plain),
      queue_(std::make_shared<foundation::OperationQueue>(1, "book-search")),
      delegate_(std::move(delegate)),
      book_(std::move(book)) {}

// Cancelling first keeps chapters still queued from starting.
ZTBookSearchC::~ZTBookSearchC() {
    queue_->cancelAllOperations();
    // A running search may be handing a result to the main thread and waiting
    // for it; the queue, which waits for that search, is let go elsewhere.
    foundation::detachNewThread([queue = std::move(queue_)]() mutable { queue.reset(); },
                                "book-search-end");
}

std::vector<ZTBookSearchResult> ZTBookSearchC::searchText(const std::string& text,
                                                          const std::string& aim) {
    std::vector<ZTBookSearchResult> found;
    // With an empty aim, find would return the same offset forever, so no matches are returned.
    if (aim.empty()) return found;
    const std::size_t length = foundation::utf16Length(text);
    const std::size_t n = foundation::utf16Length(aim);
    // The next find starts after the whole match, so searching "aaaa" for "aa" gives two matches,
    // at 0 and 2.
    for (std::size_t byte = text.find(aim); byte != std::string::npos;
         byte = text.find(aim, byte + aim.size())) {
        // find gives byte offsets; the record and the excerpt use UTF-16 units, converted here
        // from the byte offset.
        const std::size_t at = foundation::utf16OffsetFromUtf8(text, byte);
        ZTBookSearchResult record;
        record.result = excerptOf(text, length, at, n);
        record.location = static_cast<std::int32_t>(at);
        found.push_back(std::move(record));
    }
    return found;
}

void ZTBookSearchC::viewWillAppear(bool animated) {
    TableViewController::viewWillAppear(animated);
    auto* navigation = navigationController();
    if (!navigation) return;
    // A new search bar is made on each appearance and put into the navigation bar;
    // viewWillDisappear takes it out again.
    searchBar_ = std::make_shared<ui::SearchBar>(ui::Rect{60, 0, 260, 44});
    searchBar_->setTintColor(navigation->navigationBar().tintColor());
    searchBar_->setDelegate(std::static_pointer_cast<ZTBookSearchC>(shared_from_this()));
    navigation->navigationBar().addSubview(searchBar_);
    navigation->setNavigationBarHidden(false);
}

void ZTBookSearchC::viewWillDisappear(bool animated) {
    TableViewController::viewWillDisappear(animated);
    // Bumping the generation makes results still on their way from the current search be dropped
    // when they arrive.
    ++generation_;
    queue_->cancelAllOperations();
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    if (searchBar_) searchBar_->removeFromSuperview();
    searchBar_.reset();
}

void ZTBookSearchC::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
    const std::string typed = searchBar.text();
    const std::string aim = NSStringUVABase::trimWhitespace(typed);
    // The test is on the trimmed phrase in UTF-16 units, so one character, even with spaces around
    // it, is refused; the alert quotes the text as typed.
    if (foundation::utf16Length(aim) < 2) {
        auto alert = std::make_shared<ui::AlertView>(
            "提示", ZTReaderFormat(ZTReaderString("SearchTargetTooShort"), {typed}),
            std::weak_ptr<ui::AlertViewDelegate>(), ZTReaderString("OK"));
        alert->show();
        return;
    }
    searchBar.resignFirstResponder();
    queue_->cancelAllOperations();
    // Results of earlier searches still in flight carry an older generation and are dropped by the
    // check in the main-thread block.
    const std::uint64_t generation = ++generation_;
    result_.clear();
    tableView()->reloadData();
    searchAim_ = aim;
    std::weak_ptr<ZTBookSearchC> weak = std::static_pointer_cast<ZTBookSearchC>(shared_from_this());
    // One operation per chapter, queued in chapter order; with the queue running one at a time,
    // rows arrive chapter by chapter.
    for (std::int32_t i = 0; i < book_->numberOfChapters(); ++i) {
        queue_->addOperation(foundation::Operation::make(
            [book = book_, i, aim, generation, weak](foundation::Operation& operation) {
                threadSerachInChapter(book, i, aim, generation, weak, operation);
            }));
    }
}

void ZTBookSearchC::threadSerachInChapter(const std::shared_ptr<ZTBook>& book, std::int32_t chapter,
                                          const std::string& aim, std::uint64_t generation,
                                          const std::weak_ptr<ZTBookSearchC>& screen,
                                          foundation::Operation& operation) {
    auto text = book->getChapterAtIndex(chapter);
    // A chapter that cannot be loaded, or an operation already cancelled, adds no rows.
    if (!text || operation.isCancelled()) return;
    std::string title;
    const auto& chapters = book->chapters();
    // A chapter index past the chapter list, or a chapter without a title, leaves the title empty.
    if (chapter < static_cast<std::int32_t>(chapters.size()))
        title = chapters[chapter]->title().value_or("");
    for (ZTBookSearchResult& record : searchText(text->plainText(), aim)) {
        // Cancellation is checked before each match is handed over, so a cancelled search can stop
        // partway through a chapter.
        if (operation.isCancelled()) return;
        record.chapter = title;
        record.chapterIndex = chapter;
        foundation::RunLoop::performOnMain(
            [screen, record, generation] {
                auto self = screen.lock();
                // The row is kept only if the screen still exists and no newer search or
                // disappearance has bumped generation_ since this search began.
                if (self && self->generation_ == generation) self->getResult(record);
            },
            true);
    }
}

void ZTBookSearchC::getResult(const std::optional<ZTBookSearchResult>& record) {
    if (!record) return;
    result_.push_back(*record);
    // The whole table is reloaded for each added row.
    tableView()->reloadData();
}

int ZTBookSearchC::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(result_.size());
}

std::shared_ptr<ui::TableViewCell> ZTBookSearchC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                        const ui::IndexPath& path) {
    auto cell = tableView.dequeueReusableCell("Cell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "Cell");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->textLabel()->setFont(ui::Font::systemFont(14));
    // at throws if the row is past the results.
    const ZTBookSearchResult& record = result_.at(path.row);
    cell->textLabel()->setText(record.result);
    cell->detailTextLabel()->setText(record.chapter);
    return cell;
}

void ZTBookSearchC::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // Rows outside the results are ignored.
    if (path.row < 0 || path.row >= static_cast<int>(result_.size())) return;
    const ZTBookSearchResult& record = result_[path.row];
    const ZTBookPoint old = book_->lastTimePoint();
    // Chapter and offset come from the match; page and length are kept from the old point.
    book_->setLastTimePoint({record.chapterIndex, old.page, record.location, old.length});
    if (auto d = delegate_.lock()) d->onBookReadPointChang();
}
