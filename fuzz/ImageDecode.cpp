// Image files from arbitrary bytes: the decoders (every frame of a GIF), the
// header reader that sizes attachments, and the PNG encoder on what decoded.

#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/text/ImageSize.h"

namespace {

constexpr long kMaxEncodedPixels = 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    namespace codec = graphics::codec;
    (void)codec::gifFrameCount(data, size);
    (void)text::imageSizeOfData(foundation::Bytes(data, data + size));
    auto frames = codec::decode(data, size);
    if (!frames) return 0;
    if (frames->empty()) __builtin_trap();
    bool first = true;
    for (auto& frame : *frames) {
        if (!frame.surface || cairo_surface_status(frame.surface) != CAIRO_STATUS_SUCCESS) {
            __builtin_trap();
        }
        const int width = cairo_image_surface_get_width(frame.surface);
        const int height = cairo_image_surface_get_height(frame.surface);
        if (width <= 0 || height <= 0 || width > codec::kMaxSide || height > codec::kMaxSide) {
            __builtin_trap();
        }
        // The encoder is ours to prove, not the size: a few bytes of GIF may
        // declare a screen of millions of pixels, which decodes in a moment
        // but, instrumented, takes seconds to compress.
        if (first && static_cast<long>(width) * height <= kMaxEncodedPixels) {
            (void)codec::encodePng(frame.surface);
        }
        first = false;
        cairo_surface_destroy(frame.surface);
    }
    return 0;
}
