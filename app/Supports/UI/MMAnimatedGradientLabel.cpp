/*
 * Draws the label's text itself with Cairo. The text becomes UTF-16 units, their glyph ids are
 * read from the font's character map, and a Cairo face built from the font's file draws them as
 * one glyph run. A textLength_ of -1 marks the ids as stale; setting the text or running
 * awakeFromNib sets it, and the next draw recomputes them. After the text and an optional shadow
 * are shown, the glyph outlines become the clip, so the sweeping band lights only the letters.
 */
#include "app/Supports/UI/MMAnimatedGradientLabel.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>

#include "app/Supports/UI/GlyphLookup.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Utf16.h"
#include "platform/graphics/FontFaceKeeping.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/TextRenderer.h"

namespace {

const char* const kDefaultText = " \u25C0 \u6ED1\u52A8\u3000\u3000";  // " ◀ 滑动" + two U+3000

// Copies the UTF-16 string into the vector form glyphsForCharacters takes; a character beyond
// U+FFFF gives two units.
std::vector<std::uint16_t> utf16Units(const std::string& s) {
    const std::u16string units = foundation::toUtf16(s);
    return {units.begin(), units.end()};
}

// The font's face for Cairo, made from the file fontconfig picks.
cairo_font_face_t* faceFor(const graphics::Font& font) {
    // With no file from fontconfig the face is null, and draw then shows nothing.
    auto file = GlyphLookup::fontFileFor(font);
    if (!file) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file->path.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, file->index);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    // Its file stays open: cairo would close it under the text engine's
    // threads, as it would theirs.
    graphics::keepFontFace(face, file->path, file->index);
    return face;
}

}  // namespace

MMAnimatedGradientLabel::MMAnimatedGradientLabel() : MMAnimatedGradientLabel(calculateFrame()) {}

MMAnimatedGradientLabel::MMAnimatedGradientLabel(const ui::Rect& frame)
    : Label(frame), sweep_([this] { return bounds().width(); }, [this] { setNeedsDisplay(); }) {
    awakeFromNib();
}

MMAnimatedGradientLabel::MMAnimatedGradientLabel(const std::string& text, const ui::Rect& frame)
    : MMAnimatedGradientLabel(frame) {
    setTextToDisplay(text);
}

void MMAnimatedGradientLabel::awakeFromNib() {
    setTextAlignment(ui::TextAlignment::Left);
    setBackgroundColor(ui::Color::black().withAlpha(0.8));
    setFont(graphics::Font::named("Heiti SC", kFontSize));
    // An empty text to display falls back to the default text, so the label never shows an empty
    // string.
    setText(textToDisplay_.empty() ? kDefaultText : textToDisplay_);
    setTextColor(ui::Color::darkGray());
    // Marks the glyph ids stale so the next draw looks them up for the new text and font.
    textLength_ = -1;
    sweep_.reset();
}

void MMAnimatedGradientLabel::setTextToDisplay(const std::string& text) {
    textToDisplay_ = text;
    setText(text.empty() ? kDefaultText : text);
    textLength_ = -1;
}

ui::Rect MMAnimatedGradientLabel::calculateFrame() const {
    ui::Size size;
    if (!textToDisplay_.empty()) {
        graphics::TextStyle style{graphics::Font::named("Heiti SC", kFontSize)};
        size = graphics::TextRenderer::measure(textToDisplay_, style).size;
    }
    foundation::logDebug("size: %f, %f", size.width, size.height);
    return {0, 0, size.width, size.height};
}

void MMAnimatedGradientLabel::computeGlyphs() {
    const auto units = utf16Units(text());
    glyphs_.assign(units.size(), 0);
    // The count is ignored as the label always did; with surrogate pairs
    // the last slots stay 0 and are not drawn.
    const std::size_t written =
        GlyphLookup::glyphsForCharacters(font(), units.data(), glyphs_.data(), units.size());
    glyphs_.resize(std::min(written, glyphs_.size()));
    // Any value of 0 or more marks the ids fresh; draw checks only for a negative value.
    textLength_ = static_cast<int>(units.size());
}

cairo_font_face_t* MMAnimatedGradientLabel::face() {
    // Rebuilds the face only when none exists or the label's font changed since it was made; reset
    // destroys the old face through FaceDeleter.
    if (!face_ || !(faceFont_ == font())) {
        face_.reset(faceFor(font()));
        faceFont_ = font();
    }
    return face_.get();
}

void MMAnimatedGradientLabel::draw(graphics::Painter& painter) {
    if (textLength_ < 0) computeGlyphs();
    cairo_font_face_t* face = this->face();
    if (!face || glyphs_.empty()) return;
    cairo_t* cr = painter.context();
    painter.save();
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, font().size);
    // Lays the glyphs end to end: each one's x is the sum of the advances before it, so x ends as
    // the run's width.
    std::vector<cairo_glyph_t> run(glyphs_.size());
    double x = 0;
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        run[i] = {glyphs_[i], x, 0};
        cairo_text_extents_t ext;
        cairo_glyph_extents(cr, &run[i], 1, &ext);
        x += ext.x_advance;
    }
    const ui::Rect b = bounds();
    const double p = font().size;
    switch (textAlignment()) {
        case ui::TextAlignment::Center:
            alignment_.x = b.width() / 2 - 0.4 * x;
            break;
        case ui::TextAlignment::Right:
            // Right alignment puts the run's end at the right edge: bounds 300 wide and a run 120
            // wide start at 180.
            alignment_.x = b.width() - x;
            break;
        default:
            alignment_.x = 0;
            break;
    }
    // The baseline sits below the middle: in a label 40 high with font size 28 it is at 20 + 7 +
    // 1.2 = 28.2.
    alignment_.y = b.height() / 2 + p / 4 + 1.2;
    auto placed = run;
    for (auto& g : placed) {
        g.x += alignment_.x;
        g.y += alignment_.y;
    }
    // The shadow is shown first, shifted by the shadow offset, so the text is painted over it.
    if (shadowColor()) {
        auto shadow = placed;
        for (auto& g : shadow) {
            g.x += shadowOffset().width;
            g.y += shadowOffset().height;
        }
        const ui::Color s = *shadowColor();
        cairo_set_source_rgba(cr, s.r, s.g, s.b, s.a * painter.alpha());
        cairo_show_glyphs(cr, shadow.data(), static_cast<int>(shadow.size()));
    }
    const ui::Color c = textColor();
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * painter.alpha());
    cairo_show_glyphs(cr, placed.data(), static_cast<int>(placed.size()));
    // The highlight shows only inside the glyphs.
    cairo_new_path(cr);
    cairo_glyph_path(cr, placed.data(), static_cast<int>(placed.size()));
    cairo_clip(cr);
    sweep_.draw(painter, b);
    painter.restore();
}
