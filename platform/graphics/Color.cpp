/*
 * Converts between the 0-to-1 components Color keeps, components from 0 to 255, and hex text, and
 * mixes two colours linearly. fromHex checks the length and every digit before building anything,
 * then passes through fromRGB255.
 */
#include "platform/graphics/Color.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace graphics {

Color Color::fromRGB255(double r, double g, double b, double a) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

static int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    int lower = std::tolower(static_cast<unsigned char>(ch));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

std::optional<Color> Color::fromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    // Only 3, 6 or 8 digits pass after an optional leading '#'.
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    int digits[8];
    for (size_t i = 0; i < hex.size(); ++i) {
        digits[i] = hexDigit(hex[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    if (hex.size() == 3) {
        // Each short digit is repeated, as 17 is 0x11: "#f80" gives 255, 136, 0.
        return fromRGB255(digits[0] * 17, digits[1] * 17, digits[2] * 17);
    }
    auto byte = [&](int i) { return digits[2 * i] * 16 + digits[2 * i + 1]; };
    double alpha = hex.size() == 8 ? byte(3) / 255.0 : 1.0;
    return fromRGB255(byte(0), byte(1), byte(2), alpha);
}

std::string Color::hexString() const {
    // Clamps to 0..1 and rounds to nearest: 0.5 gives 128, from 0.5*255+0.5.
    auto byte = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(r), byte(g), byte(b));
    return buf;
}

Color Color::blended(const Color& o, double t) const {
    // t is not clamped, so values outside 0..1 go past either colour.
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

}  // namespace graphics
