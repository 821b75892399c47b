/*
 * Builds shared, immutable images from encoded bytes, files, Cairo surfaces or lists of images,
 * and derives new images (stretchable copies, rescaled copies) instead of changing any in place.
 * Every image is made by the Token constructor, which takes the next serial from one process-wide
 * atomic counter, so a stretchable copy gets a serial of its own even though it shares the same
 * surfaces. Surfaces are held through SurfacePtr, which destroys a surface when the last frame
 * sharing it goes. Size, pixel size, colour lookup and encoding all read the first frame only.
 */
#include "platform/graphics/Image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"

namespace graphics {

namespace {

// Starts at 1 and is incremented atomically in the constructor, so images built on different
// threads still get distinct serials.
std::atomic<std::uint64_t> nextSerial{1};

}  // namespace

// The deleter calls cairo_surface_destroy, so the pointer takes over one reference the caller
// already holds: a surface it created, or one it referenced first, as fromSurface does.
SurfacePtr adoptSurface(cairo_surface_t* surface) {
    return SurfacePtr(surface, [](cairo_surface_t* s) { cairo_surface_destroy(s); });
}

// A scale of zero, below zero or NaN falls back to 1, because size() divides the pixel size by it.
Image::Image(Token, std::vector<Frame> frames, double scale)
    : frames_(std::move(frames)), scale_(scale > 0 ? scale : 1), serial_(nextSerial++) {}

// Each surface from the codec is owned by the caller and is adopted here; a still image becomes
// one frame with delay 0.
ImagePtr Image::decode(const std::uint8_t* data, std::size_t size, double scale) {
    auto decoded = codec::decode(data, size);
    if (!decoded) return nullptr;
    std::vector<Frame> frames;
    for (auto& f : *decoded) frames.push_back({adoptSurface(f.surface), f.delay});
    return std::make_shared<Image>(Token{}, std::move(frames), scale);
}

ImagePtr Image::decode(std::string_view bytes, double scale) {
    return decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scale);
}

// A missing or unreadable file returns nothing without a log line; only bytes that fail to decode
// are logged.
ImagePtr Image::fromFile(const std::string& path, double scale) {
    auto bytes = foundation::files::readFile(path);
    if (!bytes) return nullptr;
    ImagePtr image = decode(bytes->data(), bytes->size(), scale);
    if (!image) foundation::logWarning("graphics: cannot decode image %s", path.c_str());
    return image;
}

// Other surface types and formats are refused because the pixel accessors and the encoders read
// the data as an ARGB32 image surface.
ImagePtr Image::fromSurface(cairo_surface_t* surface, double scale) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        return nullptr;
    }
    // The added reference belongs to the new image, and the caller still releases its own.
    std::vector<Frame> frames{{adoptSurface(cairo_surface_reference(surface)), 0}};
    return std::make_shared<Image>(Token{}, std::move(frames), scale);
}

// Null entries are skipped, and the first non-null image sets the scale. Each image adds only its
// first frame's surface, shared rather than copied. For example, three images over 1.5 seconds
// give three frames of 0.5 seconds each.
ImagePtr Image::animated(const std::vector<ImagePtr>& images, double duration) {
    std::vector<Frame> frames;
    double scale = 1;
    for (const auto& image : images) {
        if (!image) continue;
        if (frames.empty()) scale = image->scale();
        frames.push_back({image->frames_.front().surface, 0});
    }
    if (frames.empty()) return nullptr;
    for (auto& frame : frames) frame.delay = duration / frames.size();
    return std::make_shared<Image>(Token{}, std::move(frames), scale);
}

int Image::pixelWidth() const {
    return cairo_image_surface_get_width(surface());
}
int Image::pixelHeight() const {
    return cairo_image_surface_get_height(surface());
}

// A 200×100-pixel image at scale 2 is 100×50 points.
Size Image::size() const {
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

double Image::duration() const {
    double total = 0;
    for (const auto& f : frames_) total += f.delay;
    return total;
}

// Negative caps are clamped to 0, meaning no cap in that direction.
ImagePtr Image::stretchable(int leftCapWidth, int topCapHeight) const {
    auto copy = std::make_shared<Image>(Token{}, frames_, scale_);
    copy->leftCap_ = std::max(0, leftCapWidth);
    copy->topCap_ = std::max(0, topCapHeight);
    return copy;
}

// A 21-point-wide image with a left cap of 10 gives left 10 and right 21 − 10 − 1 = 10, which
// leaves one column to stretch. A cap of 30 is cut to 21, so the right side's −1 becomes 0.
EdgeInsets Image::capInsets() const {
    Size s = size();
    auto caps = [](double start, double extent) -> std::pair<double, double> {
        if (start <= 0) return {0, 0};
        start = std::min(start, extent);
        return {start, std::max(0.0, extent - start - 1)};
    };
    auto [left, right] = caps(leftCap_, s.width);
    auto [top, bottom] = caps(topCap_, s.height);
    return {top, left, bottom, right};
}

// Point size times scale, rounded up: 10.3 points at scale 2 is 20.6, which becomes 21 pixels.
ImagePtr Image::scaledToSize(Size target) const {
    int w = static_cast<int>(std::ceil(target.width * scale_));
    int h = static_cast<int>(std::ceil(target.height * scale_));
    if (w <= 0 || h <= 0 || w > codec::kMaxSide || h > codec::kMaxSide) return nullptr;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, static_cast<double>(w) / pixelWidth(), static_cast<double>(h) / pixelHeight());
    cairo_set_source_surface(cr, surface(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<Frame> frames{{adoptSurface(out), 0}};
    return std::make_shared<Image>(Token{}, std::move(frames), scale_);
}

std::optional<std::string> Image::pngData() const {
    return codec::encodePng(surface());
}

std::optional<std::string> Image::jpegData(double quality) const {
    // Quality 0.8 becomes 80. The floor of 1 keeps quality 0 from reaching the encoder as 0.
    int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    return codec::encodeJpeg(surface(), std::max(q, 1));
}

bool Image::writePng(const std::string& path) const {
    auto data = pngData();
    return data && foundation::files::writeFileAtomically(path, *data);
}

bool Image::writeJpeg(const std::string& path, double quality) const {
    auto data = jpegData(quality);
    return data && foundation::files::writeFileAtomically(path, *data);
}

// The flush makes pending Cairo drawing visible in the raw data. Alpha is the top byte of the
// native 32-bit word, and dividing by alpha undoes premultiplication: alpha 128 with red 64 gives
// alpha 0.502 and red 0.5.
Color Image::colorAt(int px, int py) const {
    if (px < 0 || py < 0 || px >= pixelWidth() || py >= pixelHeight()) return Color::clear();
    cairo_surface_flush(surface());
    const unsigned char* data = cairo_image_surface_get_data(surface());
    int stride = cairo_image_surface_get_stride(surface());
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + py * stride)[px];
    double a = (p >> 24) / 255.0;
    if (a == 0) return Color::clear();
    auto channel = [&](int shift) { return ((p >> shift) & 0xff) / 255.0 / a; };
    return {channel(16), channel(8), channel(0), a};
}

}  // namespace graphics
