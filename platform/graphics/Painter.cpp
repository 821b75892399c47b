/*
 * Wraps a Cairo context for drawing in points. It draws into a context it is handed, into a
 * surface it creates (which makeImage copies out as an Image), or into a target surface, scaling
 * so that one user unit is one point. Fill and stroke colours and an alpha live in a state stack
 * kept in step with cairo_save and cairo_restore, and fills, strokes, gradients and image draws
 * multiply their alpha by the current state's. Under an axis-aligned, non-whole scale, pixelEdges
 * snaps rectangles to whole device pixels. Fills, clips and image draws then work in device space,
 * using ScaledImageCache copies when it supplies them. Stretchable images are drawn as nine parts
 * through drawImagePart.
 */
#include "platform/graphics/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ScaledImageCache.h"

namespace graphics {

// Takes a reference of its own on the context, which the destructor's cairo_destroy releases.
Painter::Painter(cairo_t* cr) : cr_(cairo_reference(cr)) {}

// Rounds up and keeps at least 1 pixel each way: 10.5 × 20 points at scale 2 gives 21 × 40 pixels.
// The context is then scaled so drawing is in points.
Painter::Painter(Size size, double scale) : scale_(scale > 0 ? scale : 1) {
    int w = std::max(1, static_cast<int>(std::ceil(size.width * scale_)));
    int h = std::max(1, static_cast<int>(std::ceil(size.height * scale_)));
    ownSurface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(ownSurface_);
    cairo_scale(cr_, scale_, scale_);
}

Painter::Painter(cairo_surface_t* target, double scale) : scale_(scale > 0 ? scale : 1) {
    cr_ = cairo_create(target);
    cairo_scale(cr_, scale_, scale_);
}

Painter::~Painter() {
    cairo_destroy(cr_);
    if (ownSurface_) cairo_surface_destroy(ownSurface_);
}

// Only a painter with a surface of its own can make an image. Copying with SOURCE means later
// drawing here cannot alter the image. fromSurface takes its own reference, so the local one is
// dropped.
ImagePtr Painter::makeImage() const {
    if (!ownSurface_) return nullptr;
    cairo_surface_flush(ownSurface_);
    int w = cairo_image_surface_get_width(ownSurface_);
    int h = cairo_image_surface_get_height(ownSurface_);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* c = cairo_create(copy);
    cairo_set_source_surface(c, ownSurface_, 0, 0);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_paint(c);
    cairo_destroy(c);
    ImagePtr image = Image::fromSurface(copy, scale_);
    cairo_surface_destroy(copy);
    return image;
}

// Pushes Cairo's state and the painter's state together, so restore can pop both.
void Painter::save() {
    cairo_save(cr_);
    states_.push_back(state());
}

void Painter::restore() {
    if (states_.size() <= 1) return;  // unbalanced restore: keep the base state
    cairo_restore(cr_);
    states_.pop_back();
}

void Painter::translate(Float x, Float y) {
    cairo_translate(cr_, x, y);
}
void Painter::scale(Float sx, Float sy) {
    cairo_scale(cr_, sx, sy);
}
void Painter::rotate(Float radians) {
    cairo_rotate(cr_, radians);
}

// Cairo's xx, yx, xy, yy, x0 and y0 are a, b, c, d, tx and ty in that order.
void Painter::concat(const AffineTransform& t) {
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr_, &m);
}

AffineTransform Painter::currentTransform() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void Painter::setLineWidth(Float width) {
    cairo_set_line_width(cr_, width);
}

void Painter::setLineCap(LineCap cap) {
    static const cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                            CAIRO_LINE_CAP_SQUARE};
    cairo_set_line_cap(cr_, caps[static_cast<int>(cap)]);
}

void Painter::setLineDash(const std::vector<Float>& pattern, Float phase) {
    cairo_set_dash(cr_, pattern.data(), static_cast<int>(pattern.size()), phase);
}

// Saving before pushing the group lets endTransparencyLayer's restore return to the state current
// when the layer began.
void Painter::beginTransparencyLayer() {
    save();
    cairo_push_group(cr_);
}

// Composites the group once at the clamped alpha, so shapes that overlap inside it do not show
// through each other.
void Painter::endTransparencyLayer(double alpha) {
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, std::clamp(alpha, 0.0, 1.0));
    restore();
}

