/*
 * Keeps one process-wide atomic counter per EnginePath, bumped from any thread and read or reset
 * for benchmarks and diagnosis. A snapshot loads each counter on its own, so counts taken while
 * other threads are counting need not belong to a single moment.
 */
#include "platform/text/EnginePaths.h"

#include <atomic>

namespace text {
namespace {

// Indexed by the enum's value and sized by Count, so every path before Count has its own slot. It
// starts at zero as a namespace-scope static.
std::array<std::atomic<std::uint64_t>, static_cast<std::size_t>(EnginePath::Count)> counters{};

}  // namespace

void countEnginePath(EnginePath path) {
    // Relaxed ordering is enough, since only the totals are wanted and no other memory is
    // published through them.
    counters[static_cast<std::size_t>(path)].fetch_add(1, std::memory_order_relaxed);
}

EnginePathCounts enginePathCounts() {
    EnginePathCounts out;
    for (std::size_t i = 0; i < counters.size(); ++i)
        out.counts[i] = counters[i].load(std::memory_order_relaxed);
    return out;
}

void resetEnginePathCounts() {
    for (auto& counter : counters) counter.store(0, std::memory_order_relaxed);
}

// Pairs each engine path with its Pango counterpart, as in "itemized: direct 7 / Pango 1". It ends
// with the bare count of Pango layouts made.
std::string EnginePathCounts::describe() const {
    auto pair = [this](const char* what, EnginePath own, const char* ownName, EnginePath pango,
                       const char* pangoName) {
        return std::string(what) + ": " + ownName + " " + std::to_string((*this)[own]) + " / " +
               pangoName + " " + std::to_string((*this)[pango]);
    };
    return pair("paragraphs", EnginePath::EngineBreaker, "breaker", EnginePath::PangoLayout,
                "Pango layout") +
           "; " +
           pair("itemized", EnginePath::DirectItems, "direct", EnginePath::PangoItems, "Pango") +
           "; " +
           pair("break rules", EnginePath::PairwiseBreaks, "pairwise", EnginePath::PangoBreaks,
                "Pango") +
           "; " +
           pair("runs shaped", EnginePath::HarfBuzzShaping, "HarfBuzz", EnginePath::PangoShaping,
                "Pango") +
           "; " +
           pair("lines drawn", EnginePath::OwnDrawing, "own", EnginePath::PangoDrawing, "Pango") +
           "; Pango layouts made " + std::to_string((*this)[EnginePath::PangoLayoutsMade]);
}

}  // namespace text
