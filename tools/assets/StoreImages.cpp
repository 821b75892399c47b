// Images of the store, the settings page, the side bar, the sign-in screens,
// the feedback screen and the loading overlays.

#include <cmath>

#include "tools/assets/Artwork.h"
#include "tools/assets/Palette.h"

namespace assets {
using namespace palette;

namespace {

// Registers a speckled tile; the lambda copies base, speck, n and seed, and draws at the size it
// is given when called, which is `s` as passed to `add`.
void addTile(Registry& r, const std::string& name, Size s, Color base, Color speck, int n,
             unsigned seed) {
    add(r, name, s, [=](Painter& p, Size sz) { speckledTile(p, sz, base, speck, n, seed); });
}

// Each wide button is 474 x 48. The caption is copied into the lambda because main draws only
// after every `add` call has returned. The pressed face uses kAccentDark with a kPaper caption;
// the normal face uses kAccent with white.
void addWideButton(Registry& r, const std::string& name, const std::string& word, bool pressed) {
    add(r, name, {474, 48}, [word, pressed](Painter& p, Size s) {
        // The face is inset 1 pixel on every side, with a corner radius of 8.
        buttonFace(p, bounds(s).insetBy(1, 1), 8, pressed ? kAccentDark : kAccent, kAccentDark);
        caption(p, word, bounds(s), 18, pressed ? kPaper : kWhite, true);
    });
}

// A plain 30 x 30 face with no glyph; only the fill colour tells pressed from normal.
void addNavButton(Registry& r, const std::string& name, bool pressed) {
    add(r, name, {30, 30}, [pressed](Painter& p, Size s) {
        buttonFace(p, bounds(s), 4, pressed ? kWoodDeep : kWoodDark, kWoodDeep);
    });
}

// Twelve frames of a spinner: spokes fading behind the leading one.
void addSpinnerFrames(Registry& r) {
    // Frames are named icon1.png to icon12.png. Frame f leads with spoke f - 1.
    for (int frame = 1; frame <= 12; ++frame) {
        add(r, "icon" + std::to_string(frame) + ".png", {26, 26}, [frame](Painter& p, Size s) {
            p.setLineWidth(2.4);
            p.setLineCap(graphics::LineCap::Round);
            for (int i = 0; i < 12; ++i) {
                // Spokes sit 30 degrees apart. Spoke 3 is at angle 0, and spoke 0 is at minus 90
                // degrees.
                double a = (i - 3) * M_PI / 6;
                // Age counts how many steps a spoke trails the leader. The + 12 keeps the %
                // operand non-negative. Frame 1 gives spoke 0 age 0, spoke 11 age 1, and spoke 1
                // age 11.
                int age = ((frame - 1) - i + 12) % 12;
                // Dividing by 13 rather than 12 keeps the oldest spoke faintly visible: age 11
                // gives alpha 2/13, not 1/12.
                p.setStrokeColor(kAccent.withAlpha(1.0 - age / 13.0));
                // Each spoke runs from radius 6 to radius 11 around (13, 13), the middle of the 26
                // x 26 image.
                p.strokeLine({13 + 6 * std::cos(a), 13 + 6 * std::sin(a)},
                             {13 + 11 * std::cos(a), 13 + 11 * std::sin(a)});
            }
        });
    }
}

// Twelve frames of the store's loading picture: an open book with a row of
// dots filling from left to right.
void addLoadingFrames(Registry& r) {
    for (int frame = 1; frame <= 12; ++frame) {
        // Frames are named 1.png to 12.png.
        add(r, std::to_string(frame) + ".png", {194, 82}, [frame](Painter& p, Size s) {
            p.setFillColor(kNight.withAlpha(0.75));
            p.fillRoundedRect(bounds(s), 10);
            drawGlyph(p, Glyph::Book, {75, 8, 44, 44}, kPaper);
            // Dot centres run from x 31 to 31 + 11 * 12 = 163. That leaves 31 pixels on each side
            // of the 194-wide image. Frame f lights dots 0 to f - 1, so frame 12 lights all
            // twelve.
            for (int i = 0; i < 12; ++i) {
                double x = 31 + i * 12;
                p.setFillColor(i < frame ? kAccentSoft : kPaper.withAlpha(0.25));
                p.fillEllipse({x - 3, 62, 6, 6});
            }
        });
    }
}

void addSideAndSettings(Registry& r) {
    // The init-capture copies the bound glyph into the lambda, because the binding ends with each
    // pass and the drawing runs later.
    for (auto [name, glyph] : {std::pair{"drag.png", Glyph::ArrowLeft},
                               std::pair{"drag_right.png", Glyph::ArrowRight}}) {
        add(r, name, {24, 64}, [glyph = glyph](Painter& p, Size s) {
            p.setFillColor(kWoodDark.withAlpha(0.85));
            p.fillRoundedRect({0, 0, s.width, s.height}, 6);
            glyphIn(p, glyph, bounds(s), kPaper, 0.8);
        });
    }
    // The stroke sits half a pixel further in than the fill, so its 1-pixel line lands on whole
    // pixels.
    add(r, "kuang.png", {40, 40}, [](Painter& p, Size s) {
        p.setFillColor(kPaper);
        p.fillRoundedRect(bounds(s).insetBy(1, 1), 8);
        p.setStrokeColor(kLine);
        p.setLineWidth(1);
        p.strokeRoundedRect(bounds(s).insetBy(1.5, 1.5), 8);
    });
    // A dark top row over a light bottom row, each 1 pixel tall.
    add(r, "hDivideLine.png", {4, 2}, [](Painter& p, Size s) {
        p.setFillColor(kLine);
        p.fillRect({0, 0, s.width, 1});
        p.setFillColor(kWhite.withAlpha(0.7));
        p.fillRect({0, 1, s.width, 1});
    });
    // Only rows 0 to 2 are filled; row 3 of the 4 is left transparent.
    add(r, "vDivideLine.png", {1, 4}, [](Painter& p, Size s) {
        p.setFillColor(kLine);
        p.fillRect({0, 0, 1, 3});
    });
    // A 2 x 2 paper centre (12 inset by 5) is ringed by five 1-pixel outlines. They run from inset
    // 4.5 at alpha 0.3 to inset 0.5 at alpha 0.06, so the shadow fades outward.
    add(r, "leftSettingShadow.png", {12, 12}, [](Painter& p, Size s) {
        p.setFillColor(kPaper);
        p.fillRect(bounds(s).insetBy(5, 5));
        for (int i = 0; i < 5; ++i) {
            p.setStrokeColor(kShadow.withAlpha(0.3 - i * 0.06));
            p.setLineWidth(1);
            p.strokeRect(bounds(s).insetBy(4.5 - i, 4.5 - i));
        }
    });
    // Each tile gets its own seed, so tiles sharing colours still get different speckles.
    addTile(r, "settingBg.png", {64, 64}, kPaper, kPaperDeep, 18, 7);
    addTile(r, "mainSelBg.png", {32, 32}, kPaper, kPaperShade, 6, 11);
    addTile(r, "mainUnSelBg.png", {32, 32}, kPaperShade, kPaperDeep, 6, 13);
    addTile(r, "focusDefaultBg.png", {32, 32}, kPaperShade, kPaperDeep, 5, 17);
    addTile(r, "classBorder.png", {16, 16}, kPaperDeep, kLine, 3, 19);
    add(r, "mainSelected.png", {16, 100}, [](Painter& p, Size s) {
        p.setFillColor(kAccent);
        p.fillRect({0, 0, 5, s.height});
        // A triangle from (5, 40) to (5, 60) with its tip at (12, 50) points out of the 5-pixel
        // bar at mid-height.
        p.fillPath(graphics::Path().moveTo({5, 40}).lineTo({12, 50}).lineTo({5, 60}).close());
    });
    add(r, "subSelected.png", {8, 90}, [](Painter& p, Size s) {
        p.setFillColor(kAccentSoft);
        p.fillRect({0, 0, 4, s.height});
    });
}

void addBarsAndButtons(Registry& r) {
    // Two naming schemes are registered, each with a normal and a highlighted face drawn the same
    // way.
    addNavButton(r, "NavBarNormalButton.png", false);
    addNavButton(r, "NavBarNormalButtonHighlighted.png", true);
    addNavButton(r, "navbar_normal_button.png", false);
    addNavButton(r, "navbar_normal_highlighted_button.png", true);
    add(r, "DetailToolbar.png", {768, 44}, [](Painter& p, Size s) {
        verticalGradient(p, bounds(s), kWood, kWoodDark);
        p.setStrokeColor(kWoodLight);
        p.setLineWidth(1);
        // A 1-pixel kWoodLight line along the top row; the 0.5 offset centres it on that row.
        p.strokeLine({0, 0.5}, {s.width, 0.5});
    });
    add(r, "DoneTick.png", {37, 37},
        [](Painter& p, Size s) { glyphIn(p, Glyph::Check, bounds(s), kWhite, 0.9); });
    add(r, "yellowArrow.png", {24, 48}, [](Painter& p, Size s) {
        p.setStrokeColor(kGold);
        p.setFillColor(kGold);
        p.setLineWidth(3);
        p.setLineCap(graphics::LineCap::Round);
        p.strokeLine({12, 4}, {12, 36});
        // The head spans y 32 to its tip at 46, overlapping the shaft's rounded end at 36.
        p.fillPath(graphics::Path().moveTo({3, 32}).lineTo({12, 46}).lineTo({21, 32}).close());
    });
    add(r, "lBookDetailBg.png", {12, 8}, [](Painter& p, Size s) {
        // The left and right images are mirrors: this one goes from clear to shadow, left to
        // right.
        p.drawLinearGradient({0, 0}, {s.width, 0}, {{0, Color::clear()}, {1, kShadow}});
    });
    add(r, "rBookDetailBg.png", {12, 8}, [](Painter& p, Size s) {
        p.drawLinearGradient({0, 0}, {s.width, 0}, {{0, kShadow}, {1, Color::clear()}});
    });
    add(r, "offlineBanner.png", {100, 80}, [](Painter& p, Size s) {
        p.setFillColor(kPaperShade);
        p.fillRoundedRect(bounds(s).insetBy(1, 1), 10);
        p.setStrokeColor(kLine);
        p.setLineWidth(1);
        p.strokeRoundedRect(bounds(s).insetBy(1.5, 1.5), 10);
        p.setFillColor(kAccent);
        // A 3-pixel accent stripe at y 12 spans the width inside the 1-pixel border.
        p.fillRect({1, 12, s.width - 2, 3});
    });
    // Each caption is registered twice, in its normal and its pressed form.
    addWideButton(r, "feedback_sendnormal.png", "发送", false);
    addWideButton(r, "feedback_sendclick.png", "发送", true);
    addWideButton(r, "feedback_loadmorenormal.png", "加载更多", false);
    addWideButton(r, "feedback_loadmoreclick.png", "加载更多", true);
}

}  // namespace

void addStoreImages(Registry& r) {
    addSpinnerFrames(r);
    addLoadingFrames(r);
    addSideAndSettings(r);
    addBarsAndButtons(r);
}

}  // namespace assets
