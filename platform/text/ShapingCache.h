#pragma once
// Glyphs of short runs of text (one CJK character, one word between spaces)
// as a font shapes them, kept for the whole process: a book repeats the same
// few thousand characters and words, and shaping them again is most of the
// cost of laying its text out. Bounded in size; the entries used least
// recently go first. Safe to use from any thread.
//
// A font is named by what makes it shape as it does (its description with
// an absolute size, the language and script of the text), not by the Pango
// object, so that the threads' separate font maps share entries.

#include <pango/pango.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace text {

struct ShapedRun {
    std::vector<PangoGlyphInfo> glyphs;
    std::vector<int> clusters;  // byte offset in the run of each glyph's cluster
    // The width of each character, a cluster's shared evenly as Pango does.
    std::vector<int> charWidths;
    // The logical extents of the glyphs: from the baseline, down positive.
    int top = 0;
    int bottom = 0;
};

class ShapingCache {
  public:
    explicit ShapingCache(std::size_t capacityBytes);
    ~ShapingCache();
    ShapingCache(const ShapingCache&) = delete;
    ShapingCache& operator=(const ShapingCache&) = delete;

    // The process's cache (32 MiB).
    static ShapingCache& shared();

    // A number standing for a font key, the same for the same key on every
    // thread.
    using FontId = std::uint32_t;
    static FontId fontId(std::string_view fontKey);
    // The number of the font and analysis an item is shaped with (its
    // description with an absolute size, language, script, level and
    // gravity, and each attribute of the item that changes its glyphs:
    // font features, letter spacing, shown invisibles, a change of case),
    // kept with the font object.
    static FontId fontId(const PangoAnalysis& analysis);

    std::shared_ptr<const ShapedRun> find(FontId font, std::string_view run);
    void insert(FontId font, std::string_view run, std::shared_ptr<const ShapedRun> shaped);

    std::size_t sizeBytes() const;
    std::size_t entries() const;
    // Lets go of every entry, and each thread's recent runs in front of it;
    // runs already handed out stay whole.
    void clear();
    std::size_t capacityBytes() const { return capacity_; }

  private:
    struct Shard;
    std::size_t capacity_;
    std::unique_ptr<Shard[]> shards_;
};

// The run's glyphs from the cache, shaped and kept on a miss. `paragraph` is
// the text the run is part of (the context shaping sees); `font` is
// ShapingCache::fontId of `analysis`.
std::shared_ptr<const ShapedRun> shapedRun(std::string_view run, std::string_view paragraph,
                                           const PangoAnalysis& analysis,
                                           ShapingCache::FontId font);

}  // namespace text