void Painter::clipToRect(const Rect& r) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Snapped, whatever is drawn inside covers the edge pixels wholly, so the
    // layers stacked in a clipped view never show through one another there.
    const auto edges = pixelEdges(r);
    // The snapped edges are device pixels, so the clip rectangle is built under the identity
    // matrix. The user matrix is restored afterwards, and the clip stays where it was set.
    if (edges) cairo_identity_matrix(cr_);
    const Rect s = edges ? edges->bounds() : r.standardized();
    cairo_rectangle(cr_, s.x(), s.y(), s.width(), s.height());
    cairo_clip(cr_);
    if (edges) cairo_set_matrix(cr_, &m);
}

void Painter::clipToPath(const Path& p) {
    cairo_new_path(cr_);
    p.replay(cr_);
    cairo_clip(cr_);
}

// Extents are in user space. Without a clip, Cairo reports the whole target.
Rect Painter::clipBounds() const {
    double x0, y0, x1, y1;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A state alpha of 0.5 draws a colour of alpha 0.8 at 0.4.
void Painter::setSource(const Color& c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * state().alpha);
}

// Snapped rectangles are filled in device pixels, and save and restore put the matrix back.
void Painter::fillRect(const Rect& r) {
    if (auto edges = pixelEdges(r)) {
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        fillPath(Path::rect(edges->bounds()));
        cairo_restore(cr_);
        return;
    }
    fillPath(Path::rect(r));
}
void Painter::strokeRect(const Rect& r) {
    strokePath(Path::rect(r));
}

// CLEAR makes the rectangle transparent whatever the source. It is neither snapped nor scaled by
// the state's alpha.
void Painter::clearRect(const Rect& r) {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr_);
    Path::rect(r).replay(cr_);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Painter::fillRoundedRect(const Rect& r, Float radius) {
    fillPath(Path::roundedRect(r, radius));
}

void Painter::strokeRoundedRect(const Rect& r, Float radius) {
    strokePath(Path::roundedRect(r, radius));
}

void Painter::fillEllipse(const Rect& r) {
    fillPath(Path::ellipse(r));
}
void Painter::strokeEllipse(const Rect& r) {
    strokePath(Path::ellipse(r));
}

void Painter::strokeLine(Point from, Point to) {
    strokePath(Path().moveTo(from).lineTo(to));
}

// Starting a new path keeps leftover segments from earlier Cairo calls out of the fill.
void Painter::fillPath(const Path& p) {
    cairo_new_path(cr_);
    p.replay(cr_);
    setSource(state().fill);
    cairo_fill(cr_);
}

void Painter::strokePath(const Path& p) {
    cairo_new_path(cr_);
    p.replay(cr_);
    setSource(state().stroke);
    cairo_stroke(cr_);
}

void Painter::fillAll() {
    setSource(state().fill);
    cairo_paint(cr_);
}

namespace {

// The 1e-9 tolerance absorbs rounding in multiplied matrices, so 2.0000000001 counts as 2.
bool isWhole(double v) {
    return std::abs(v - std::round(v)) < 1e-9;
}

// A sub-surface with padded edges, so filtering never pulls in pixels of the
// neighbouring part (a stretchable image's caps stay crisp at their edges).
cairo_pattern_t* partPattern(const Image& image, const Rect& pixels) {
    // The sub-surface shares the image's pixels, and the pattern keeps its own reference, so the
    // local one is released at once. PAD repeats the part's edge pixels beyond it, so filtering at
    // the border samples only this part.
    cairo_surface_t* part = cairo_surface_create_for_rectangle(
        image.surface(), pixels.x(), pixels.y(), pixels.width(), pixels.height());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    cairo_surface_destroy(part);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    return pattern;
}

}  // namespace

// Standardised so that under a flipping transform, where `to` lies left of or above `from`, the
// size is still positive.
Rect Painter::DeviceEdges::bounds() const {
    return Rect{from.x, from.y, to.x - from.x, to.y - from.y}.standardized();
}

