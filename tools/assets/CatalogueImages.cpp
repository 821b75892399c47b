// The shared catalogue's images: store tab bar, segment tabs, placeholders,
// content toolbar buttons and the small glyph buttons.

#include <cmath>

#include "tools/assets/Artwork.h"
#include "tools/assets/Palette.h"

namespace assets {
using namespace palette;

namespace {

// A glyph-only icon: normal in ink, pressed in the accent, disabled faint.
void addIcon(Registry& r, const std::string& name, Glyph g, const Color& c, double side = 30) {
    // The glyph fills 80% of the square's side, so the default 30-point icon gets a 24-point
    // glyph. The caller picks the colour for each state, as addIcons does with kInk, kAccent and
    // kInkFaint.
    add(r, name, {side, side}, [g, c](Painter& p, Size s) { glyphIn(p, g, bounds(s), c, 0.8); });
}

// A glyph on a round, dark, translucent disc (over photos).
void addDisc(Registry& r, const std::string& name, Glyph g, bool pressed) {
    add(r, name, {44, 44}, [g, pressed](Painter& p, Size s) {
        // A pressed disc uses the accent at 0.9 alpha and a normal one the night colour at 0.7, so
        // the photo underneath shows through either way.
        p.setFillColor(pressed ? kAccent.withAlpha(0.9) : kNight.withAlpha(0.7));
        p.fillEllipse(bounds(s).insetBy(2, 2));
        p.setStrokeColor(kWhite.withAlpha(0.6));
        p.setLineWidth(1.5);
        // The ring is inset 2.75 with a 1.5 width, so its outer edge falls at 2.75 − 0.75 = 2, the
        // same edge as the filled disc.
        p.strokeEllipse(bounds(s).insetBy(2.75, 2.75));
        // At 0.5 the glyph takes 22 of the 44 points, centred on the disc.
        glyphIn(p, g, bounds(s), kWhite, 0.5);
    });
}

// A segment tab: the dark variant shows the chosen tab, the light one the others.
void addTab(Registry& r, const std::string& name, int side, bool dark) {
    add(r, name, {140, 45}, [side, dark](Painter& p, Size s) {
        // The half-point horizontal inset puts the 1-point border on whole pixels. The 4.5
        // vertical inset leaves a 36-point-high tab in the 45-point image.
        Rect b = bounds(s).insetBy(0.5, 4.5);
        double rad = 8;
        graphics::Path shape;
        // Only one side is rounded. Side −1 gives l = 8 and rounds the left corners, side 1 gives
        // rr = 8 and rounds the right ones, and 0 leaves a square middle tab that meets its
        // neighbours flush.
        double l = side < 0 ? rad : 0, rr = side > 0 ? rad : 0;
        shape.moveTo({b.minX() + l, b.minY()});
        shape.lineTo({b.maxX() - rr, b.minY()});
        // Each corner arc is added only when its radius is non-zero, and each one sweeps a quarter
        // turn between the two straight edges it joins.
        if (rr > 0) shape.arc({b.maxX() - rr, b.minY() + rr}, rr, -M_PI / 2, 0);
        shape.lineTo({b.maxX(), b.maxY() - rr});
        if (rr > 0) shape.arc({b.maxX() - rr, b.maxY() - rr}, rr, 0, M_PI / 2);
        shape.lineTo({b.minX() + l, b.maxY()});
        if (l > 0) shape.arc({b.minX() + l, b.maxY() - l}, l, M_PI / 2, M_PI);
        shape.lineTo({b.minX(), b.minY() + l});
        if (l > 0) shape.arc({b.minX() + l, b.minY() + l}, l, M_PI, 1.5 * M_PI);
        shape.close();
        // The gradient is clipped to the shape inside save/restore, so the border stroked
        // afterwards is not clipped and keeps its full width.
        p.save();
        p.clipToPath(shape);
        // The dark variant runs from kAccent to kAccentDark, and the light one from kPaper to
        // kPaperShade.
        verticalGradient(p, b, dark ? kAccent : kPaper, dark ? kAccentDark : kPaperShade);
        p.restore();
        p.setStrokeColor(dark ? kAccentDark : kLine);
        p.setLineWidth(1);
        p.strokePath(shape);
    });
}

// A store tab-bar button: glyph over a one-word caption.
void addTabBarButton(Registry& r, const std::string& name, Glyph g, const std::string& word) {
    add(r, name, {128, 52}, [g, word](Painter& p, Size s) {
        // The glyph takes a 28-point band from y 4 and the caption a 16-point band from y 33. Both
        // span the full width, so the stack fits the 52-point height.
        glyphIn(p, g, {0, 4, s.width, 28}, kPaper, 0.95);
        caption(p, word, {0, 33, s.width, 16}, 11, kPaper);
    });
}

void addPlainButton(Registry& r, const std::string& name, Size size, const Color& fill,
                    const Color& border, Glyph g, const Color& ink) {
    add(r, name, size, [=](Painter& p, Size s) {
        // Every plain button has a 5-point corner radius and a glyph at 70% of the shorter side,
        // so a 50 by 30 button gets a 21-point glyph.
        buttonFace(p, bounds(s), 5, fill, border);
        glyphIn(p, g, bounds(s), ink, 0.7);
    });
}

void addPlaceholder(Registry& r, const std::string& name, Size size, Glyph g) {
    add(r, name, size, [g](Painter& p, Size s) {
        p.setFillColor(kPaperShade);
        p.fillRect(bounds(s));
        p.setStrokeColor(kLine);
        p.setLineWidth(1);
        // The stroke is inset half a point so the 1-point border lies fully inside the image
        // instead of half outside it.
        p.strokeRect(bounds(s).insetBy(0.5, 0.5));
        // The glyph is faint and small, at 45% of the shorter side: about 31 points in the 68 by
        // 89 cover.
        glyphIn(p, g, bounds(s), kInkFaint, 0.45);
    });
}

void addStoreTabBar(Registry& r) {
    add(r, "tabbar.png", {768, 56}, [](Painter& p, Size s) {
        verticalGradient(p, bounds(s), kWoodDark, kWoodDeep);
        p.setStrokeColor(kWoodLight.withAlpha(0.7));
        p.setLineWidth(1);
        // The 1-point highlight sits at y 0.5 so it covers exactly the top pixel row.
        p.strokeLine({0, 0.5}, {s.width, 0.5});
    });
    add(r, "tabbarSelected.png", {128, 52}, [](Painter& p, Size s) {
        p.setFillColor(kWhite.withAlpha(0.14));
        p.fillRoundedRect(bounds(s).insetBy(4, 2), 8);
        p.setFillColor(kAccentSoft);
        // The underline bar is inset 34 points from each side, so it is 128 − 68 = 60 points wide
        // and 3 tall, ending one point above the bottom.
        p.fillRoundedRect({34, s.height - 4, s.width - 68, 3}, 1.5);
    });
    add(r, "tabBtn.png", {128, 52}, [](Painter& p, Size s) {
        p.setStrokeColor(kWoodLight.withAlpha(0.5));
        p.setLineWidth(1);
        // Only a vertical divider is drawn, at the right edge, stopping 10 points short of the top
        // and the bottom.
        p.strokeLine({s.width - 0.5, 10}, {s.width - 0.5, s.height - 10});
    });
    // Each tab-bar button pairs a glyph with a one-word caption, both drawn in the paper colour
    // for the dark wood bar.
    addTabBarButton(r, "recommend.png", Glyph::Star, "推荐");
    addTabBarButton(r, "rank.png", Glyph::Trophy, "排行");
    addTabBarButton(r, "classic.png", Glyph::Grid, "分类");
    addTabBarButton(r, "personal.png", Glyph::Person, "个人");
    // The third argument picks the rounded side (−1 left, 0 none, 1 right) and the fourth picks
    // the dark accent fill.
    addTab(r, "tabLeft.png", -1, true);
    addTab(r, "tabMiddle.png", 0, true);
    addTab(r, "tabRight.png", 1, true);
    addTab(r, "tabSelectedLeft.png", -1, false);
    addTab(r, "tabSelectedMiddle.png", 0, false);
    addTab(r, "tabSelectedRight.png", 1, false);
}

void addPlaceholders(Registry& r) {
    add(r, "default_avatar.png", {60, 60}, [](Painter& p, Size s) {
        p.setFillColor(kPaperDeep);
        p.fillRoundedRect(bounds(s), 6);
        p.save();
        // Clipping to the same rounded rectangle keeps the person glyph inside the avatar's
        // rounded corners. The restore call then drops the clip.
        p.clipToPath(graphics::Path::roundedRect(bounds(s), 6));
        // drawGlyph is called directly with a 44-point box at (8, 12), so the figure's centre sits
        // at (30, 34), four points below the image centre.
        drawGlyph(p, Glyph::Person, {8, 12, 44, 44}, kPaper);
        p.restore();
    });
    addPlaceholder(r, "focusDefault.png", {68, 89}, Glyph::Book);
    addPlaceholder(r, "imageDefault.png", {87, 114}, Glyph::Book);
    addPlaceholder(r, "categoryDefault.png", {44, 44}, Glyph::Grid);
    addPlaceholder(r, "photoDefault.png", {100, 100}, Glyph::Picture);
    add(r, "TransparentAvatarImage.png", {60, 60}, [](Painter& p, Size s) {
        p.setStrokeColor(kWhite.withAlpha(0.8));
        p.setLineWidth(2);
        // Only an outline is drawn: a 2-point white ring inset one point, with the inside left
        // transparent.
        p.strokeRoundedRect(bounds(s).insetBy(1, 1), 6);
    });
    add(r, "AvatarMask.png", {60, 60}, [](Painter& p, Size s) {
        p.setFillColor(kPaper);
        p.fillRect(bounds(s));
        // Filling the whole square and then clearing all but a 3-point margin leaves a paper frame
        // around a transparent window.
        p.clearRect(bounds(s).insetBy(3, 3));
        p.setStrokeColor(kLine);
        p.setLineWidth(1);
        p.strokeRoundedRect(bounds(s).insetBy(3.5, 3.5), 5);
    });
}

void addLogos(Registry& r) {
    add(r, "AppTransparentLogo.png", {200, 200},
        [](Painter& p, Size s) { emblem(p, bounds(s).insetBy(10, 10), kInk, Color::clear()); });
    add(r, "NormalLogo.png", {120, 30}, [](Painter& p, Size s) {
        // The 30-point emblem spans x 45 to 75, the middle of the 120-point image. The two rules
        // at y 15 run from 8 to 38 and from 82 to 112, leaving 7 points of space on each side.
        emblem(p, {45, 0, 30, 30}, kPaper, kAccent);
        p.setStrokeColor(kPaper.withAlpha(0.7));
        p.setLineWidth(1);
        p.strokeLine({8, 15}, {38, 15});
        p.strokeLine({82, 15}, {112, 15});
    });
    add(r, "secondSectionLogo.png", {40, 40},
        [](Painter& p, Size s) { emblem(p, bounds(s), kInkSoft, Color::clear()); });
    add(r, "logo_background.png", {200, 200}, [](Painter& p, Size s) {
        p.setFillColor(kPaperShade.withAlpha(0.8));
        p.fillEllipse(bounds(s).insetBy(4, 4));
        p.setStrokeColor(kLine);
        p.setLineWidth(2);
        p.strokeEllipse(bounds(s).insetBy(5, 5));
    });
}

void addCataloguePanels(Registry& r) {
    add(r, "ContentBoxBg.png", {300, 200}, [](Painter& p, Size s) {
        p.setFillColor(kPaper);
        p.fillRoundedRect(bounds(s).insetBy(1, 1), 6);
        p.setStrokeColor(kLine);
        p.setLineWidth(1);
        p.strokeRoundedRect(bounds(s).insetBy(1.5, 1.5), 6);
    });
    add(r, "SectionHeaderBackground.png", {768, 30}, [](Painter& p, Size s) {
        verticalGradient(p, bounds(s), kPaperShade, kPaperDeep);
        p.setStrokeColor(kLine);
        p.setLineWidth(1);
        p.strokeLine({0, s.height - 0.5}, {s.width, s.height - 0.5});
    });
    add(r, "statusContentBg.png", {120, 50}, [](Painter& p, Size s) {
        graphics::Path bubble;
        // The bubble starts at y 6.5, which leaves room above it for the pointer.
        bubble.addRoundedRect({0.5, 6.5, s.width - 1, s.height - 7}, 6);
        p.setFillColor(kPaper);
        p.fillPath(bubble);
        // The pointer is a triangle from (20, 7) up to (26, 0.5) and back to (32, 7), filled in
        // the same paper colour. Only the bubble is stroked.
        p.fillPath(graphics::Path().moveTo({20, 7}).lineTo({26, 0.5}).lineTo({32, 7}).close());
        p.setStrokeColor(kLine);
        p.setLineWidth(1);
        p.strokePath(bubble);
    });
    add(r, "postBackground.jpg", {40, 30}, [](Painter& p, Size s) {
        p.setFillColor(kPaperShade);
        p.fillRect(bounds(s));
        p.setFillColor(kPaper);
        // A shade-coloured backing shows as a thin frame around the rounded paper card.
        p.fillRoundedRect(bounds(s).insetBy(1, 1), 4);
        p.setStrokeColor(kLine);
        p.setLineWidth(1);
        p.strokeRoundedRect(bounds(s).insetBy(1.5, 1.5), 4);
    });
    add(r, "search_bar_background.jpg", {768, 44}, [](Painter& p, Size s) {
        verticalGradient(p, bounds(s), kWood, kWoodDark);
        p.setStrokeColor(kWoodDeep);
        p.setLineWidth(1);
        p.strokeLine({0, s.height - 0.5}, {s.width, s.height - 0.5});
    });
    add(r, "contentback_bottom.png", {768, 44}, [](Painter& p, Size s) {
        verticalGradient(p, bounds(s), kPaperShade, kPaperDeep);
        p.setStrokeColor(kLine);
        p.setLineWidth(1);
        p.strokeLine({0, 0.5}, {s.width, 0.5});
    });
}

void addButtons(Registry& r) {
    addPlainButton(r, "donebutton.png", {50, 30}, kAccent, kAccentDark, Glyph::Check, kWhite);
    // The pressed variant swaps in the darker fill and a paper-coloured glyph.
    addPlainButton(r, "donebuttonClick.png", {50, 30}, kAccentDark, kAccentDark, Glyph::Check,
                   kPaper);
    // Each tuple holds a name, a fill and a glyph colour. The border is the fill blended 20%
    // toward black, so all three states keep a matching darker edge.
    for (auto [name, fill, ink] : {std::tuple{"sendNormal.png", kAccent, kWhite},
                                   std::tuple{"sendHighlight.png", kAccentDark, kPaper},
                                   std::tuple{"sendDisable.png", kPaperDeep, kInkFaint}}) {
        addPlainButton(r, name, {60, 30}, fill, fill.blended(Color::black(), 0.2), Glyph::Plane,
                       ink);
    }
    // These are the same three states as the send buttons, in a 40 by 30 size with the sign-in
    // glyph.
    for (auto [name, fill, ink] : {std::tuple{"loginzentavo_normal.png", kAccent, kWhite},
                                   std::tuple{"loginzentavo_click.png", kAccentDark, kPaper},
                                   std::tuple{"loginzentavo_disable.png", kPaperDeep, kInkFaint}}) {
        addPlainButton(r, name, {40, 30}, fill, fill.blended(Color::black(), 0.2), Glyph::SignIn,
                       ink);
    }
    addPlainButton(r, "NotSubscribedButton.png", {60, 28}, kPaper, kLine, Glyph::Plus, kAccent);
    addPlainButton(r, "SubscribedButton.png", {60, 28}, kPaperDeep, kLine, Glyph::Check, kInkSoft);
    add(r, "contentback_front.png", {44, 44}, [](Painter& p, Size s) {
        // The face is inset 4 points, giving a 36-point button inside the 44-point image. The
        // arrow is sized on the full 44 points at 50%, giving 22 points.
        buttonFace(p, bounds(s).insetBy(4, 4), 8, kPaper, kLine);
        glyphIn(p, Glyph::ArrowLeft, bounds(s), kInk, 0.5);
    });
    add(r, "contentback_frontClick.png", {44, 44}, [](Painter& p, Size s) {
        buttonFace(p, bounds(s).insetBy(4, 4), 8, kPaperDeep, kLine);
        glyphIn(p, Glyph::ArrowLeft, bounds(s), kAccent, 0.5);
    });
    add(r, "addSectionIcon.png", {40, 40}, [](Painter& p, Size s) {
        p.setStrokeColor(kInkFaint);
        p.setLineWidth(1.5);
        // A 4-on, 3-off dash outlines the slot. Clearing the dash before drawing the plus keeps
        // the glyph solid.
        p.setLineDash({4, 3});
        p.strokeRoundedRect(bounds(s).insetBy(2, 2), 6);
        p.setLineDash({});
        glyphIn(p, Glyph::Plus, bounds(s), kInkSoft, 0.6);
    });
    add(r, "sectiondot_highlight.png", {12, 12}, [](Painter& p, Size s) {
        p.setFillColor(kAccent);
        // The highlighted dot has a 10-point diameter. The normal dot below is inset 3 and is only
        // 6 points across.
        p.fillEllipse(bounds(s).insetBy(1, 1));
    });
    add(r, "sectiondot_normal.png", {12, 12}, [](Painter& p, Size s) {
        p.setFillColor(kInkFaint);
        p.fillEllipse(bounds(s).insetBy(3, 3));
    });
    add(r, "finalimage_saveok.png", {37, 37},
        [](Painter& p, Size s) { glyphIn(p, Glyph::Check, bounds(s), kWhite, 0.9); });
    add(r, "finalimage_savefail.png", {37, 37},
        [](Painter& p, Size s) { glyphIn(p, Glyph::Cross, bounds(s), kWhite, 0.8); });
    add(r, "delete.png", {30, 30}, [](Painter& p, Size s) {
        p.setFillColor(kDanger);
        // A 24-point danger-coloured disc, inset 3 in the 30-point image, sits behind a white
        // cross at half the side.
        p.fillEllipse(bounds(s).insetBy(3, 3));
        glyphIn(p, Glyph::Cross, bounds(s), kWhite, 0.5);
    });
}

void addIcons(Registry& r) {
    addIcon(r, "ShareNormal.png", Glyph::Share, kInk);
    addIcon(r, "addSection.png", Glyph::Plus, kInk);
    addIcon(r, "Contents.png", Glyph::List, kInk);
    addIcon(r, "catalogLogo.png", Glyph::List, kInkSoft);
    addIcon(r, "RefreshNormal.png", Glyph::Refresh, kInk);
    addIcon(r, "RefreshHighlight.png", Glyph::Refresh, kAccent);
    addIcon(r, "NewStatusNormal.png", Glyph::Pencil, kInk);
    addIcon(r, "NewStatusHighlight.png", Glyph::Pencil, kAccent);
    addIcon(r, "ReturnNormal.png", Glyph::ArrowLeft, kInk);
    addIcon(r, "ReturnHighlight.png", Glyph::ArrowLeft, kAccent);
    // Quote icons are 20-point squares, so their glyph is 16 points.
    addIcon(r, "quote.png", Glyph::Quote, kInkFaint, 20);
    addIcon(r, "weiboQuoteImage.png", Glyph::Quote, kInkSoft, 20);
    addIcon(r, "offline.png", Glyph::Offline, kInk);
    addIcon(r, "close.png", Glyph::Cross, kInk);
    addIcon(r, "forwardButton.png", Glyph::ArrowRight, kInk);
    addIcon(r, "editButton.png", Glyph::Pencil, kInk);
    addIcon(r, "editButtonClick.png", Glyph::Pencil, kAccent);
    addIcon(r, "editButtonClickStatus.png", Glyph::Pencil, kInkFaint);
    addIcon(r, "favorites.png", Glyph::StarOutline, kInk);
    addIcon(r, "favoritesClick.png", Glyph::Star, kGold);
    addIcon(r, "preview_image.png", Glyph::Picture, kInkSoft);
    addIcon(r, "preview_weibo.png", Glyph::Bubble, kInkSoft);
    addIcon(r, "preview_article.png", Glyph::Document, kInkSoft);
    struct ContentIcon {
        const char* name;
        Glyph glyph;
    };
    // Each entry yields a normal and a click variant at 40 points, for example
    // content_comment_normal.png and content_comment_click.png.
    for (ContentIcon c : {ContentIcon{"comment", Glyph::Bubble},
                          {"favorite", Glyph::Star},
                          {"retweet", Glyph::Retweet},
                          {"share", Glyph::Share},
                          {"unfavorite", Glyph::StarOutline}}) {
        std::string base = std::string("content_") + c.name;
        addIcon(r, base + "_normal.png", c.glyph, kInk, 40);
        addIcon(r, base + "_click.png", c.glyph, kAccent, 40);
    }
    struct DiscIcon {
        const char* name;
        Glyph glyph;
    };
    // Each entry yields a plain and a pressed disc. The pressed name appends click directly, as in
    // finalmode_closeclick.png.
    for (DiscIcon d : {DiscIcon{"close", Glyph::Cross},
                       {"save", Glyph::Save},
                       {"zoom_in", Glyph::ZoomIn},
                       {"zoom_out", Glyph::ZoomOut}}) {
        std::string base = std::string("finalmode_") + d.name;
        addDisc(r, base + ".png", d.glyph, false);
        addDisc(r, base + "click.png", d.glyph, true);
    }
    addIcon(r, "webView_canbackwardimage.png", Glyph::ArrowLeft, kPaper);
    addIcon(r, "webView_canforwardimage.png", Glyph::ArrowRight, kPaper);
    // Disabled web-view arrows reuse the paper colour at 35% opacity.
    addIcon(r, "webView_disablebackwardimage.png", Glyph::ArrowLeft, kPaper.withAlpha(0.35));
    addIcon(r, "webView_disableforwardimage.png", Glyph::ArrowRight, kPaper.withAlpha(0.35));
    addIcon(r, "webView_refreshimage.png", Glyph::Refresh, kPaper);
    addIcon(r, "webView_stopimage.png", Glyph::Cross, kPaper);
}

}  // namespace

// Registers every catalogue image into the given registry by running each group in turn.
void addCatalogueImages(Registry& r) {
    addStoreTabBar(r);
    addPlaceholders(r);
    addLogos(r);
    addCataloguePanels(r);
    addButtons(r);
    addIcons(r);
}

}  // namespace assets
