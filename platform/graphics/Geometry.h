#pragma once
// Points, sizes and rectangles in points (1 point = 1 unit of user space),
// with the conventions the view toolkit expects: a rectangle with a negative
// size is read through its standardised form, and the empty rectangle is the
// zero rectangle.

#include <string>

namespace graphics {

using Float = double;

struct Point {
    Float x = 0;
    Float y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    Float width = 0;
    Float height = 0;
    bool operator==(const Size&) const = default;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct EdgeInsets {
    Float top = 0;
    Float left = 0;
    Float bottom = 0;
    Float right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(Float x, Float y, Float w, Float h) : origin{x, y}, size{w, h} {}

    bool operator==(const Rect&) const = default;

    Float x() const { return origin.x; }
    Float y() const { return origin.y; }
    Float width() const { return size.width; }
    Float height() const { return size.height; }
    Float minX() const;
    Float minY() const;
    Float maxX() const;
    Float maxY() const;
    Float midX() const { return (minX() + maxX()) / 2; }
    Float midY() const { return (minY() + maxY()) / 2; }
    Point center() const { return {midX(), midY()}; }

    Rect standardized() const;
    // No area (either side zero or negative).
    bool isEmpty() const { return size.width == 0 || size.height == 0; }

    Rect insetBy(Float dx, Float dy) const;
    Rect inset(const EdgeInsets& insets) const;
    Rect offsetBy(Float dx, Float dy) const;
    // Overlap with positive area.
    bool intersects(const Rect& other) const;
    // Nothing (the zero rectangle) when they do not overlap.
    Rect intersection(const Rect& other) const;
    // An empty rectangle takes no part in a union.
    Rect unionWith(const Rect& other) const;
    // Half-open: the max edges are outside.
    bool contains(const Point& p) const;
    bool contains(const Rect& other) const;
    // The smallest rectangle with whole-number edges that holds this one.
    Rect integral() const;
};

// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty), as the platform's
// transforms do.
struct AffineTransform {
    Float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    bool operator==(const AffineTransform&) const = default;

    static AffineTransform identity() { return {}; }
    static AffineTransform makeTranslation(Float x, Float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform makeScale(Float sx, Float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform makeRotation(Float radians);
    // A vertical flip about the line y = height / 2.
    static AffineTransform makeFlip(Float height) { return {1, 0, 0, -1, 0, height}; }

    bool isIdentity() const { return *this == AffineTransform{}; }
    // This transform applied first, then `then`.
    AffineTransform concat(const AffineTransform& then) const;
    AffineTransform translated(Float x, Float y) const;
    AffineTransform scaled(Float sx, Float sy) const;
    AffineTransform rotated(Float radians) const;
    // The identity for a transform that cannot be inverted, as the platform does.
    AffineTransform inverted() const;
    bool isInvertible() const;

    Point apply(const Point& p) const;
    Size apply(const Size& s) const;
    // The bounding box of the transformed corners.
    Rect apply(const Rect& r) const;
};

std::string toString(const Point& p);
std::string toString(const Size& s);
std::string toString(const Rect& r);

}  // namespace graphics
