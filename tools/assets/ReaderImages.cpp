// Images of the reader: paper, frame edges, the reader bar and its buttons,
// sliders, the contents panel tabs, notes, and the page-turn frames.

#include <cmath>
#include <cstdio>

#include "tools/assets/Artwork.h"
#include "tools/assets/Palette.h"

namespace assets {
using namespace palette;

namespace {

// Bar buttons share a paper face inset 2 points with a 6-point radius, and a glyph at 60% of the
// shorter side: 21.6 points in a 36-point button.
void addBarButton(Registry& r, const std::string& name, Size size, Glyph g) {
    add(r, name, size, [g](Painter& p, Size s) {
        buttonFace(p, bounds(s).insetBy(2, 2), 6, kPaper.withAlpha(0.95), kLine);
        glyphIn(p, g, bounds(s), kInk, 0.6);
    });
}

void addTrack(Registry& r, const std::string& name, Size size, const Color& fill) {
    add(r, name, size, [fill](Painter& p, Size s) {
        p.setFillColor(fill);
        // Inset one point top and bottom, the track is s.height − 2 tall, and a radius of half
        // that makes both ends fully round. A height of 9 gives a 7-point track with radius 3.5.
        p.fillRoundedRect(bounds(s).insetBy(0, 1), (s.height - 2) / 2);
    });
}

void addSegment(Registry& r, const std::string& name, bool left, bool selected) {
    add(r, name, {100, 40}, [left, selected](Painter& p, Size s) {
        Rect b = bounds(s).insetBy(0.5, 0.5);
        // The rounded rectangle is stretched 8 points past the inner edge: to the right for the
        // left segment, to the left for the right one. Once clipped to the image, only the outer
        // corners stay rounded, and the inner edge is square with no border line of its own.
        graphics::Path shape =
            graphics::Path::roundedRect(left ? Rect{b.x(), b.y(), b.width() + 8, b.height()}
                                             : Rect{b.x() - 8, b.y(), b.width() + 8, b.height()},
                                        8);
        p.save();
        // The image clip comes first and is repeated for the stroke, because the shape itself
        // reaches 8 points outside the image.
        p.clipToRect(bounds(s));
        p.clipToPath(shape);
        // The selected segment shades from kPaperDeep to kLine, and the other from kPaper to
        // kPaperShade.
        verticalGradient(p, b, selected ? kPaperDeep : kPaper, selected ? kLine : kPaperShade);
        p.restore();
        p.save();
        p.clipToRect(bounds(s));
        p.setStrokeColor(kLine);
        p.setLineWidth(1);
        p.strokePath(shape);
        p.restore();
    });
}

// One frame of a page turning from right to left: the lifted corner's fold
// moves across as t goes from 0 to 1.
void pageTurnFrame(Painter& p, Size s, double t) {
    p.setFillColor(kPaper);
    p.fillRect(bounds(s));
    // fold moves from the right edge at t = 0 to the left edge at t = 1, and lean peaks mid-turn.
    // For a 192-wide frame at t = 0.5, fold is 96 and lean is 48.
    double fold = s.width * (1 - t);
    double lean = s.width * 0.25 * std::sin(t * M_PI);
    graphics::Path turned;
    // The turned region lies right of the slanted fold line. At t = 0 it has zero width, and at t
    // = 1 it covers the page.
    turned.moveTo({fold, 0})
        .lineTo({fold + lean, s.height})
        .lineTo({s.width, s.height})
        .lineTo({s.width, 0})
        .close();
    p.setFillColor(kPaperDeep);
    p.fillPath(turned);
    graphics::Path back;
    // The page's back extends left of the fold by 60% of the turned width, clamped at x 0. At t =
    // 0.5 with width 192, its bottom edge reaches 96 − 57.6 = 38.4.
    back.moveTo({fold, 0})
        .lineTo({fold + lean, s.height})
        .lineTo({std::max(0.0, fold - (s.width - fold) * 0.6), s.height})
        .lineTo({std::max(0.0, fold - (s.width - fold) * 0.6 - lean * 0.3), 0})
        .close();
    p.setFillColor(kPaperShade);
    p.fillPath(back);
    p.setStrokeColor(kShadow);
    p.setLineWidth(1.5);
    // A shadow line marks the fold itself, drawn last so it lies over both regions.
    p.strokeLine({fold, 0}, {fold + lean, s.height});
}

void addPaperAndEdges(Registry& r) {
    add(r, "reader_bg_rect.png", {64, 64},
        [](Painter& p, Size s) { speckledTile(p, s, kPaper, kPaperDeep, 14, 3); });
    add(r, "reader_center_bg.png", {90, 768}, [](Painter& p, Size s) {
        p.drawLinearGradient({0, 0}, {s.width, 0},
                             {{0, Color::clear()},
                              {0.44, kShadow.withAlpha(0.12)},
                              {0.5, kShadow.withAlpha(0.3)},
                              {0.56, kShadow.withAlpha(0.12)},
                              {1, Color::clear()}});
    });
    add(r, "reader_left_bg.png", {106, 64}, [](Painter& p, Size s) {
        p.drawLinearGradient({0, 0}, {s.width, 0},
                             {{0, kWoodDark}, {0.5, kWood}, {0.52, kShadow}, {1, Color::clear()}});
    });
    add(r, "reader_right_bg.png", {11, 64}, [](Painter& p, Size s) {
        // Four alternating 2-point stripes starting at x 3, 5, 7 and 9 fill exactly to the
        // 11-point width. The 1-point line at the left edge is added afterwards.
        for (int i = 0; i < 4; ++i) {
            p.setFillColor(i % 2 ? kPaperShade : kPaperDeep);
            p.fillRect({3.0 + i * 2, 0, 2, s.height});
        }
        p.setFillColor(kLine);
        p.fillRect({0, 0, 1, s.height});
    });
    add(r, "reader_bottom_bg.png", {64, 11}, [](Painter& p, Size s) {
        for (int i = 0; i < 4; ++i) {
            p.setFillColor(i % 2 ? kPaperShade : kPaperDeep);
            p.fillRect({0, 3.0 + i * 2, s.width, 2});
        }
        p.setFillColor(kLine);
        p.fillRect({0, 0, s.width, 1});
    });
    // Thirty frames are named fyl00.png to fyl29.png. Dividing by 29 makes the first frame t = 0
    // and the last t = 1.
    for (int i = 0; i < 30; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "fyl%02d.png", i);
        add(r, name, {192, 256}, [i](Painter& p, Size s) { pageTurnFrame(p, s, i / 29.0); });
    }
}

void addBar(Registry& r) {
    add(r, "navBarBg.png", {768, 40}, [](Painter& p, Size s) {
        verticalGradient(p, bounds(s), kWood, kWoodDark);
        p.setStrokeColor(kWoodDeep);
        p.setLineWidth(1);
        p.strokeLine({0, s.height - 0.5}, {s.width, s.height - 0.5});
    });
    add(r, "btn_back.png", {50, 36}, [](Painter& p, Size s) {
        buttonFace(p, bounds(s).insetBy(2, 2), 6, kPaper.withAlpha(0.95), kLine);
        // The arrow is sized and centred in the left 30 points only, not in the whole button.
        glyphIn(p, Glyph::ArrowLeft, {0, 0, 30, s.height}, kInk, 0.6);
    });
    addBarButton(r, "btn_chapter.png", {36, 36}, Glyph::List);
    addBarButton(r, "btn_font.png", {36, 36}, Glyph::FontSize);
    addBarButton(r, "btn_light.png", {36, 36}, Glyph::Sun);
    addBarButton(r, "btn_bookmark.png", {36, 36}, Glyph::Ribbon);
    add(r, "btn_bookmarked.png", {36, 110}, [](Painter& p, Size s) {
        graphics::Path ribbon;
        // A 28-point-wide ribbon whose foot has a notch rising 14 points to (18, 94). A darker
        // 3-point strip runs along its left edge.
        ribbon.moveTo({4, 0})
            .lineTo({32, 0})
            .lineTo({32, 108})
            .lineTo({18, 94})
            .lineTo({4, 108})
            .close();
        p.setFillColor(kAccent);
        p.fillPath(ribbon);
        p.setFillColor(kAccentDark);
        p.fillRect({4, 0, 3, 106});
    });
    add(r, "barBtn.png", {55, 32}, [](Painter& p, Size s) {
        buttonFace(p, bounds(s).insetBy(1, 1), 5, kWoodDark, kWoodDeep);
    });
    add(r, "tipBg.png", {240, 80}, [](Painter& p, Size s) {
        p.setFillColor(kPaper.withAlpha(0.96));
        p.fillRoundedRect(bounds(s).insetBy(1, 1), 10);
        p.setStrokeColor(kLine);
        p.setLineWidth(1);
        p.strokeRoundedRect(bounds(s).insetBy(1.5, 1.5), 10);
    });
}

void addSliders(Registry& r) {
    addTrack(r, "progress_slide_min.png", {20, 9}, kAccent);
    addTrack(r, "progress_slide_max.png", {20, 9}, kPaperDeep);
    add(r, "progress_slide_thumb.png", {24, 24}, [](Painter& p, Size s) {
        p.setFillColor(kShadow);
        // A shadow disc two points lower sits under the paper thumb.
        p.fillEllipse({3, 4, 18, 18});
        p.setFillColor(kPaper);
        p.fillEllipse({3, 2, 18, 18});
        p.setStrokeColor(kAccent);
        p.setLineWidth(2);
        p.strokeEllipse({4, 3, 16, 16});
    });
    addTrack(r, "light_slide_min.png", {60, 9}, kGold);
    addTrack(r, "light_slide_max.png", {60, 9}, kPaperDeep);
    add(r, "lighthumb.png", {28, 28}, [](Painter& p, Size s) {
        p.setFillColor(kPaper);
        p.fillEllipse(bounds(s).insetBy(2, 2));
        p.setStrokeColor(kLine);
        p.setLineWidth(1);
        p.strokeEllipse(bounds(s).insetBy(2.5, 2.5));
        glyphIn(p, Glyph::Sun, bounds(s), kGold, 0.6);
    });
}

void addReaderPanels(Registry& r) {
    addSegment(r, "sum_seg_lef.png", true, false);
    addSegment(r, "sum_seg_lef_sel.png", true, true);
    addSegment(r, "sum_seg_right.png", false, false);
    addSegment(r, "sum_seg_right_sel.png", false, true);
    add(r, "sum_tbl_list_line.png", {4, 1}, [](Painter& p, Size s) {
        p.setFillColor(kLine);
        // Only the first 3 of the 4 columns are filled, leaving a 1-point clear gap on the right.
        p.fillRect({0, 0, 3, 1});
    });
    add(r, "noteList.png", {30, 30},
        [](Painter& p, Size s) { glyphIn(p, Glyph::Document, bounds(s), kInk, 0.8); });
    add(r, "notebg.png", {300, 420}, [](Painter& p, Size s) {
        p.setFillColor(kShadow.withAlpha(0.2));
        // The shadow is the same card shifted by (2, 3). It is drawn first, so the card covers all
        // of it except its right and bottom edges.
        p.fillRoundedRect({3, 4, s.width - 4, s.height - 4}, 4);
        p.setFillColor(kPaper);
        p.fillRoundedRect({1, 1, s.width - 4, s.height - 4}, 4);
        p.setStrokeColor(kLine);
        p.setLineWidth(1);
        // Rules start at y 60 and repeat every 28 points while below height − 20. In the 420-point
        // card that makes 13 lines, the last at y 396. The soft accent line at x 40 is the margin.
        for (double y = 60; y < s.height - 20; y += 28) p.strokeLine({20, y}, {s.width - 24, y});
        p.setStrokeColor(kAccentSoft);
        p.strokeLine({40, 10}, {40, s.height - 10});
    });
}

}  // namespace

// Registers every reader image by running each group in turn.
void addReaderImages(Registry& r) {
    addPaperAndEdges(r);
    addBar(r);
    addSliders(r);
    addReaderPanels(r);
}

}  // namespace assets
