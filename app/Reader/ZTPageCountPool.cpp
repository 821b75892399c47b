#include "app/Reader/ZTPageCountPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "app/Books/ZTBook.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Thread.h"
#include "platform/graphics/FontSystem.h"
#include "platform/text/ShapingReuse.h"

namespace {

constexpr int kMaxWidth = 8;

// The chapters' sizes and the order they are taken in. The size of a
// chapter is that of its file (one that cannot be measured counts as empty).
// They are taken largest first, ties in book order: the longest chapter
// bounds how soon the count can end, so it is begun first.
struct Plan {
    std::vector<std::int32_t> order;
    std::uintmax_t total = 0;
    std::uintmax_t largest = 0;
};

Plan planOf(ZTBook& book, std::int32_t chapters) {
    const auto& known = book.getChapters();
    const std::filesystem::path folder = book.bookFolderPath();
    std::vector<std::pair<std::uintmax_t, std::int32_t>> sized;
    Plan plan;
    for (std::int32_t index = 0; index < chapters; ++index) {
        std::uintmax_t size = 0;
        if (static_cast<std::size_t>(index) < known.size() && known[index]) {
            std::error_code error;
            size = std::filesystem::file_size(folder / known[index]->spinePath(), error);
            if (error) size = 0;
        }
        sized.emplace_back(size, index);
        plan.total += size;
        plan.largest = std::max(plan.largest, size);
    }
    std::stable_sort(sized.begin(), sized.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [size, index] : sized) plan.order.push_back(index);
    return plan;
}

// The threads a count takes: as many as the largest chapter goes into the
// whole book, at most the pool's width. More cannot end the count sooner
// than the largest chapter, and each thread adds its own first use of the
// fonts and its own memory.
int threadsOf(const Plan& plan, int width) {
    const auto chapters = static_cast<int>(plan.order.size());
    int threads = std::min(width, chapters);
    if (plan.largest > 0) {
        const std::uintmax_t needed = (plan.total + plan.largest - 1) / plan.largest;
        threads = static_cast<int>(std::min<std::uintmax_t>(threads, needed));
    }
    return std::max(threads, 1);
}

// What the counting threads share for one count.
struct Shared {
    ZTBook& book;
    const std::vector<graphics::Rect>& rects;
    const ZTReaderServices& services;
    const ZTPageCountPool::Stop& stop;
    ZTPageCountPool::Counts& counts;
    const std::int32_t chapters;
    const std::vector<std::int32_t>& order;
    std::atomic<std::int32_t> next{0};
    std::atomic<bool> stopped{false};
    std::mutex failureMutex{};
    std::exception_ptr failure{};

    void countChapter(std::int32_t index) {
        foundation::ThreadScope scope;
        // The chapter's text and layouts die before the thread takes another.
        auto text = services.chapterText(book, index, true);
        // Each paragraph is itemized and shaped once for all the page sizes.
        std::optional<text::ShapingReuse> reuse;
        if (rects.size() > 1) reuse.emplace(text);
        for (std::size_t r = 0; r < rects.size(); ++r)
            counts[r][index] = services.typesetter->countPages(rects[r], text);
    }

    // The next chapter's place in the order; `chapters` or more when none
    // is left.
    std::int32_t take() { return next.fetch_add(1); }

    // Counts the chapter taken, unless the count stops: false when it has.
    // A chapter is taken before asking `stop`, so a stop that comes after
    // the last one was taken leaves the count complete, as it does chapter
    // by chapter.
    bool countTaken(std::int32_t taken) {
        if (stopped.load() || taken >= chapters) return false;
        const std::int32_t index = order[taken];
        if (stop && stop()) {
            stopped.store(true);
            return false;
        }
        try {
            countChapter(index);
        } catch (...) {
            std::lock_guard lock(failureMutex);
            if (!failure) failure = std::current_exception();
            stopped.store(true);
            return false;
        }
        return true;
    }

    // Takes chapters until none is left or the count stops.
    void work() {
        while (countTaken(take())) {
        }
    }
};

}  // namespace

int ZTPageCountPool::threadsFor(ZTBook& book) const {
    return threadsOf(planOf(book, std::max(book.numberOfChapters(), 0)), width_);
}

int ZTPageCountPool::defaultWidth() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kMaxWidth);
}

ZTPageCountPool::ZTPageCountPool(int width) : width_(std::clamp(width, 1, kMaxWidth)) {}

bool ZTPageCountPool::count(ZTBook& book, const std::vector<graphics::Rect>& rects,
                            const ZTReaderServices& services, const Stop& stop,
                            Counts& counts) const {
    const std::int32_t chapters = std::max(book.numberOfChapters(), 0);
    counts.assign(rects.size(), std::vector<std::int32_t>(chapters, 0));
    const Plan plan = planOf(book, chapters);
    Shared shared{book, rects, services, stop, counts, chapters, plan.order};
    // The calling thread takes the largest chapter, and keeps its fonts
    // for the whole count: most likely a context already warm, where the
    // other threads may have to set theirs up.
    const std::int32_t first = shared.take();
    std::vector<std::thread> helpers;
    const int threads = threadsOf(plan, width_);
    for (int i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back([&shared] {
                foundation::setCurrentThreadName("page-count");
                shared.work();
            });
        } catch (const std::system_error& error) {
            // Fewer threads only make the count slower.
            foundation::logWarning("page count: no thread (%s)", error.what());
            break;
        }
    }
    {
        graphics::FontSystem::ContextLease fonts;
        if (shared.countTaken(first)) shared.work();
    }
    for (auto& helper : helpers) helper.join();
    if (shared.failure) std::rethrow_exception(shared.failure);
    return !shared.stopped.load();
}
