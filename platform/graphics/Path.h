#pragma once
// A drawing path built independently of any context, so views can keep one
// and the painter replays it.

#include <cairo.h>

#include <vector>

#include "platform/graphics/Geometry.h"

namespace graphics {

class Path {
  public:
    Path& moveTo(Point p);
    Path& lineTo(Point p);
    Path& curveTo(Point control1, Point control2, Point end);
    // Angles in radians; clockwise in the y-down user space.
    Path& arc(Point center, Float radius, Float startAngle, Float endAngle, bool clockwise = true);
    Path& close();

    Path& addRect(const Rect& r);
    // The radius is clamped to half the shorter side.
    Path& addRoundedRect(const Rect& r, Float radius);
    Path& addEllipse(const Rect& r);

    bool isEmpty() const { return ops_.empty(); }
    // Adds the path to the context's current path.
    void replay(cairo_t* cr) const;

    static Path rect(const Rect& r) { return Path().addRect(r); }
    static Path roundedRect(const Rect& r, Float radius) {
        return Path().addRoundedRect(r, radius);
    }
    static Path ellipse(const Rect& r) { return Path().addEllipse(r); }

  private:
    enum class Kind { Move, Line, Curve, Arc, ArcNegative, Close, Ellipse };
    struct Op {
        Kind kind;
        Float v[6];
    };
    std::vector<Op> ops_;
};

}  // namespace graphics
