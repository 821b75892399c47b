#include "tools/service/CoverImages.h"

#include <cstdint>
#include <vector>

// The writer is compiled here, static, so that it cannot clash with another
// library's copy; its own code is not held to our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace service {

namespace {

std::uint32_t fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::string makeCoverPng(std::string_view seed, int width, int height) {
    std::uint32_t hash = fnv1a(seed);
    const int top[3] = {int(hash & 0x7f) + 64, int((hash >> 8) & 0x7f) + 64,
                        int((hash >> 16) & 0x7f) + 64};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A vertical gradient, with a pale band where a title would sit.
            bool band = y > height / 5 && y < height * 2 / 5 && x > width / 8 && x < width * 7 / 8;
            for (int c = 0; c < 3; ++c) {
                int value = top[c] * (2 * height - y) / (2 * height);
                pixels[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<std::uint8_t>(band ? 235 : value);
            }
        }
    }
    std::string png;
    stbi_write_png_to_func(appendBytes, &png, width, height, 3, pixels.data(), width * 3);
    return png;
}

}  // namespace service
