#pragma once
// Drawing over a Cairo context, with the state the view toolkit draws with:
// fill and stroke colours, line width and dashes, a global alpha, transforms
// and clipping, all saved and restored together. User space is in points,
// y down; a painter made for an image of a given scale maps points to pixels.
//
// Where points are a fraction of a pixel (a window scaled by 1.055, say),
// images, tiled patterns, filled rectangles and rectangular clips cover whole
// device pixels, their edges rounded: two drawings that meet in points then
// meet in pixels too, with no partly covered row or column between them
// through which whatever lies below shows as a hairline. At whole scales, and
// under a rotation, drawing is exactly where the transform places it.

#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

namespace graphics {

struct GradientStop {
    double offset = 0;  // 0 to 1
    Color color;
};

enum class LineCap { Butt, Round, Square };

class Painter {
  public:
    // Draws into an existing context (takes a reference on it).
    explicit Painter(cairo_t* cr);
    // Draws into a new transparent image of `size` points at `scale` pixels
    // per point.
    Painter(Size size, double scale = 1);
    // Draws into an existing image surface (takes a reference on it), at
    // `scale` pixels per point.
    Painter(cairo_surface_t* target, double scale);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* context() const { return cr_; }
    // A copy of what has been drawn so far, when the painter owns its image.
    ImagePtr makeImage() const;
    double targetScale() const { return scale_; }

    void save();
    void restore();

    void translate(Float x, Float y);
    void scale(Float sx, Float sy);
    void rotate(Float radians);
    void concat(const AffineTransform& t);
    AffineTransform currentTransform() const;

    void setFillColor(const Color& c) { state().fill = c; }
    void setStrokeColor(const Color& c) { state().stroke = c; }
    const Color& fillColor() const { return state().fill; }
    const Color& strokeColor() const { return state().stroke; }
    void setLineWidth(Float width);
    void setLineCap(LineCap cap);
    // An empty pattern draws solid lines.
    void setLineDash(const std::vector<Float>& pattern, Float phase = 0);
    // Multiplies into everything drawn afterwards.
    void setAlpha(double alpha) { state().alpha = alpha; }
    double alpha() const { return state().alpha; }

    // Whatever is drawn between begin and end is composited as one layer at
    // the alpha given to end (a view with alpha over its subviews).
    void beginTransparencyLayer();
    void endTransparencyLayer(double alpha);

    void clipToRect(const Rect& r);
    void clipToPath(const Path& p);
    // The clip's bounding box in user space.
    Rect clipBounds() const;

    void fillRect(const Rect& r);
    void strokeRect(const Rect& r);
    // Makes the rectangle transparent.
    void clearRect(const Rect& r);
    void fillRoundedRect(const Rect& r, Float radius);
    void strokeRoundedRect(const Rect& r, Float radius);
    void fillEllipse(const Rect& r);
    void strokeEllipse(const Rect& r);
    void strokeLine(Point from, Point to);
    void fillPath(const Path& p);
    void strokePath(const Path& p);
    // Fills the whole clip area.
    void fillAll();

    // The image scaled into the rectangle; a stretchable image keeps its caps.
    void drawImage(const Image& image, const Rect& r, double alpha = 1);
    void drawImage(const Image& image, Point at, double alpha = 1);
    // Repeats the image over the rectangle; the tiles start at `phase` in
    // user space, as a pattern colour's tiles start at the view's origin.
    void fillRectWithPattern(const Image& image, const Rect& r, Point phase = {});
    // A linear gradient over the clip area along start → end; outside the
    // two ends nothing is drawn unless `extend`.
    void drawLinearGradient(Point start, Point end, const std::vector<GradientStop>& stops,
                            bool extend = false);

  private:
    struct State {
        Color fill = Color::black();
        Color stroke = Color::black();
        double alpha = 1;
    };
    State& state() { return states_.back(); }
    const State& state() const { return states_.back(); }
    void setSource(const Color& c);
    void drawStretched(const Image& image, const Rect& r, double alpha);
    void drawImagePart(const Image& image, const Rect& src, const Rect& dst, double alpha);
    // The rectangle's corners in device space rounded to whole pixels, when
    // the transform only scales (by a fraction of a pixel per point) and
    // translates; `from` is where the rectangle's origin lands, so a flip
    // puts `to` before it. Nothing when the transform is whole, rotated or
    // skewed, or the rectangle would round to no pixels.
    struct DeviceEdges {
        Point from;
        Point to;
        Rect bounds() const;
    };
    std::optional<DeviceEdges> pixelEdges(const Rect& r) const;

    cairo_t* cr_ = nullptr;
    cairo_surface_t* ownSurface_ = nullptr;
    double scale_ = 1;
    std::vector<State> states_{State{}};
};

}  // namespace graphics
