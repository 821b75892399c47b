/*
 * Draws each line glyph as a fixed set of strokes and fills on a 24-by-24 grid, then scales that
 * grid into a caller's box. drawGlyph sets up the transform, colour, line width and round caps,
 * then hands off to drawOnGrid, whose switch chooses the shapes for one Glyph. The helpers star,
 * polyline and magnifier build the paths that several of those cases share. The painter changes
 * made in drawGlyph are bracketed by save and restore.
 */
#include "tools/assets/Glyphs.h"

#include <cmath>

namespace assets {

using graphics::Color;
using graphics::Painter;
using graphics::Path;
using graphics::Point;
using graphics::Rect;

namespace {

// Builds a closed ten-point star whose points alternate between the outer and inner radius every
// 36 degrees, starting at angle −π/2. With outer 9.5 at centre (12, 12.5), the first point is (12,
// 3), the star's top tip.
Path star(double cx, double cy, double outer, double inner) {
    Path path;
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 ? inner : outer;
        double a = -M_PI / 2 + i * M_PI / 5;
        Point pt{cx + r * std::cos(a), cy + r * std::sin(a)};
        // The first point starts the subpath, and every later one extends it with a straight
        // segment.
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    return path.close();
}

// Joins the points in order with straight segments, closing back to the first one when asked. An
// empty list returns an empty path.
Path polyline(std::initializer_list<Point> pts, bool closed = false) {
    Path path;
    bool first = true;
    for (Point pt : pts) {
        first ? path.moveTo(pt) : path.lineTo(pt);
        first = false;
    }
    if (closed) path.close();
    return path;
}

// The lens is a circle of radius 7 centred at (10, 10), and the handle runs from (15, 15) to (21,
// 21). The horizontal bar is always drawn; the vertical bar is added only for the plus form, so
// zoom-in shows a plus and zoom-out a minus.
void magnifier(Painter& p, bool plus) {
    p.strokeEllipse({3, 3, 14, 14});
    p.strokeLine({15, 15}, {21, 21});
    p.strokeLine({6.5, 10}, {13.5, 10});
    if (plus) p.strokeLine({10, 6.5}, {10, 13.5});
}

// Every coordinate is in grid units of the 24-by-24 square set up by drawGlyph. Each Glyph value
// has a case here; with no default, a new enumerator draws nothing until a case is added.
void drawOnGrid(Painter& p, Glyph g) {
    switch (g) {
        case Glyph::ArrowLeft:
            p.strokePath(polyline({{15, 5}, {8, 12}, {15, 19}}));
            break;
        case Glyph::ArrowRight:
            p.strokePath(polyline({{9, 5}, {16, 12}, {9, 19}}));
            break;
        case Glyph::ArrowDown:
            p.strokeLine({12, 4}, {12, 19});
            p.strokePath(polyline({{6, 13}, {12, 19}, {18, 13}}));
            break;
        case Glyph::Plus:
            p.strokeLine({12, 5}, {12, 19});
            p.strokeLine({5, 12}, {19, 12});
            break;
        case Glyph::Minus:
            p.strokeLine({5, 12}, {19, 12});
            break;
        case Glyph::Cross:
            p.strokeLine({6, 6}, {18, 18});
            p.strokeLine({18, 6}, {6, 18});
            break;
        case Glyph::Check:
            p.strokePath(polyline({{5, 12.5}, {10, 17.5}, {19, 7}}));
            break;
        case Glyph::Star:
            p.fillPath(star(12, 12.5, 9.5, 4));
            break;
        case Glyph::StarOutline:
            p.strokePath(star(12, 12.5, 9, 3.8));
            break;
        case Glyph::Ribbon:
            p.strokePath(polyline({{7, 4}, {17, 4}, {17, 20}, {12, 15.5}, {7, 20}}, true));
            break;
        case Glyph::List:
            // Three rows sit at y 7, 12 and 17. Each row has a bullet of diameter 2.4 centred on
            // it and a line from x 9 to 20.
            for (double y : {7.0, 12.0, 17.0}) {
                p.fillEllipse({4, y - 1.2, 2.4, 2.4});
                p.strokeLine({9, y}, {20, y});
            }
            break;
        case Glyph::Sun:
            p.strokeEllipse({8, 8, 8, 8});
            // Eight rays at 45-degree steps run from radius 6.5 to 9, leaving a 2.5-unit gap
            // outside the radius-4 disc.
            for (int i = 0; i < 8; ++i) {
                double a = i * M_PI / 4;
                p.strokeLine({12 + 6.5 * std::cos(a), 12 + 6.5 * std::sin(a)},
                             {12 + 9 * std::cos(a), 12 + 9 * std::sin(a)});
            }
            break;
        case Glyph::Refresh:
            // The arc runs from −π/3 to 1.6π, close to a full turn. The filled triangle near its
            // start, around (15.5, 6), forms the arrowhead.
            p.strokePath(Path().arc({12, 12}, 7, -M_PI / 3, 1.6 * M_PI));
            p.fillPath(polyline({{15.5, 2.5}, {20.5, 6.5}, {14.5, 9.5}}, true));
            break;
        case Glyph::Share:
            p.strokePath(polyline({{8, 10}, {5, 10}, {5, 20}, {19, 20}, {19, 10}, {16, 10}}));
            p.strokeLine({12, 3}, {12, 14});
            p.strokePath(polyline({{8, 7}, {12, 3}, {16, 7}}));
            break;
        case Glyph::Person:
            p.fillEllipse({8, 3, 8, 8});
            // The head is a circle of diameter 8 centred at (12, 7). The shoulders are one curve
            // from (4, 21) to (20, 21), closed along the bottom.
            p.fillPath(Path().moveTo({4, 21}).curveTo({4, 12}, {20, 12}, {20, 21}).close());
            break;
        case Glyph::Book:
            p.strokePath(polyline({{12, 7}, {12, 20}}));
            // The spine runs from (12, 7) to (12, 20). Each page has a curved top edge, a straight
            // outer edge and a curved bottom edge back to the spine, mirrored about x 12.
            p.strokePath(Path()
                             .moveTo({12, 7})
                             .curveTo({9, 5}, {6, 5}, {3, 6})
                             .lineTo({3, 19})
                             .curveTo({6, 18}, {9, 18}, {12, 20}));
            p.strokePath(Path()
                             .moveTo({12, 7})
                             .curveTo({15, 5}, {18, 5}, {21, 6})
                             .lineTo({21, 19})
                             .curveTo({18, 18}, {15, 18}, {12, 20}));
            break;
        case Glyph::Bubble:
            p.strokePath(Path().addRoundedRect({3, 4, 18, 13}, 3));
            p.strokePath(polyline({{8, 17}, {7, 21}, {12, 17}}));
            break;
        case Glyph::Retweet:
            p.strokePath(polyline({{5, 11}, {5, 6}, {17, 6}}));
            p.strokePath(polyline({{14, 3}, {17, 6}, {14, 9}}));
            p.strokePath(polyline({{19, 13}, {19, 18}, {7, 18}}));
            p.strokePath(polyline({{10, 15}, {7, 18}, {10, 21}}));
            break;
        case Glyph::ZoomIn:
            magnifier(p, true);
            break;
        case Glyph::ZoomOut:
            magnifier(p, false);
            break;
        case Glyph::Save:
            p.strokeLine({12, 3}, {12, 14});
            p.strokePath(polyline({{7, 9.5}, {12, 14.5}, {17, 9.5}}));
            p.strokePath(polyline({{4, 15}, {4, 20}, {20, 20}, {20, 15}}));
            break;
        case Glyph::Stop:
            p.fillRoundedRect({6, 6, 12, 12}, 2);
            break;
        case Glyph::Quote:
            for (double x : {4.0, 13.0}) {
                p.fillEllipse({x, 6, 7, 7});
                // Each quote mark is a filled dot of diameter 7 with a curved tail hanging from
                // its right side, repeated at x 4 and x 13.
                p.strokePath(
                    Path().moveTo({x + 6.5, 9.5}).curveTo({x + 7, 15}, {x + 4, 18}, {x + 1, 19}));
            }
            break;
        case Glyph::Pencil:
            p.strokePath(polyline({{5, 19}, {6, 14.5}, {16, 4.5}, {19.5, 8}, {9.5, 18}}, true));
            p.strokeLine({13.5, 7}, {17, 10.5});
            break;
        case Glyph::Grid:
            for (double x : {4.0, 13.0})
                for (double y : {4.0, 13.0}) p.strokeRoundedRect({x, y, 7, 7}, 1.5);
            break;
        case Glyph::Trophy:
            p.strokePath(Path()
                             .moveTo({7, 4})
                             .lineTo({17, 4})
                             .lineTo({17, 9})
                             .curveTo({17, 13}, {14.5, 15}, {12, 15})
                             .curveTo({9.5, 15}, {7, 13}, {7, 9})
                             .close());
            p.strokePath(Path().moveTo({7, 6}).curveTo({3, 6}, {3, 11}, {7.5, 11.5}));
            p.strokePath(Path().moveTo({17, 6}).curveTo({21, 6}, {21, 11}, {16.5, 11.5}));
            p.strokeLine({12, 15}, {12, 19});
            p.strokeLine({8, 20}, {16, 20});
            break;
        case Glyph::Heart:
            // The heart is one closed outline, symmetric about x 12, whose two lobes meet at the
            // dip (12, 7.5) and at the point (12, 20).
            p.fillPath(Path()
                           .moveTo({12, 20})
                           .curveTo({2, 13}, {3, 4}, {8.5, 4.5})
                           .curveTo({10.5, 4.7}, {12, 6.5}, {12, 7.5})
                           .curveTo({12, 6.5}, {13.5, 4.7}, {15.5, 4.5})
                           .curveTo({21, 4}, {22, 13}, {12, 20})
                           .close());
            break;
        case Glyph::Picture:
            p.strokeRoundedRect({3, 5, 18, 14}, 2);
            p.fillEllipse({6.5, 8, 3.5, 3.5});
            // The mountains are one filled polygon whose base is the line y 18.
            p.fillPath(polyline({{4, 18}, {10, 12}, {13, 15}, {16, 11}, {20, 18}}, true));
            break;
        case Glyph::Document:
            p.strokePath(polyline({{6, 3}, {14, 3}, {19, 8}, {19, 21}, {6, 21}}, true));
            for (double y : {11.0, 14.5, 18.0}) p.strokeLine({9, y}, {16, y});
            break;
        case Glyph::Plane:
            // The plane's outline closes back to (3, 11), and the fold line from (11, 13) to the
            // nose at (21, 4) is stroked separately.
            p.strokePath(polyline({{3, 11}, {21, 4}, {15, 20}, {11, 13}}, true));
            p.strokeLine({11, 13}, {21, 4});
            break;
        case Glyph::SignIn:
            p.strokePath(polyline({{13, 4}, {19, 4}, {19, 20}, {13, 20}}));
            p.strokeLine({4, 12}, {14, 12});
            p.strokePath(polyline({{10, 8}, {14, 12}, {10, 16}}));
            break;
        case Glyph::Offline:
            p.strokePath(Path()
                             .moveTo({7, 18})
                             .curveTo({2, 18}, {2, 11}, {7, 11})
                             .curveTo({8, 5}, {16, 5}, {17, 10})
                             .curveTo({22, 10}, {22, 18}, {17, 18})
                             .close());
            p.strokeLine({12, 10}, {12, 16});
            p.strokePath(polyline({{9.5, 13.5}, {12, 16}, {14.5, 13.5}}));
            break;
        case Glyph::FontSize:
            // Two A-shaped peaks, a large one and a small one to its right, each with its own
            // crossbar.
            p.strokePath(polyline({{2, 20}, {8, 5}, {14, 20}}));
            p.strokeLine({4.5, 14.5}, {11.5, 14.5});
            p.strokePath(polyline({{14, 20}, {18, 11}, {22, 20}}));
            p.strokeLine({15.5, 17}, {20.5, 17});
            break;
    }
}

}  // namespace

void drawGlyph(Painter& p, Glyph glyph, const Rect& box, const Color& color) {
    p.save();
    // One grid unit is the shorter side divided by 24, and the translation centres the 24-unit
    // square in the box. For a 44-point box at (8, 12), unit ≈ 1.83 and the origin lands at (8,
    // 12). For a 30 by 36 box at the origin, unit is 1.25 and the origin is (0, 3).
    double unit = std::min(box.width(), box.height()) / 24.0;
    p.translate(box.midX() - 12 * unit, box.midY() - 12 * unit);
    p.scale(unit, unit);
    p.setStrokeColor(color);
    p.setFillColor(color);
    // The width is set in the scaled space, so it is 2 grid units: about 3.7 points in a 44-point
    // box.
    p.setLineWidth(2.0);
    p.setLineCap(graphics::LineCap::Round);
    // The line join is set on the underlying cairo context directly, so the corners of paths such
    // as the check mark come out round like the caps.
    cairo_set_line_join(p.context(), CAIRO_LINE_JOIN_ROUND);
    drawOnGrid(p, glyph);
    p.restore();
}

}  // namespace assets
