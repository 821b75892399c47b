#pragma once
// Counts of the ways the engine took with the text it set, for benchmarks and
// diagnosis: whether a paragraph was broken into lines by the engine's own
// breaker or by a Pango layout; for the engine's breaker, whether its items
// came from the direct itemizer or Pango's and its break rules from the
// pairwise table or Pango's; whether a run missing from the shaping cache
// was shaped by HarfBuzz directly or through Pango; whether a line was drawn
// from the engine's own glyphs or by Pango; and how many Pango layouts of a
// paragraph (or a piece of one) were made. Counted on every thread, for the
// whole process.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace text {

enum class EnginePath : std::size_t {
    EngineBreaker,  // paragraphs laid out
    PangoLayout,
    DirectItems,  // paragraphs itemized by the engine's breaker
    PangoItems,
    PairwiseBreaks,  // paragraphs given break rules by the engine's breaker
    PangoBreaks,
    HarfBuzzShaping,  // runs shaped on a miss of the shaping cache
    PangoShaping,
    OwnDrawing,  // lines drawn
    PangoDrawing,
    PangoLayoutsMade,  // Pango layouts of a paragraph or a piece of one, for any use
    Count
};

void countEnginePath(EnginePath path);

struct EnginePathCounts {
    std::array<std::uint64_t, static_cast<std::size_t>(EnginePath::Count)> counts{};

    std::uint64_t operator[](EnginePath path) const {
        return counts[static_cast<std::size_t>(path)];
    }
    // One line: "paragraphs: breaker 10 / Pango layout 2; ...".
    std::string describe() const;
};

EnginePathCounts enginePathCounts();
void resetEnginePathCounts();

}  // namespace text
