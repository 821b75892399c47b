// Drawing a ShapedParagraph's lines from the glyphs they were measured with,
// as Pango's cairo renderer draws a line of a layout: the same glyph
// positions, colours, rises and underlines, so a page looks as it did when
// Pango's layout drew it, and shows exactly the lines that were counted.

#include <pango/pangocairo.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/text/ParagraphAttributes.h"
#include "platform/text/ShapedParagraph.h"

namespace text {

namespace {

// What a stretch of text is drawn in; Pango's renderer starts a run where
// it changes.
struct Paint {
    std::optional<graphics::Color> color;
    bool underline = false;
    bool operator==(const Paint&) const = default;
};

struct Glyph {
    PangoGlyph glyph = 0;
    int x = 0;  // from the line's start, offset included (Pango units)
    int y = 0;  // the glyph's own offset
};

struct Run {
    const PangoAnalysis* analysis = nullptr;
    int start = 0;  // characters
    int end = 0;
    int shift = 0;  // of the glyphs, down from the line's baseline
    Paint paint;
    std::vector<Glyph> glyphs;
};

// As Pango's cairo renderer sets the colour of text or of an underline: the
// cairo source stays where the text names none.
void setColor(cairo_t* context, const std::optional<graphics::Color>& color) {
    if (!color) return;
    const double alpha = color->a < 1 ? colorChannel(color->a) / 65535. : 1.;
    cairo_set_source_rgba(context, colorChannel(color->r) / 65535., colorChannel(color->g) / 65535.,
                          colorChannel(color->b) / 65535., alpha);
}

// An underline waiting to be drawn: runs next to each other at the same
// height share one, as in Pango's renderer.
struct Underline {
    bool pending = false;
    PangoRectangle rect{};  // Pango units, from the line's origin
    std::optional<graphics::Color> color;

