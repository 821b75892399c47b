/*
 * Turns GIF data into frame lists and builds animated images. gifImageArrayWithData decodes the
 * data once and copies each frame's surface into its own still image. animatedGIFNamed looks for
 * the bundle's GIF files. animatedImageByScalingAndCroppingToSize redraws every frame through
 * aspectFill and joins the results again.
 */
#include "app/Supports/WebImage/UIImageGIF.h"

#include <algorithm>
#include <optional>

#include "platform/foundation/Files.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/Screen.h"

namespace UIImageGIF {

namespace {

std::optional<foundation::Bytes> bundleGif(const std::string& name) {
    auto path =
        foundation::files::confinedPath(graphics::ImageLibrary::bundleFolder(), name + ".gif");
    // With no path inside the bundle folder, nothing is read and the caller falls back.
    if (!path) return std::nullopt;
    return foundation::files::readFile(*path);
}

graphics::ImagePtr aspectFill(const graphics::ImagePtr& frame, graphics::Size size) {
    const graphics::Size own = frame->size();
    // An empty size on either side would divide by zero below, so no frame is made.
    if (own.isEmpty() || size.isEmpty()) return nullptr;
    // The larger ratio lets the scaled frame cover the whole target. Example: a 100×50 frame into
    // 40×40 gives factors 0.4 and 0.8; 0.8 scales it to 80×40, drawn at x = −20, so 20 points are
    // cut from each side.
    const double factor = std::max(size.width / own.width, size.height / own.height);
    const graphics::Size scaled{own.width * factor, own.height * factor};
    graphics::Painter painter(size, frame->scale());
    painter.drawImage(
        *frame, graphics::Rect((size.width - scaled.width) / 2, (size.height - scaled.height) / 2,
                               scaled.width, scaled.height));
    return painter.makeImage();
}

}  // namespace

RMImageArray gifImageArrayWithData(const foundation::Bytes& data) {
    RMImageArray frames;
    if (data.empty()) return frames;
    auto image = graphics::Image::decode(data.data(), data.size());
    if (!image) return frames;
    for (const auto& frame : image->frames()) {
        // A frame whose surface cannot be made into an image is skipped, so the list can be
        // shorter than the file's frame count.
        if (auto still = graphics::Image::fromSurface(frame.surface.get(), image->scale())) {
            frames.push_back(std::move(still));
        }
    }
    return frames;
}

graphics::ImagePtr animatedGIFNamed(const std::string& name) {
    std::optional<foundation::Bytes> data;
    // The @2x file is only tried on a screen of scale 2 or more, and before the plain name.
    if (ui::Screen::main().scale() >= 2) data = bundleGif(name + "@2x");
    if (!data) data = bundleGif(name);
    if (data) return animatedGIFWithData(*data);
    return graphics::ImageLibrary::imageNamed(name);
}

graphics::ImagePtr animatedGIFWithData(const foundation::Bytes& data) {
    return stillImageWithData(data);
}

graphics::ImagePtr animatedImageByScalingAndCroppingToSize(const graphics::ImagePtr& image,
                                                           graphics::Size size) {
    if (!image) return nullptr;
    if (image->size() == size || (size.width == 0 && size.height == 0)) return image;
    RMImageArray frames;
    for (const auto& frame : image->frames()) {
        auto still = graphics::Image::fromSurface(frame.surface.get(), image->scale());
        if (auto filled = still ? aspectFill(still, size) : nullptr) frames.push_back(filled);
    }
    // Frames that failed are dropped, but the animation keeps the original total duration.
    return graphics::Image::animated(frames, image->duration());
}

}  // namespace UIImageGIF
