#include "app/Reader/ZTPageCountPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "app/Books/ZTBook.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Thread.h"

namespace {

constexpr int kMaxWidth = 8;

// The chapters by the size of their files, largest first (a chapter that
// cannot be measured counts as empty), so that the longest chapter, which
// bounds how soon the count can end, is begun first; ties in book order.
std::vector<std::int32_t> largestFirst(ZTBook& book, std::int32_t chapters) {
    const auto& known = book.getChapters();
    const std::filesystem::path folder = book.bookFolderPath();
    std::vector<std::pair<std::uintmax_t, std::int32_t>> sized;
    for (std::int32_t index = 0; index < chapters; ++index) {
        std::uintmax_t size = 0;
        if (static_cast<std::size_t>(index) < known.size() && known[index]) {
            std::error_code error;
            size = std::filesystem::file_size(folder / known[index]->spinePath(), error);
            if (error) size = 0;
        }
        sized.emplace_back(size, index);
    }
    std::stable_sort(sized.begin(), sized.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::int32_t> order;
    for (const auto& [size, index] : sized) order.push_back(index);
    return order;
}

// What the counting threads share for one count.
struct Shared {
    ZTBook& book;
    const std::vector<graphics::Rect>& rects;
    const ZTReaderServices& services;
    const ZTPageCountPool::Stop& stop;
    ZTPageCountPool::Counts& counts;
    const std::int32_t chapters;
    const std::vector<std::int32_t> order = largestFirst(book, chapters);
    std::atomic<std::int32_t> next{0};
    std::atomic<bool> stopped{false};
    std::mutex failureMutex{};
    std::exception_ptr failure{};

    void countChapter(std::int32_t index) {
        foundation::ThreadScope scope;
        // The chapter's text and layouts die before the thread takes another.
        auto text = services.chapterText(book, index, true);
        for (std::size_t r = 0; r < rects.size(); ++r)
            counts[r][index] = services.typesetter->countPages(rects[r], text);
    }

    // Takes chapters until none is left or the count stops. A chapter is
    // taken before asking `stop`, so a stop that comes after the last one
    // was taken leaves the count complete, as it does chapter by chapter.
    void work() {
        while (!stopped.load()) {
            const std::int32_t taken = next.fetch_add(1);
            if (taken >= chapters) return;
            const std::int32_t index = order[taken];
            if (stop && stop()) {
                stopped.store(true);
                return;
            }
            try {
                countChapter(index);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
                stopped.store(true);
            }
        }
    }
};

}  // namespace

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
    Shared shared{book, rects, services, stop, counts, chapters};
    std::vector<std::thread> helpers;
    for (int i = 1; i < std::min(width_, chapters); ++i) {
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
    shared.work();
    for (auto& helper : helpers) helper.join();
    if (shared.failure) std::rethrow_exception(shared.failure);
    return !shared.stopped.load();
}
