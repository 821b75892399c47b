#include "app/Reader/ZTReaderLoadChapterOP.h"

#include <algorithm>
#include <numeric>
#include <system_error>
#include <thread>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"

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

namespace {

// The threads a count uses: one per core, at most eight, and no more than
// there are chapters.
std::size_t poolSize(std::int32_t chapters) {
    std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(std::min<std::size_t>(cores, 8), 1,
                                   static_cast<std::size_t>(std::max(chapters, 1)));
}

}  // namespace

ZTReaderLoadChapterOP::PassEnd ZTReaderLoadChapterOP::countChapters(
    std::atomic<std::int32_t>& next, std::vector<std::int32_t>& portrait,
    std::vector<std::int32_t>& landscape) {
    const auto chapters = static_cast<std::int32_t>(portrait.size());
    for (;;) {
        if (isCancelled()) return PassEnd::Cancelled;
        if (book_->isBookExited()) return PassEnd::Exited;
        const std::int32_t i = next.fetch_add(1);
        if (i >= chapters) return PassEnd::Complete;
        foundation::ThreadScope scope;
        // Each chapter's text and layout die before the thread takes the next.
        auto text = services_.chapterText(*book_, i, true);
        portrait[static_cast<std::size_t>(i)] =
            services_.typesetter->countPages(pageRectPortrait_, text);
        landscape[static_cast<std::size_t>(i)] =
            services_.typesetter->countPages(pageRectLandscape_, text);
    }
}

void ZTReaderLoadChapterOP::threadResetLayoutBook() {
    const std::int32_t chapters = std::max(book_->numberOfChapters(), 0);
    std::vector<std::int32_t> portrait(static_cast<std::size_t>(chapters), 0);
    std::vector<std::int32_t> landscape(static_cast<std::size_t>(chapters), 0);
    std::atomic<std::int32_t> next{0};
    // The worst end any thread saw: a cancelled count publishes nothing, an
    // exited or failed one only announces its end.
    std::atomic<int> worst{static_cast<int>(PassEnd::Complete)};
    auto work = [&] {
        PassEnd end = PassEnd::Exited;  // a thread that threw leaves the count incomplete
        foundation::runCatchingAll([&] { end = countChapters(next, portrait, landscape); },
                                   "the page count");
        int seen = worst.load();
        while (static_cast<int>(end) > seen &&
               !worst.compare_exchange_weak(seen, static_cast<int>(end))) {
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < poolSize(chapters); ++k) {
        try {
            helpers.emplace_back([&work] {
                foundation::setCurrentThreadName("page count");
                work();
            });
        } catch (const std::system_error&) {
            break;  // the threads there are do the work
        }
    }
    work();
    for (auto& helper : helpers) helper.join();

    const auto end = static_cast<PassEnd>(worst.load());
    if (end == PassEnd::Cancelled) return;
    auto self = std::static_pointer_cast<ZTReaderLoadChapterOP>(shared_from_this());
    foundation::RunLoop::performOnMain(
        [self, complete = end == PassEnd::Complete, portrait = std::move(portrait),
         landscape = std::move(landscape)] { self->publish(complete, portrait, landscape); },
        true);
}

void ZTReaderLoadChapterOP::publish(bool complete, const std::vector<std::int32_t>& portrait,
                                    const std::vector<std::int32_t>& landscape) {
    // A font change cancels on the main thread too, so a count that is not
    // cancelled here was made entirely at the current font size.
    if (isCancelled()) return;
    if (complete) {
        const auto& chapters = book_->chapters();
        const std::size_t n = std::min({chapters.size(), portrait.size(), landscape.size()});
        for (std::size_t i = 0; i < n; ++i) {
            chapters[i]->setPageCount(portrait[i]);
            chapters[i]->setPageCountLandscape(landscape[i]);
        }
        book_->setCountOfPages(std::accumulate(portrait.begin(), portrait.end(), 0));
        book_->setCountOfPagesLandscape(std::accumulate(landscape.begin(), landscape.end(), 0));
    }
    bookLayoutFinished();
}

void ZTReaderLoadChapterOP::bookLayoutFinished() {
    foundation::NotificationCenter::defaultCenter().post(KBOOK_LAYOUT_PAGES_FINISHED,
                                                         shared_from_this());
}
