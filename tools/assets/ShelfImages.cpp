// Images of the bookshelf: the wall, the planks, the book base and its delete
// button, the default cover and the backdrop of the opening animation.

#include "tools/assets/Artwork.h"
#include "tools/assets/Palette.h"

namespace assets {
using namespace palette;

namespace {

// A plank whose top face books stand on at y 0, its front edge below, and
// its shadow falling on the row underneath. `openLeft` leaves the left end
// running off the screen (the plank drawn from x 0).
void plank(Painter& p, Size s, bool roundedRight) {
    const double face = 14, edge = 16;
    double w = s.width;
    graphics::Path body = graphics::Path::roundedRect(
        roundedRight ? Rect{-8, 0, w + 8 - 2, face + edge} : Rect{2, 0, w + 8, face + edge}, 3);
    p.save();
    p.clipToRect(bounds(s));
    p.setFillColor(kShadow);
    p.save();
    p.clipToRect({0, face + edge, w, s.height});
    p.drawLinearGradient({0, face + edge}, {0, face + edge + 40},
                         {{0, kShadow.withAlpha(0.45)}, {1, Color::clear()}});
    p.restore();
    p.clipToPath(body);
    woodGrain(p, {0, 0, w, face}, kWoodLight, 5);
    woodGrain(p, {0, face, w, edge}, kWood, 9);
    p.setStrokeColor(kWoodDark);
    p.setLineWidth(1);
    p.strokeLine({0, face + 0.5}, {w, face + 0.5});
    p.setStrokeColor(kWoodDeep);
    p.strokeLine({0, face + edge - 0.5}, {w, face + edge - 0.5});
    p.restore();
}

}  // namespace

void addShelfImages(Registry& r) {
    add(r, "shelfLeft.png", {681, 128}, [](Painter& p, Size s) { plank(p, s, false); });
    add(r, "shelfRight.png", {681, 128}, [](Painter& p, Size s) { plank(p, s, true); });
    add(r, "bg_tile.png", {128, 128}, [](Painter& p, Size s) {
        woodGrain(p, bounds(s), Color::fromRGB255(214, 182, 142), 21);
        p.setStrokeColor(Color::fromRGB255(190, 156, 116));
        p.setLineWidth(1);
        p.strokeLine({0.5, 0}, {0.5, s.height});
        p.strokeLine({64.5, 0}, {64.5, s.height});
    });
    add(r, "animation_bg2.png", {64, 64},
        [](Painter& p, Size s) { speckledTile(p, s, kNight, kWoodDeep, 20, 23); });
    add(r, "book_back.png", {152, 169}, [](Painter& p, Size s) {
        // The cover sits at (16, 7, 120, 162): a soft shadow right and below it.
        for (int i = 1; i <= 4; ++i) {
            p.setFillColor(kShadow.withAlpha(0.09));
            p.fillRoundedRect({16.0 + i, 7.0 + i, 120, 162}, 2 + i);
        }
    });
    add(r, "btn_book_del.png", {36, 36}, [](Painter& p, Size s) {
        p.setFillColor(kShadow);
        p.fillEllipse({5, 6, 26, 26});
        p.setFillColor(kDanger);
        p.fillEllipse({5, 4, 26, 26});
        p.setStrokeColor(kWhite);
        p.setLineWidth(2);
        p.strokeEllipse({6, 5, 24, 24});
        glyphIn(p, Glyph::Cross, {5, 4, 26, 26}, kWhite, 0.55);
    });
    add(r, "onlylogo.png", {64, 64},
        [](Painter& p, Size s) { emblem(p, bounds(s), kWoodDark, Color::clear()); });
    add(r, "defaultcover.png", {120, 162}, [](Painter& p, Size s) {
        verticalGradient(p, bounds(s), Color::fromRGB255(120, 134, 118),
                         Color::fromRGB255(96, 110, 96));
        p.setFillColor(Color::black().withAlpha(0.12));
        p.fillRect({0, 0, 9, s.height});
        p.setStrokeColor(kPaper.withAlpha(0.55));
        p.setLineWidth(1);
        p.strokeRect({15.5, 12.5, s.width - 28, s.height - 25});
        emblem(p, {26, 60, 40, 40}, kPaper.withAlpha(0.8), Color::clear());
    });
}

}  // namespace assets