// Snaps only for axis-aligned transforms with a non-whole scale. At scale 1.5 a rectangle from x 1
// to 3 maps to 1.5 and 4.5, which round to 2 and 5.
std::optional<Painter::DeviceEdges> Painter::pixelEdges(const Rect& r) const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    if (m.xy != 0 || m.yx != 0) return std::nullopt;
    // Whole points already land on whole pixels here, and anything placed
    // between them is drawn as it always was.
    if (isWhole(m.xx) && isWhole(m.yy)) return std::nullopt;
    const Rect s = r.standardized();
    DeviceEdges e{{std::round(m.xx * s.minX() + m.x0), std::round(m.yy * s.minY() + m.y0)},
                  {std::round(m.xx * s.maxX() + m.x0), std::round(m.yy * s.maxY() + m.y0)}};
    // Thinner than half a pixel: drawn partly covering, rather than not at all.
    if (e.from.x == e.to.x || e.from.y == e.to.y) return std::nullopt;
    return e;
}

// src is in points, and multiplying by the image scale turns it into pixels of the surface.
void Painter::drawImagePart(const Image& image, const Rect& src, const Rect& dst, double alpha) {
    if (src.width() <= 0 || src.height() <= 0 || dst.width() <= 0 || dst.height() <= 0) return;
    const double s = image.scale();
    const Rect pixels{src.x() * s, src.y() * s, src.width() * s, src.height() * s};
    cairo_save(cr_);
    cairo_pattern_t* pattern = nullptr;
    Rect area = dst;
    cairo_matrix_t m;
    if (auto edges = pixelEdges(dst)) {
        // The image stretched over the whole pixels, in device space.
        cairo_identity_matrix(cr_);
        area = edges->bounds();
        // span keeps the sign of a flip, while area is the standardised rectangle.
        const Point span{edges->to.x - edges->from.x, edges->to.y - edges->from.y};
        // The cached copy is already the exact device size, so NEAREST draws it pixel for pixel,
        // mirrored only where a span is negative.
        if (SurfacePtr scaled = ScaledImageCache::shared().scaled(
                image, pixels, static_cast<int>(area.width()), static_cast<int>(area.height()),
                CAIRO_EXTEND_PAD)) {
            pattern = cairo_pattern_create_for_surface(scaled.get());
            cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
            cairo_matrix_init_scale(&m, span.x > 0 ? 1 : -1, span.y > 0 ? 1 : -1);
        } else {
            pattern = partPattern(image, pixels);
            // The pattern matrix maps device pixels back to source pixels: 30 source pixels over a
            // span of 45 scale by 30/45.
            cairo_matrix_init_scale(&m, pixels.width() / span.x, pixels.height() / span.y);
        }
        // Translating first makes the device pixel at `from` land on the part's origin before the
        // scale.
        cairo_matrix_translate(&m, -edges->from.x, -edges->from.y);
    } else {
        pattern = partPattern(image, pixels);
        cairo_matrix_init_scale(&m, pixels.width() / dst.width(), pixels.height() / dst.height());
        cairo_matrix_translate(&m, -dst.x(), -dst.y());
    }
    cairo_pattern_set_matrix(pattern, &m);
    cairo_new_path(cr_);
    // The clip limits the paint to the destination, since a PAD pattern extends without end.
    cairo_rectangle(cr_, area.x(), area.y(), area.width(), area.height());
    cairo_clip(cr_);
    cairo_set_source(cr_, pattern);
    cairo_paint_with_alpha(cr_, alpha * state().alpha);
    cairo_restore(cr_);
    cairo_pattern_destroy(pattern);
}

namespace {

// Splits an extent into (start cap, stretched middle, end cap) for the source
// and the destination. Caps shrink in proportion when the destination is
// smaller than both caps together.
struct Split {
    // Four boundaries along one axis: start, end of the start cap, start of the end cap, and end.
    double src[4];
    double dst[4];
};

Split split(double srcExtent, double capStart, double capEnd, double dstOrigin, double dstExtent) {
    double caps = capStart + capEnd;
    double shrink = caps > dstExtent && caps > 0 ? dstExtent / caps : 1;
    Split s{{0, capStart, srcExtent - capEnd, srcExtent},
            {dstOrigin, dstOrigin + capStart * shrink, dstOrigin + dstExtent - capEnd * shrink,
             dstOrigin + dstExtent}};
    return s;
}

}  // namespace

