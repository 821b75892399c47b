/*
 * Rectangle and affine-transform arithmetic for graphics code. A Rect may have a negative width or
 * height; the min and max accessors order each axis, and most operations standardize first.
 * Results that would have a negative size come back as the default Rect. A transform maps (x, y)
 * to (a·x + c·y + tx, b·x + d·y + ty); concat and the translated, scaled and rotated variants
 * compose in that convention.
 */
#include "platform/graphics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace graphics {

Float Rect::minX() const {
    // With a negative width the origin is the right edge: x 10, width −4 gives minX 6 and maxX 10.
    return std::min(origin.x, origin.x + size.width);
}
Float Rect::minY() const {
    return std::min(origin.y, origin.y + size.height);
}
Float Rect::maxX() const {
    return std::max(origin.x, origin.x + size.width);
}
Float Rect::maxY() const {
    return std::max(origin.y, origin.y + size.height);
}

Rect Rect::standardized() const {
    return {minX(), minY(), maxX() - minX(), maxY() - minY()};
}

Rect Rect::insetBy(Float dx, Float dy) const {
    Rect r = standardized();
    r.origin.x += dx;
    r.origin.y += dy;
    r.size.width -= 2 * dx;
    r.size.height -= 2 * dy;
    // Shrinking past zero gives an empty rectangle; a negative dx or dy grows it. Width 10 with dx
    // 6 leaves −2, which gives {}.
    if (r.size.width < 0 || r.size.height < 0) return {};
    return r;
}

Rect Rect::inset(const EdgeInsets& in) const {
    Rect r = standardized();
    Rect out{r.x() + in.left, r.y() + in.top, r.width() - in.left - in.right,
             r.height() - in.top - in.bottom};
    if (out.size.width < 0 || out.size.height < 0) return {};
    return out;
}

Rect Rect::offsetBy(Float dx, Float dy) const {
    return {origin.x + dx, origin.y + dy, size.width, size.height};
}

bool Rect::intersects(const Rect& o) const {
    // Strict comparisons: rectangles that only share an edge, such as {0,0,5,5} and {5,0,5,5}, do
    // not intersect.
    return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
}

Rect Rect::intersection(const Rect& o) const {
    if (!intersects(o)) return {};
    Float x0 = std::max(minX(), o.minX());
    Float y0 = std::max(minY(), o.minY());
    return {x0, y0, std::min(maxX(), o.maxX()) - x0, std::min(maxY(), o.maxY()) - y0};
}

Rect Rect::unionWith(const Rect& o) const {
    // An empty operand is ignored, and the result is always standardized.
    if (isEmpty()) return o.standardized();
    if (o.isEmpty()) return standardized();
    Float x0 = std::min(minX(), o.minX());
    Float y0 = std::min(minY(), o.minY());
    return {x0, y0, std::max(maxX(), o.maxX()) - x0, std::max(maxY(), o.maxY()) - y0};
}

bool Rect::contains(const Point& p) const {
    // Half-open: {0,0,10,10} contains (0,0) but not (10,5).
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& o) const {
    // An empty rectangle is never contained, even in itself.
    return !o.isEmpty() && o.minX() >= minX() && o.maxX() <= maxX() && o.minY() >= minY() &&
           o.maxY() <= maxY();
}

Rect Rect::integral() const {
    if (isEmpty()) return standardized();
    Float x0 = std::floor(minX());
    Float y0 = std::floor(minY());
    // Grows outward to whole units: {0.5,1.2,2,1} gives x0 0, y0 1, maxX 2.5→3, maxY 2.2→3, so
    // {0,1,3,2}.
    return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
}

AffineTransform AffineTransform::makeRotation(Float radians) {
    Float s = std::sin(radians);
    Float co = std::cos(radians);
    // With apply's convention, π/2 sends (1,0) to (0,1).
    return {co, s, -s, co, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    // The result applies this transform first and then t.
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::translated(Float x, Float y) const {
    // Translates first, then applies this transform: scale 2 translated by (5,0) sends (0,0) to
    // (10,0).
    return makeTranslation(x, y).concat(*this);
}

AffineTransform AffineTransform::scaled(Float sx, Float sy) const {
    return makeScale(sx, sy).concat(*this);
}

AffineTransform AffineTransform::rotated(Float radians) const {
    return makeRotation(radians).concat(*this);
}

bool AffineTransform::isInvertible() const {
    return a * d - b * c != 0;
}

AffineTransform AffineTransform::inverted() const {
    Float det = a * d - b * c;
    // A singular transform has no inverse and comes back unchanged; isInvertible tells the two
    // cases apart.
    if (det == 0) return *this;
    AffineTransform r{d / det, -b / det, -c / det, a / det, 0, 0};
    // The inverse translation is −(tx, ty) taken through the inverted linear part.
    r.tx = -(tx * r.a + ty * r.c);
    r.ty = -(tx * r.b + ty * r.d);
    return r;
}

Point AffineTransform::apply(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Size AffineTransform::apply(const Size& s) const {
    // A size is a difference of points, so the translation does not apply.
    return {a * s.width + c * s.height, b * s.width + d * s.height};
}

Rect AffineTransform::apply(const Rect& r) const {
    // The bounding box of the four transformed corners, so a rotated rectangle grows to enclose
    // them.
    Rect s = r.standardized();
    Point pts[4] = {apply(Point{s.minX(), s.minY()}), apply(Point{s.maxX(), s.minY()}),
                    apply(Point{s.minX(), s.maxY()}), apply(Point{s.maxX(), s.maxY()})};
    Float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Point& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string toString(const Point& p) {
    char buf[64];
    // %g prints the shortest form, for example {1.5, 2}.
    std::snprintf(buf, sizeof buf, "{%g, %g}", p.x, p.y);
    return buf;
}

std::string toString(const Size& s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "{%g, %g}", s.width, s.height);
    return buf;
}

std::string toString(const Rect& r) {
    return "{" + toString(r.origin) + ", " + toString(r.size) + "}";
}

}  // namespace graphics
