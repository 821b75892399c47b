/*
 * Turns encoded bytes into premultiplied ARGB32 Cairo surfaces and back, using stb_image to decode
 * and stb_image_write for PNG and JPEG. decode asks the decoder for the header dimensions first,
 * then rejects PNGs whose chunks overrun the data. It sends streams with GIF images to decodeGif,
 * whose limit check counts frames with gifFrameCount without decoding, and checks every other file
 * as one frame before any pixels are allocated. surfaceFromRgba premultiplies decoded RGBA on the
 * way in, and surfaceBytes reverses that for PNG on the way out. The surfaces returned belong to
 * the caller.
 */
#include "platform/graphics/ImageCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

// Makes stb_image itself refuse sides above 8192, the same figure as kMaxSide.
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include "stb_image.h"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace graphics::codec {
namespace {

// Straight RGBA bytes of one frame into a premultiplied ARGB32 surface.
cairo_surface_t* surfaceFromRgba(const std::uint8_t* rgba, int w, int h) {
    // Creation can fail, and Cairo then returns an error surface, so the status is checked and
    // that surface is released before null is returned.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // Cairo needs a flush before its data is written directly, and mark_dirty afterwards.
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dst + y * stride);
        // Source rows are packed at w × 4 bytes, while Cairo rows follow its own stride, which can
        // be wider.
        const std::uint8_t* src = rgba + static_cast<std::size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, src += 4) {
            std::uint32_t a = src[3];
            // Premultiplies with rounding: red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            std::uint32_t r = (src[0] * a + 127) / 255;
            std::uint32_t g = (src[1] * a + 127) / 255;
            std::uint32_t b = (src[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// Each side must be between 1 and kMaxSide, and width × height × frames, computed in 64 bits, must
// stay within kMaxTotalPixels. A 1000×1000 GIF with 68 frames is 68 million pixels, above 8192²
// (about 67.1 million), so it is refused.
bool withinLimits(int w, int h, std::size_t frames) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    return static_cast<std::uint64_t>(w) * h * frames <= kMaxTotalPixels;
}

// stb_image sizes its buffer for a PNG's image data by the lengths the
// chunks claim before it reads them: a few hundred bytes claiming half a
// gigabyte cost that much memory and seconds of clearing it. A chunk that
// runs past the end of the file cannot decode anyway.
bool pngChunksFit(const std::uint8_t* d, std::size_t n) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Data that is not a PNG passes this check, and the other checks decide.
    if (n < sizeof kSignature || !std::equal(std::begin(kSignature), std::end(kSignature), d)) {
        return true;
    }
    std::size_t pos = sizeof kSignature;
    // Each chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC, hence
    // the 12 added to the length.
    while (n - pos >= 8) {
        const std::uint64_t length =
            std::uint64_t{d[pos]} << 24 | d[pos + 1] << 16 | d[pos + 2] << 8 | d[pos + 3];
        // The length is held in 64 bits so adding 12 cannot wrap. A 300-byte file claiming
        // 500000000 bytes at position 8 fails here.
        if (length + 12 > n - pos) return false;  // data and CRC past the end
        // Stopping at IEND keeps any trailing bytes from being read as chunks.
        if (std::equal(d + pos + 4, d + pos + 8, "IEND")) return true;
        pos += 12 + length;
    }
    return true;
}

// When a later frame fails, this releases the earlier ones, so decodeGif returns nothing instead
// of a partial animation.
void destroyAll(std::vector<DecodedFrame>& frames) {
    for (auto& f : frames) cairo_surface_destroy(f.surface);
    frames.clear();
}

// Checks the limits against the announced frame count before stb decodes every frame into one
// buffer. A stream with no counted images is checked as one frame.
std::optional<std::vector<DecodedFrame>> decodeGif(const std::uint8_t* data, int len, int w,
                                                   int h) {
    std::size_t announced = gifFrameCount(data, static_cast<std::size_t>(len));
    if (!withinLimits(w, h, announced == 0 ? 1 : announced)) return std::nullopt;
    int* delays = nullptr;
    int x = 0, y = 0, z = 0, comp = 0;
    // Asking for 4 channels puts all z frames back to back, x × y × 4 bytes each. Delays come back
    // in milliseconds.
    stbi_uc* pixels = stbi_load_gif_from_memory(data, len, &delays, &x, &y, &z, &comp, 4);
    if (!pixels || z <= 0) {
        stbi_image_free(pixels);
        stbi_image_free(delays);
        return std::nullopt;
    }
    std::vector<DecodedFrame> frames;
    std::size_t frameBytes = static_cast<std::size_t>(x) * y * 4;
    for (int i = 0; i < z; ++i) {
        cairo_surface_t* s = surfaceFromRgba(pixels + frameBytes * i, x, y);
        if (!s) {
            destroyAll(frames);
            break;
        }
        // A delay of 100 becomes 0.1 seconds. Without a delay array, each frame gets 0.
        frames.push_back({s, delays ? delays[i] / 1000.0 : 0.0});
    }
    stbi_image_free(pixels);
    stbi_image_free(delays);
    if (frames.empty()) return std::nullopt;
    return frames;
}

// stb_image_write calls this with each piece it produces, and the piece is appended to the
// std::string passed as context.
void appendToString(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

// Unpremultiplied RGBA (or premultiplied RGB for JPEG) bytes of a surface.
std::vector<std::uint8_t> surfaceBytes(cairo_surface_t* s, int channels) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s);
    int h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Output rows are packed at w × channels bytes, not at the surface's stride.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * channels);
    std::uint8_t* dst = out.data();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            std::uint32_t c[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
            for (int k = 0; k < 3; ++k) {
                // Only the 4-channel PNG path unpremultiplies. Alpha 0 keeps its zero channels and
                // alpha 255 needs no division. Red 100 at alpha 128 gives (25500 + 64) / 128 =
                // 199.
                bool unpremultiply = channels == 4 && a != 0 && a != 255;
                *dst++ = static_cast<std::uint8_t>(unpremultiply ? (c[k] * 255 + a / 2) / a : c[k]);
            }
            if (channels == 4) *dst++ = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

// Refuses null, non-image and zero-sized surfaces before anything reads their data.
bool encodable(cairo_surface_t* s) {
    return s && cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_width(s) > 0 && cairo_image_surface_get_height(s) > 0;
}

}  // namespace

// Skips the 13 bytes of header and screen descriptor, plus a global colour table when the top bit
// of byte 10 is set. The table's size comes from the low three bits: 0xF7 gives 3 × 2^8 = 768
// bytes.
std::size_t gifFrameCount(const std::uint8_t* d, std::size_t n) {
    if (n < 13 || std::memcmp(d, "GIF8", 4) != 0) return 0;
    std::size_t pos = 13;
    if (d[10] & 0x80) pos += 3u * (1u << ((d[10] & 7) + 1));
    // Sub-blocks are length-prefixed and end at a zero-length block, and the final increment steps
    // over that terminator.
    auto skipSubBlocks = [&] {
        while (pos < n && d[pos] != 0) pos += d[pos] + 1u;
        ++pos;
    };
    std::size_t count = 0;
    while (pos < n) {
        std::uint8_t tag = d[pos++];
        if (tag == 0x21) {  // extension: label, then sub-blocks
            ++pos;
            skipSubBlocks();
        } else if (tag == 0x2C) {  // image descriptor
            // Needs all 9 descriptor bytes. The last of them holds the local colour table flag and
            // size, laid out like byte 10.
            if (pos + 9 > n) break;
            std::uint8_t packed = d[pos + 8];
            pos += 9;
            if (packed & 0x80) pos += 3u * (1u << ((packed & 7) + 1));
            ++pos;  // LZW minimum code size
            skipSubBlocks();
            ++count;
        } else {
            break;  // trailer or garbage
        }
    }
    return count;
}

// Sizes above INT32_MAX are refused because stb takes the length as int. The PNG chunk check has
// to come before stbi_load_from_memory, which sizes its buffer from the claimed lengths.
std::optional<std::vector<DecodedFrame>> decode(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    int len = static_cast<int>(size);
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) return std::nullopt;
    if (!pngChunksFit(data, size)) return std::nullopt;
    if (gifFrameCount(data, size) > 0) return decodeGif(data, len, w, h);
    if (!withinLimits(w, h, 1)) return std::nullopt;
    // Forcing 4 channels lets surfaceFromRgba read RGBA whatever the file holds.
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!pixels) return std::nullopt;
    cairo_surface_t* s = surfaceFromRgba(pixels, w, h);
    stbi_image_free(pixels);
    if (!s) return std::nullopt;
    return std::vector<DecodedFrame>{{s, 0.0}};
}

// PNG keeps alpha, so the surface is read unpremultiplied with 4 channels and a row stride of w ×
// 4.
std::optional<std::string> encodePng(cairo_surface_t* s) {
    if (!encodable(s)) return std::nullopt;
    int w = cairo_image_surface_get_width(s);
    int h = cairo_image_surface_get_height(s);
    std::vector<std::uint8_t> rgba = surfaceBytes(s, 4);
    std::string out;
    if (!stbi_write_png_to_func(appendToString, &out, w, h, 4, rgba.data(), w * 4)) {
        return std::nullopt;
    }
    return out;
}

// Reads 3 channels of premultiplied colour as they are, so transparent pixels come out black.
std::optional<std::string> encodeJpeg(cairo_surface_t* s, int quality) {
    if (!encodable(s)) return std::nullopt;
    int w = cairo_image_surface_get_width(s);
    int h = cairo_image_surface_get_height(s);
    std::vector<std::uint8_t> rgb = surfaceBytes(s, 3);
    std::string out;
    if (!stbi_write_jpg_to_func(appendToString, &out, w, h, 3, rgb.data(), quality)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace graphics::codec
