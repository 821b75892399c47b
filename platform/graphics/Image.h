#pragma once
// An immutable bitmap image: one frame, or several with per-frame delays (an
// animated GIF or an image made from a list of images). Pixels are held as
// Cairo image surfaces in premultiplied ARGB32; the image's size is in points,
// its pixel size divided by its scale. Images are shared by pointer, so "the
// same image" means the same object.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace graphics {

class Image;
using ImagePtr = std::shared_ptr<const Image>;
using SurfacePtr = std::shared_ptr<cairo_surface_t>;

class Image {
    struct Token {};

  public:
    struct Frame {
        SurfacePtr surface;
        double delay = 0;  // seconds
    };

    Image(Token, std::vector<Frame> frames, double scale);

    // Nothing for data that is not a readable image, is truncated or corrupt,
    // or would decode beyond the decoder's size limits.
    static ImagePtr decode(const std::uint8_t* data, std::size_t size, double scale = 1);
    static ImagePtr decode(std::string_view bytes, double scale = 1);
    static ImagePtr fromFile(const std::string& path, double scale = 1);
    // Shares the surface (takes a reference); it must be an ARGB32 image surface.
    static ImagePtr fromSurface(cairo_surface_t* surface, double scale = 1);
    // An animated image whose frames are the given images' first frames, shown
    // for duration / count each.
    static ImagePtr animated(const std::vector<ImagePtr>& images, double duration);

    Size size() const;
    double scale() const { return scale_; }
    // A number no other image ever has, for caches of what is drawn from it.
    std::uint64_t serial() const { return serial_; }
    int pixelWidth() const;
    int pixelHeight() const;

    cairo_surface_t* surface() const { return frames_.front().surface.get(); }
    const std::vector<Frame>& frames() const { return frames_; }
    std::size_t frameCount() const { return frames_.size(); }
    // Sum of the frame delays.
    double duration() const;

    // The same pixels drawn with caps: the left `leftCapWidth` points and the
    // right (width − leftCapWidth − 1) points keep their size, the column
    // between them stretches; the same vertically. A cap of 0 stretches the
    // whole image in that direction.
    ImagePtr stretchable(int leftCapWidth, int topCapHeight) const;
    bool isStretchable() const { return leftCap_ > 0 || topCap_ > 0; }
    int leftCapWidth() const { return leftCap_; }
    int topCapHeight() const { return topCap_; }
    // The fixed margins in points that drawing keeps unscaled.
    EdgeInsets capInsets() const;

    // A new still image of the given point size (same scale), the first frame
    // drawn scaled to fill it.
    ImagePtr scaledToSize(Size size) const;

    std::optional<std::string> pngData() const;
    // Quality from 0 to 1, as the platform takes it.
    std::optional<std::string> jpegData(double quality) const;
    // Atomic writes; false when encoding or writing fails.
    bool writePng(const std::string& path) const;
    bool writeJpeg(const std::string& path, double quality) const;

    // The colour of one pixel of the first frame (pixel coordinates), not
    // premultiplied; clear outside the image.
    Color colorAt(int px, int py) const;

  private:
    std::vector<Frame> frames_;
    double scale_ = 1;
    std::uint64_t serial_;
    int leftCap_ = 0;
    int topCap_ = 0;
};

// A surface pointer that releases the surface when the last owner goes.
SurfacePtr adoptSurface(cairo_surface_t* surface);

}  // namespace graphics
