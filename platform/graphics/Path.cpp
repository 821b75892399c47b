/*
 * Records path steps as tagged values and adds them to a cairo context only on replay, so one path
 * can be drawn many times and into any context. Builders append a step and return the path for
 * chaining. The shape helpers standardize their rectangle first, so a flipped rectangle gives the
 * same outline.
 */
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>

namespace graphics {

Path& Path::moveTo(Point p) {
    ops_.push_back({Kind::Move, {p.x, p.y}});
    return *this;
}

Path& Path::lineTo(Point p) {
    ops_.push_back({Kind::Line, {p.x, p.y}});
    return *this;
}

Path& Path::curveTo(Point c1, Point c2, Point e) {
    ops_.push_back({Kind::Curve, {c1.x, c1.y, c2.x, c2.y, e.x, e.y}});
    return *this;
}

Path& Path::arc(Point c, Float radius, Float a0, Float a1, bool clockwise) {
    // cairo_arc's angles grow clockwise when y points down, so clockwise arcs use it and the
    // others use cairo_arc_negative.
    ops_.push_back({clockwise ? Kind::Arc : Kind::ArcNegative, {c.x, c.y, radius, a0, a1}});
    return *this;
}

Path& Path::close() {
    ops_.push_back({Kind::Close, {}});
    return *this;
}

Path& Path::addRect(const Rect& r) {
    Rect s = r.standardized();
    moveTo({s.minX(), s.minY()});
    lineTo({s.maxX(), s.minY()});
    lineTo({s.maxX(), s.maxY()});
    lineTo({s.minX(), s.maxY()});
    return close();
}

Path& Path::addRoundedRect(const Rect& r, Float radius) {
    Rect s = r.standardized();
    // A 100 × 40 rectangle with radius 30 gets 20, so the side arcs meet; a negative radius gets 0
    // and a plain rectangle.
    Float rad = std::clamp(radius, 0.0, std::min(s.width(), s.height()) / 2);
    if (rad <= 0) return addRect(s);
    const Float q = M_PI / 2;
    moveTo({s.minX() + rad, s.minY()});
    // cairo joins the current point to each arc's start with a line, which draws the straight
    // edges; the last arc ends where moveTo began.
    arc({s.maxX() - rad, s.minY() + rad}, rad, -q, 0);
    arc({s.maxX() - rad, s.maxY() - rad}, rad, 0, q);
    arc({s.minX() + rad, s.maxY() - rad}, rad, q, 2 * q);
    arc({s.minX() + rad, s.minY() + rad}, rad, 2 * q, 3 * q);
    return close();
}

Path& Path::addEllipse(const Rect& r) {
    Rect s = r.standardized();
    ops_.push_back({Kind::Ellipse, {s.x(), s.y(), s.width(), s.height()}});
    return *this;
}

void Path::replay(cairo_t* cr) const {
    for (const Op& op : ops_) {
        const Float* v = op.v;
        switch (op.kind) {
            case Kind::Move:
                cairo_move_to(cr, v[0], v[1]);
                break;
            case Kind::Line:
                cairo_line_to(cr, v[0], v[1]);
                break;
            case Kind::Curve:
                cairo_curve_to(cr, v[0], v[1], v[2], v[3], v[4], v[5]);
                break;
            case Kind::Arc:
                cairo_arc(cr, v[0], v[1], v[2], v[3], v[4]);
                break;
            case Kind::ArcNegative:
                cairo_arc_negative(cr, v[0], v[1], v[2], v[3], v[4]);
                break;
            case Kind::Close:
                cairo_close_path(cr);
                break;
            case Kind::Ellipse:
                // Zero sides are skipped, since scaling by zero puts the context in an error
                // state. cairo keeps path points in device space, so the arc outlasts the restored
                // transform: 40 × 20 at (10, 20) gives centre (30, 30) and radii 20 and 10.
                if (v[2] <= 0 || v[3] <= 0) break;
                cairo_new_sub_path(cr);
                cairo_save(cr);
                cairo_translate(cr, v[0] + v[2] / 2, v[1] + v[3] / 2);
                cairo_scale(cr, v[2] / 2, v[3] / 2);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                cairo_close_path(cr);
                break;
        }
    }
}

}  // namespace graphics
