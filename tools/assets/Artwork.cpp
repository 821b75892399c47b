/*
 * Provides the painting helpers that generated artwork uses. A registry maps each name to a size
 * and a function that paints it, and the helpers draw into a Painter, restoring its saved state
 * wherever they clip. The textures come from a small pseudo-random generator whose seed is passed
 * by value, so the same seed always paints the same pattern, and the order of the draws decides
 * that pattern.
 */
#include "tools/assets/Artwork.h"

#include <cmath>

#include "platform/graphics/TextRenderer.h"

namespace assets {

void add(Registry& r, const std::string& name, Size s, std::function<void(Painter&, Size)> f) {
    // Registering a name again replaces its earlier entry.
    r[name] = {s, std::move(f)};
}

Rect bounds(Size s) {
    return {0, 0, s.width, s.height};
}

void verticalGradient(Painter& p, const Rect& r, const Color& top, const Color& bottom) {
    p.save();
    p.clipToRect(r);
    // The clip confines the gradient to r. The gradient runs from r's top edge to its bottom edge,
    // so its x position does not matter.
    p.drawLinearGradient({0, r.minY()}, {0, r.maxY()}, {{0, top}, {1, bottom}}, true);
    p.restore();
}

void buttonFace(Painter& p, const Rect& r, double radius, const Color& fill, const Color& border) {
    // The half-point inset makes the 1-point border, which is centred on inner's edge, reach
    // exactly to r's edge.
    Rect inner = r.insetBy(0.5, 0.5);
    p.save();
    p.clipToPath(graphics::Path::roundedRect(inner, radius));
    // The fill is lightened 12% toward white at the top and darkened 6% toward black at the
    // bottom. The highlight line one point below the top stops short of each corner by the radius.
    verticalGradient(p, inner, fill.blended(Color::white(), 0.12),
                     fill.blended(Color::black(), 0.06));
    p.setStrokeColor(Color::white().withAlpha(0.35));
    p.setLineWidth(1);
    p.strokeLine({inner.minX() + radius, inner.minY() + 1},
                 {inner.maxX() - radius, inner.minY() + 1});
    // restore removes the rounded clip before the border is stroked, so the border's outer half is
    // not cut off.
    p.restore();
    p.setStrokeColor(border);
    p.setLineWidth(1);
    p.strokeRoundedRect(inner, radius);
}

namespace {
// One linear congruential step on the caller's state, which wraps modulo 2^32. Bits 8 to 23 are
// returned, so results range from 0 to 65535.
unsigned nextRandom(unsigned& state) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) & 0xffff;
}
}  // namespace

void speckledTile(Painter& p, Size s, const Color& base, const Color& speck, int specks,
                  unsigned seed) {
    p.setFillColor(base);
    p.fillRect(bounds(s));
    p.setFillColor(speck);
    for (int i = 0; i < specks; ++i) {
        // Positions are whole points inside the tile, and diameters run from 0.6 to 1.5 in steps
        // of 0.1.
        double x = nextRandom(seed) % static_cast<unsigned>(s.width);
        double y = nextRandom(seed) % static_cast<unsigned>(s.height);
        double d = 0.6 + (nextRandom(seed) % 10) / 10.0;
        p.fillEllipse({x, y, d, d});
    }
}

void woodGrain(Painter& p, const Rect& r, const Color& base, unsigned seed) {
    p.save();
    p.clipToRect(r);
    p.setFillColor(base);
    p.fillRect(r);
    p.setLineWidth(1);
    // Lines start 2 points below the top and fall 3 to 6 points apart. For each line the shade is
    // drawn first, then the phase, and then the step to the next line, and each line darkens the
    // base by 5% to just under 15%.
    for (double y = r.minY() + 2; y < r.maxY(); y += 3 + nextRandom(seed) % 4) {
        double shade = (nextRandom(seed) % 100) / 100.0;
        p.setStrokeColor(base.blended(Color::black(), 0.05 + 0.1 * shade).withAlpha(0.8));
        graphics::Path grain;
        grain.moveTo({r.minX(), y});
        double phase = nextRandom(seed) % 100;
        for (double x = r.minX(); x <= r.maxX(); x += 8) {
            // Each line is a sine wave with an amplitude of 0.8 and a period of 2π × 23, about 145
            // points, sampled every 8 points and shifted by its own phase.
            grain.lineTo({x, y + 0.8 * std::sin((x + phase) / 23.0)});
        }
        p.strokePath(grain);
    }
    p.restore();
}

void emblem(Painter& p, const Rect& box, const Color& ink, const Color& ground) {
    // The emblem is a circle of the box's shorter side, centred in the box. For d = 56, the ground
    // is inset 1, the ring is inset 2.8 with a line width of 2 (d / 28, but never below 1), and
    // the book glyph fills the middle 33.6-point square.
    double d = std::min(box.width(), box.height());
    Rect circle{box.midX() - d / 2, box.midY() - d / 2, d, d};
    if (!ground.isClear()) {
        p.setFillColor(ground);
        p.fillEllipse(circle.insetBy(1, 1));
    }
    p.setStrokeColor(ink);
    p.setLineWidth(std::max(1.0, d / 28));
    p.strokeEllipse(circle.insetBy(d * 0.05, d * 0.05));
    drawGlyph(p, Glyph::Book, circle.insetBy(d * 0.2, d * 0.2), ink);
}

void glyphIn(Painter& p, Glyph g, const Rect& box, const Color& c, double fraction) {
    // A centred square of fraction times the shorter side: a 40 × 20 box with a fraction of 0.5
    // gets a 10-point glyph at its centre.
    double side = std::min(box.width(), box.height()) * fraction;
    drawGlyph(p, g, {box.midX() - side / 2, box.midY() - side / 2, side, side}, c);
}

void caption(Painter& p, const std::string& text, const Rect& box, double size, const Color& c,
             bool bold) {
    graphics::TextStyle style;
    style.font = bold ? graphics::Font::boldSystemFont(size) : graphics::Font::systemFont(size);
    style.alignment = graphics::TextAlignment::Center;
    style.maxLines = 1;
    // The height of a single line is measured first so the text can be centred vertically in box;
    // the style handles horizontal centring across the box's width.
    double h = graphics::TextRenderer::measure(text, style).size.height;
    graphics::TextRenderer::draw(p, text, {box.x(), box.midY() - h / 2, box.width(), h}, style, c);
}

}  // namespace assets
