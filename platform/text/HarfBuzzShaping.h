#pragma once
// A run of text shaped by HarfBuzz in the item's font, with the glyphs,
// positions and clusters Pango's shaper gives, without its costs per call: a
// font object made for each run, callbacks for every glyph, a glyph string
// to copy out of. A run Pango's shaper treats apart (a font missing one of
// its characters, shown spaces or ignorables, a text transform, font
// features, a hyphen to add, vertical or right-to-left text) is left to it.

#include <pango/pango.h>

#include <string_view>
#include <vector>

namespace text {

// Shapes `run`, part of `paragraph` (the context shaping sees), into
// `glyphs` and `clusters` (byte offsets in the run) as
// pango_shape_with_flags does with no flags; false, with both left empty,
// where it has to be left to Pango.
bool shapeWithHarfBuzz(std::string_view run, std::string_view paragraph,
                       const PangoAnalysis& analysis, std::vector<PangoGlyphInfo>& glyphs,
                       std::vector<int>& clusters);

}  // namespace text