void Painter::drawStretched(const Image& image, const Rect& r, double alpha) {
    Size size = image.size();
    EdgeInsets caps = image.capInsets();
    Split h = split(size.width, caps.left, caps.right, r.x(), r.width());
    Split v = split(size.height, caps.top, caps.bottom, r.y(), r.height());
    // Draws the 3 × 3 grid row by row; zero-width pieces are skipped inside drawImagePart.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect src{h.src[col], v.src[row], h.src[col + 1] - h.src[col],
                     v.src[row + 1] - v.src[row]};
            Rect dst{h.dst[col], v.dst[row], h.dst[col + 1] - h.dst[col],
                     v.dst[row + 1] - v.dst[row]};
            drawImagePart(image, src, dst, alpha);
        }
    }
}

void Painter::drawImage(const Image& image, const Rect& r, double alpha) {
    // Standardising lets a negative-size destination draw, with caps laid out left to right and
    // top to bottom.
    Rect dst = r.standardized();
    if (image.isStretchable()) {
        drawStretched(image, dst, alpha);
    } else {
        Size size = image.size();
        drawImagePart(image, {0, 0, size.width, size.height}, dst, alpha);
    }
}

void Painter::drawImage(const Image& image, Point at, double alpha) {
    drawImage(image, Rect{at, image.size()}, alpha);
}

void Painter::fillRectWithPattern(const Image& image, const Rect& r, Point phase) {
    cairo_save(cr_);
    cairo_matrix_t m;
    cairo_pattern_t* pattern = nullptr;
    Rect area = r;
    if (auto edges = pixelEdges(r)) {
        // Tiles of whole pixels from a whole pixel, in device space: once the
        // tile is scaled they are copies of it, as every frame draws them.
        cairo_matrix_t ctm;
        cairo_get_matrix(cr_, &ctm);
        cairo_identity_matrix(cr_);
        area = edges->bounds();
        const Size tile = image.size();
        // Rounds the tile to whole device pixels so the repeat has no fractional seam: 7 points at
        // scale 1.5 is 10.5, which becomes 11.
        const int width = std::max(1, static_cast<int>(std::lround(std::abs(ctm.xx) * tile.width)));
        const int height =
            std::max(1, static_cast<int>(std::lround(std::abs(ctm.yy) * tile.height)));
        const Rect pixels{0, 0, static_cast<double>(image.pixelWidth()),
                          static_cast<double>(image.pixelHeight())};
        // Carries the sign of the scale, so a flipped context mirrors the tiles.
        const double sx = ctm.xx > 0 ? 1 : -1;
        const double sy = ctm.yy > 0 ? 1 : -1;
        if (SurfacePtr scaled = ScaledImageCache::shared().scaled(image, pixels, width, height,
                                                                  CAIRO_EXTEND_REPEAT)) {
            pattern = cairo_pattern_create_for_surface(scaled.get());
            cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
            cairo_matrix_init_scale(&m, sx, sy);
        } else {
            pattern = cairo_pattern_create_for_surface(image.surface());
            // Without a cached tile, the full-resolution surface is scaled so one repeat covers
            // width × height device pixels.
            cairo_matrix_init_scale(&m, sx * pixels.width() / width, sy * pixels.height() / height);
        }
        // Rounds the phase in device space so that tiles start on a whole pixel.
        cairo_matrix_translate(&m, -std::round(ctm.xx * phase.x + ctm.x0),
                               -std::round(ctm.yy * phase.y + ctm.y0));
    } else {
        pattern = cairo_pattern_create_for_surface(image.surface());
        // One point spans `scale` pixels of the image, so this maps user space to image pixels,
        // offset by the phase.
        cairo_matrix_init_scale(&m, image.scale(), image.scale());
        cairo_matrix_translate(&m, -phase.x, -phase.y);
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr_, pattern);
    cairo_new_path(cr_);
    Path::rect(area).replay(cr_);
    cairo_clip(cr_);
    // Only the state's alpha applies, since this call takes no alpha of its own.
    cairo_paint_with_alpha(cr_, state().alpha);
    cairo_restore(cr_);
    cairo_pattern_destroy(pattern);
}

void Painter::drawLinearGradient(Point start, Point end, const std::vector<GradientStop>& stops,
                                 bool extend) {
    // Stop colours take the state's alpha. With extend false, nothing is drawn before the start or
    // past the end, and the paint covers the whole current clip.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (const auto& s : stops) {
        cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.color.r, s.color.g, s.color.b,
                                          s.color.a * state().alpha);
    }
    cairo_pattern_set_extend(pattern, extend ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(cr_, pattern);
    cairo_paint(cr_);
    cairo_pattern_destroy(pattern);
}

}  // namespace graphics
