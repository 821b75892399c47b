/*
 * Counts a book's pages off the main thread and publishes the result on it. main runs
 * threadResetLayoutBook, which asks the pool for per-chapter counts in both rectangles and polls a
 * stop test for cancellation or an exited book. It then queues publish on the main thread. publish
 * checks cancellation again, stores per-chapter counts and totals only for a complete count, and
 * posts the finished notification in either case.
 */
#include "app/Reader/ZTReaderLoadChapterOP.h"

#include <algorithm>
#include <numeric>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

ZTReaderLoadChapterOP::ZTReaderLoadChapterOP(std::shared_ptr<ZTBook> book,
                                             const graphics::Rect& pageRectPortrait,
                                             const graphics::Rect& pageRectLandscape,
                                             ZTReaderServices services)
    : book_(std::move(book)),
      pageRectPortrait_(pageRectPortrait),
      pageRectLandscape_(pageRectLandscape),
      services_(std::move(services)) {}

void ZTReaderLoadChapterOP::main() {
    threadResetLayoutBook();
}

void ZTReaderLoadChapterOP::threadResetLayoutBook() {
    ZTPageCountPool::Counts counts;
    // The rectangles go in portrait, landscape order, which is why counts[0] is read as portrait
    // and counts[1] as landscape below.
    const bool complete = pool_.count(
        *book_, {pageRectPortrait_, pageRectLandscape_}, services_,
        [this] { return isCancelled() || book_->isBookExited(); }, counts);
    // A cancelled operation hands nothing to the main thread, so it never posts the finished
    // notification.
    if (isCancelled()) return;
    // The queued lambda holds this shared pointer, so the operation stays alive until publish has
    // run.
    auto self = std::static_pointer_cast<ZTReaderLoadChapterOP>(shared_from_this());
    foundation::RunLoop::performOnMain(
        [self, complete, portrait = std::move(counts[0]), landscape = std::move(counts[1])] {
            self->publish(complete, portrait, landscape);
        },
        true);
}

void ZTReaderLoadChapterOP::publish(bool complete, const std::vector<std::int32_t>& portrait,
                                    const std::vector<std::int32_t>& landscape) {
    // A font change cancels on the main thread too, so a count that is not
    // cancelled here was made entirely at the current font size.
    if (isCancelled()) return;
    if (complete) {
        const auto& chapters = book_->chapters();
        // The shortest size bounds the loop, so mismatched lengths never index past any vector: 10
        // chapters with 8 counts set 8 chapters.
        const std::size_t n = std::min({chapters.size(), portrait.size(), landscape.size()});
        for (std::size_t i = 0; i < n; ++i) {
            chapters[i]->setPageCount(portrait[i]);
            chapters[i]->setPageCountLandscape(landscape[i]);
        }
        // Totals are int sums from 0 of all counts, so an empty vector gives 0.
        book_->setCountOfPages(std::accumulate(portrait.begin(), portrait.end(), 0));
        book_->setCountOfPagesLandscape(std::accumulate(landscape.begin(), landscape.end(), 0));
    }
    bookLayoutFinished();
}

void ZTReaderLoadChapterOP::bookLayoutFinished() {
    foundation::NotificationCenter::defaultCenter().post(KBOOK_LAYOUT_PAGES_FINISHED,
                                                         shared_from_this());
}
