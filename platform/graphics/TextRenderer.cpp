/*
 * Builds a Pango layout from a string and a text style, then measures it or draws it into a
 * painter's cairo context. layOut takes wrapping, truncation and alignment from the style and a
 * line limit from the style and the height. It then unites the logical extents of the lines that
 * limit shows. measure rounds that extent up; draw clips to its band and paints the shadow, then
 * the text.
 */
#include "platform/graphics/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graphics/FontSystem.h"
#include "platform/graphics/Painter.h"

namespace graphics {
namespace {

// Lines a height allows for this font, never fewer than one.
int linesWithin(Float maxHeight, const Font& font) {
    // A height that is not finite gives 0, which lineLimit and layOut read as no limit. With a
    // line height of 17, both 34 and 33.99999 give 2 lines.
    if (!std::isfinite(maxHeight)) return 0;
    double line = font.lineHeight();
    if (line <= 0) return 1;
    // A little slack so that a height measured earlier for n lines fits n lines.
    return std::max(1, static_cast<int>(std::floor(maxHeight / line + 1e-6)));
}

int lineLimit(const TextStyle& style, Float maxHeight) {
    int byHeight = linesWithin(maxHeight, style.font);
    // A style limit of 0 or less leaves the height's limit. Otherwise the smaller wins, and an
    // unlimited height yields the style's: 3 by height and a style limit of 2 give 2.
    if (style.maxLines <= 0) return byHeight;
    return byHeight > 0 ? std::min(byHeight, style.maxLines) : style.maxLines;
}

PangoWrapMode wrapMode(LineBreakMode mode) {
    return mode == LineBreakMode::CharacterWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR;
}

PangoAlignment pangoAlignment(TextAlignment a) {
    switch (a) {
        case TextAlignment::Center:
            return PANGO_ALIGN_CENTER;
        case TextAlignment::Right:
            return PANGO_ALIGN_RIGHT;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

struct Laid {
    LayoutPtr layout;
    int lines = 0;  // lines shown
    Rect extent;    // logical extent of the lines shown, layout coordinates
};

// The lease must outlive the layout.
Laid layOut(const FontSystem::ContextLease& lease, std::string_view text, const TextStyle& style,
            Float width, Float maxHeight, TextAlignment alignment) {
    Laid laid{lease.newLayout(), 0, {}};
    PangoLayout* layout = laid.layout.get();
    // Pango needs valid UTF-8, so invalid bytes are replaced in a NUL-terminated copy, hence the
    // -1 length; Pango keeps its own copy of the text, so this one is freed at once.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);
    FontDescriptionPtr desc = FontSystem::description(style.font);
    pango_layout_set_font_description(layout, desc.get());
    pango_layout_set_alignment(layout, pangoAlignment(alignment));
    int limit = lineLimit(style, maxHeight);
    if (std::isfinite(width) && width > 0) {
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, wrapMode(style.lineBreak));
        if (style.lineBreak == LineBreakMode::TailTruncation) {
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            // Pango reads a negative height as a count of lines, so the limit decides where the
            // ellipsis goes.
            pango_layout_set_height(layout, limit > 0 ? -limit : -1000000);
        }
    }
    int total = pango_layout_get_line_count(layout);
    laid.lines = limit > 0 ? std::min(limit, total) : total;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // The extent runs from the first shown line's top to the last one's bottom, widening to every
    // line's edges: centred lines spanning 0–80 and 10–60 give 0 to 80.
    for (int i = 0; i < laid.lines; ++i) {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        double lx = logical.x / double(PANGO_SCALE);
        double lw = logical.width / double(PANGO_SCALE);
        double top = logical.y / double(PANGO_SCALE);
        double bottom = top + logical.height / double(PANGO_SCALE);
        if (i == 0) {
            x0 = lx, x1 = lx + lw, y0 = top, y1 = bottom;
        } else {
            x0 = std::min(x0, lx), x1 = std::max(x1, lx + lw), y1 = bottom;
        }
        if (!pango_layout_iter_next_line(iter)) break;
    }
    pango_layout_iter_free(iter);
    laid.extent = {x0, y0, x1 - x0, y1 - y0};
    return laid;
}

void showLayout(cairo_t* cr, PangoLayout* layout, Point at, const Color& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
    cairo_move_to(cr, at.x, at.y);
    pango_cairo_show_layout(cr, layout);
}

}  // namespace

TextMetrics TextRenderer::measure(std::string_view text, const TextStyle& style, Float maxWidth,
                                  Float maxHeight) {
    if (text.empty()) return {};
    FontSystem::ContextLease lease;
    Laid laid = layOut(lease, text, style, maxWidth, maxHeight, TextAlignment::Left);
    // The tiny subtraction keeps floating error from adding a point: 52.0000000005 rounds to 52,
    // while 52.3 rounds to 53.
    return {{std::ceil(laid.extent.width() - 1e-9), std::ceil(laid.extent.height() - 1e-9)},
            laid.lines};
}

void TextRenderer::draw(Painter& painter, std::string_view text, const Rect& rect,
                        const TextStyle& style, const Color& color,
                        const std::optional<TextShadow>& shadow) {
    if (text.empty()) return;
    Rect r = rect.standardized();
    FontSystem::ContextLease lease;
    Laid laid = layOut(lease, text, style, r.width(), r.height(), style.alignment);
    cairo_t* cr = painter.context();
    cairo_save(cr);
    // Clearing the current path makes the rectangles below the whole clip; save and restore keep
    // that clip and the fill rule out of later drawing.
    cairo_new_path(cr);
    // Lines past the limit are laid out but must not show: a band as wide as
    // what may be drawn now. Wider bands overflow cairo's fixed-point
    // coordinates (24.8 bits), which cairo 1.18 turns into an empty clip.
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    // With rect y 10 and an extent from 0 to 34, the band covers 10 to 44; a shadow offset of -1
    // adds a band from 9 to 43.
    cairo_rectangle(cr, left, r.y() + laid.extent.y(), right - left, laid.extent.height());
    if (shadow) {
        cairo_rectangle(cr, left, r.y() + laid.extent.y() + shadow->offset.height, right - left,
                        laid.extent.height());
    }
    // Both rectangles wind the same way, so under the winding rule their overlap stays inside the
    // clip; even-odd would cut it out.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    if (shadow) {
        showLayout(cr, laid.layout.get(),
                   {r.x() + shadow->offset.width, r.y() + shadow->offset.height}, shadow->color,
                   painter.alpha());
    }
    showLayout(cr, laid.layout.get(), r.origin, color, painter.alpha());
    cairo_restore(cr);
}

}  // namespace graphics
