/*
 * Keeps, per thread, the paragraph layouts made most recently, keyed by string, paragraph start,
 * from, box size, drawing kind and forced breaks. layout() searches the list, moves a hit to the
 * front, or else makes the layout, puts it first and drops entries from the back until under both
 * bounds. clear() bumps a shared generation counter, and kept() empties a thread's cache when its
 * stored generation differs.
 */
#include "platform/text/ParagraphLayoutCache.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <list>

namespace text::ParagraphLayoutCache {

namespace {

// A chapter's long paragraph and the few around it on the pages a reader
// has open, in both kinds (drawn, and for placing runs).
constexpr std::size_t kMostLayouts = 16;
constexpr std::size_t kMostBytes = 1 << 20;

// Compared by kept() on each access, so one clear() reaches every thread lazily.
std::atomic<std::uint64_t> generation{0};

struct Entry {
    AttributedStringPtr string;
    std::size_t paragraphStart = 0;
    std::size_t from = 0;
    graphics::Size box;
    bool forDrawing = false;
    std::vector<std::size_t> forcedBreaks;
    // The paragraph's byteLength, counted against kMostBytes; the layout's own memory is not
    // counted.
    std::size_t bytes = 0;
    std::shared_ptr<const ParagraphLayout> layout;
};

struct Kept {
    std::uint64_t generation = 0;
    std::list<Entry> entries;  // most recently used first
    std::size_t bytes = 0;

    void clear() {
        entries.clear();
        bytes = 0;
    }
};

Kept& kept() {
    thread_local Kept cache;
    const std::uint64_t now = generation.load(std::memory_order_acquire);
    if (cache.generation != now) {
        cache.clear();
        cache.generation = now;
    }
    return cache;
}

}  // namespace

std::shared_ptr<const ParagraphLayout> layout(const AttributedStringPtr& string,
                                              const ParagraphSpan& paragraph, std::size_t from,
                                              graphics::Size box, bool forDrawing,
                                              const std::vector<std::size_t>& forcedBreaks) {
    Kept& cache = kept();
    auto found = std::find_if(cache.entries.begin(), cache.entries.end(), [&](const Entry& e) {
        return e.string == string && e.paragraphStart == paragraph.start && e.from == from &&
               e.box.width == box.width && e.box.height == box.height &&
               e.forDrawing == forDrawing && e.forcedBreaks == forcedBreaks;
    });
    if (found != cache.entries.end()) {
        // Moves the hit to the front without copying; found still points at it.
        cache.entries.splice(cache.entries.begin(), cache.entries, found);
        return found->layout;
    }
    Entry entry{string,       paragraph.start,      from,   box, forDrawing,
                forcedBreaks, paragraph.byteLength, nullptr};
    entry.layout = std::make_shared<const ParagraphLayout>(*string, paragraph, from, box,
                                                           forDrawing, forcedBreaks);
    // Taken before the move so the caller's pointer does not read a moved-from entry.
    auto layout = entry.layout;
    cache.bytes += entry.bytes;
    cache.entries.push_front(std::move(entry));
    // size() > 1 keeps the new entry even alone: a 2 MiB paragraph empties the rest but is still
    // kept and returned.
    while (cache.entries.size() > 1 &&
           (cache.entries.size() > kMostLayouts || cache.bytes > kMostBytes)) {
        cache.bytes -= cache.entries.back().bytes;
        cache.entries.pop_back();
    }
    return layout;
}

std::size_t entries() {
    return kept().entries.size();
}

void clear() {
    // Every thread's cache, this one's included, is emptied on its next kept() call.
    generation.fetch_add(1, std::memory_order_acq_rel);
    kept().clear();
}

}  // namespace text::ParagraphLayoutCache