    void draw(cairo_t* context, double x, double baseline) {
        if (!pending) return;
        pending = false;
        cairo_save(context);
        setColor(context, color);
        cairo_rectangle(context, x + double(rect.x) / PANGO_SCALE,
                        baseline + double(rect.y) / PANGO_SCALE, double(rect.width) / PANGO_SCALE,
                        double(rect.height) / PANGO_SCALE);
        cairo_fill(context);
        cairo_restore(context);
    }
};

// The ink of a run's glyphs, from the run's origin, as
// pango_glyph_string_extents gives it.
PangoRectangle inkOf(const Run& run, int runX) {
    PangoRectangle ink{};
    bool any = false;
    for (const Glyph& g : run.glyphs) {
        PangoRectangle glyph;
        pango_font_get_glyph_extents(run.analysis->font, g.glyph, &glyph, nullptr);
        if (glyph.width == 0 || glyph.height == 0) continue;
        const int x = g.x - runX + glyph.x, y = g.y + glyph.y;
        if (!any) {
            ink = {x, y, glyph.width, glyph.height};
            any = true;
            continue;
        }
        const int right = std::max(ink.x + ink.width, x + glyph.width);
        const int bottom = std::max(ink.y + ink.height, y + glyph.height);
        ink.x = std::min(ink.x, x);
        ink.y = std::min(ink.y, y);
        ink.width = right - ink.x;
        ink.height = bottom - ink.y;
    }
    return ink;
}

}  // namespace

bool ShapedParagraph::drawLine(cairo_t* context, std::size_t lineIndex, double x,
                               double baseline) const {
    if (lineIndex >= lines_.size()) return false;
    const Line& line = lines_[lineIndex];
    // The origin as Pango's renderer takes it: the current point, which
    // cairo keeps in fixed point.
    cairo_move_to(context, x, baseline);
    cairo_get_current_point(context, &x, &baseline);
    // Where each character of the line begins, as set.
    std::vector<int> xs(static_cast<std::size_t>(line.end - line.start) + 1, 0);
    for (int c = line.start; c < line.end; ++c)
        xs[c - line.start + 1] = xs[c - line.start] + drawn_[c];
    auto xOf = [&](int c) { return xs[c - line.start]; };

    // The paint of each character, from the string's runs.
    const auto& stringRuns = string_.runs();
    std::size_t stringRun = 0;
    auto paintOf = [&](int c) {
        const std::size_t byte = stringByte(c);
        if (stringRun >= stringRuns.size() || byte < stringRuns[stringRun].byteStart ||
            byte >= stringRuns[stringRun].byteStart + stringRuns[stringRun].byteLength) {
            auto after = std::upper_bound(
                stringRuns.begin(), stringRuns.end(), byte,
                [](std::size_t b, const AttributedString::Run& run) { return b < run.byteStart; });
            stringRun = static_cast<std::size_t>(after - stringRuns.begin()) - 1;
        }
        Paint paint;
        if (stringRun < stringRuns.size()) {
            paint.color = stringRuns[stringRun].attributes.color;
            paint.underline = stringRuns[stringRun].attributes.underline;
        }
        return paint;
    };

    std::vector<Run> runs;
    bool missing = false;
    LineBaseline lineBaseline;
    for (auto it = firstItemOf(line); it != items_.end() && it->firstChar < line.end; ++it) {
        const Item& item = *it;
        const int from = std::max(line.start, item.firstChar);
        const int to = std::min(line.end, item.firstChar + item.numChars);
        if (from >= to || !item.item->analysis.font) continue;
        const int shift = shiftOf(item, lineBaseline);
        if (item.segments.empty()) continue;  // a separator, a tab, a picture's room
        // A run for each stretch of one paint.
        const std::size_t firstRun = runs.size();
        for (int c = from; c < to; ++c) {
            Paint paint = paintOf(c);
            if (runs.size() == firstRun || !(runs.back().paint == paint)) {
                if (runs.size() > firstRun) runs.back().end = c;
                runs.push_back({&item.item->analysis, c, to, shift, std::move(paint), {}});
            }
        }
        std::size_t run = firstRun;
        forEachRun(item, from, to, [&](int firstChar, const ShapedRun& shaped) {
            const int base = charBytes_[firstChar];
            int cluster = -1, inCluster = 0;
            for (std::size_t g = 0; g < shaped.glyphs.size(); ++g) {
                const PangoGlyphInfo& info = shaped.glyphs[g];
                const int character =
                    static_cast<int>(std::lower_bound(charBytes_.begin() + firstChar,
                                                      charBytes_.end(), base + shaped.clusters[g]) -
                                     charBytes_.begin());
                if (character != cluster) {
                    cluster = character;
                    inCluster = 0;
                }
                while (run + 1 < runs.size() && character >= runs[run].end) ++run;
                if (info.glyph != PANGO_GLYPH_EMPTY) {
                    if (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) missing = true;
                    runs[run].glyphs.push_back({info.glyph,
                                                xOf(character) + inCluster + info.geometry.x_offset,
                                                info.geometry.y_offset});
                }
                inCluster += info.geometry.width;
            }
        });
    }
    if (missing) return false;

    Underline underline;
    for (const Run& run : runs) {
        const int runX = xOf(run.start);
        if (underline.pending && (!run.paint.underline || underline.color != run.paint.color))
            underline.draw(context, x, baseline);
        if (!run.glyphs.empty()) {
            const double baseX = x + double(runX) / PANGO_SCALE;
            const double baseY = baseline + double(run.shift) / PANGO_SCALE;
            std::vector<cairo_glyph_t> glyphs;
            glyphs.reserve(run.glyphs.size());
            for (const Glyph& g : run.glyphs) {
                glyphs.push_back({g.glyph, baseX + double(g.x - runX) / PANGO_SCALE,
                                  g.y ? baseY + double(g.y) / PANGO_SCALE : baseY});
            }
            cairo_save(context);
            setColor(context, run.paint.color);
            cairo_set_scaled_font(
                context, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run.analysis->font)));
            cairo_show_glyphs(context, glyphs.data(), static_cast<int>(glyphs.size()));
            cairo_restore(context);
        }
        if (!run.paint.underline) continue;
        PangoFontMetrics* metrics =
            pango_font_get_metrics(run.analysis->font, run.analysis->language);
        const int thickness = pango_font_metrics_get_underline_thickness(metrics);
        const int position = pango_font_metrics_get_underline_position(metrics);
        pango_font_metrics_unref(metrics);
        const PangoRectangle ink = inkOf(run, runX);
        const int width = xOf(run.end) - runX;
        // Below the run's own baseline, where its glyphs stand.
        PangoRectangle rect{runX + std::min(ink.x, 0), run.shift - position,
                            std::max(ink.width, width), thickness};
        if (underline.pending && rect.y == underline.rect.y &&
            rect.height == underline.rect.height) {
            underline.rect.width = rect.x + rect.width - underline.rect.x;
        } else {
            underline.draw(context, x, baseline);
            underline = {true, rect, run.paint.color};
        }
    }
    underline.draw(context, x, baseline);
    return true;
}

}  // namespace text
