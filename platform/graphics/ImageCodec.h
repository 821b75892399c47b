#pragma once
// Decoding and encoding of image files (PNG, JPEG, GIF and the other formats
// the decoder knows) to and from Cairo image surfaces. Used by Image; kept
// apart so the decoder's limits live in one place.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace graphics::codec {

// Files that would decode to more than this are refused before decoding, so a
// small hostile file cannot make the process allocate gigabytes.
inline constexpr int kMaxSide = 8192;
inline constexpr std::uint64_t kMaxTotalPixels = 8192ull * 8192ull;

struct DecodedFrame {
    cairo_surface_t* surface = nullptr;  // owned by the caller, ARGB32 premultiplied
    double delay = 0;                    // seconds; 0 for still images
};

// All frames (one for a still image), or nothing when the data is not an
// image the decoder reads, is truncated or corrupt, or is over the limits.
std::optional<std::vector<DecodedFrame>> decode(const std::uint8_t* data, std::size_t size);

// Number of images a GIF stream announces, counted without decoding; 0 when
// it is not a GIF.
std::size_t gifFrameCount(const std::uint8_t* data, std::size_t size);

std::optional<std::string> encodePng(cairo_surface_t* surface);
// JPEG has no alpha: transparent pixels come out black, as premultiplied
// colour over nothing.
std::optional<std::string> encodeJpeg(cairo_surface_t* surface, int quality);

}  // namespace graphics::codec
