#pragma once
// An RGBA colour with components from 0 to 1, not premultiplied.

#include <optional>
#include <string>
#include <string_view>

namespace graphics {

struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;

    bool operator==(const Color&) const = default;

    static Color rgba(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
    // Components from 0 to 255, as the screens give their colours.
    static Color fromRGB255(double r, double g, double b, double a = 1.0);
    static Color fromWhite(double white, double a = 1.0) { return {white, white, white, a}; }
    // "#RRGGBB", "#RRGGBBAA", "RRGGBB" or "#RGB"; nothing for anything else.
    static std::optional<Color> fromHex(std::string_view hex);
    // "#rrggbb" (alpha is not written).
    std::string hexString() const;

    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }
    static Color yellow() { return {1, 1, 0, 1}; }
    static Color orange() { return {1, 0.5, 0, 1}; }
    static Color brown() { return {0.6, 0.4, 0.2, 1}; }

    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Mixes towards `other` by t (0 keeps this colour, 1 gives `other`).
    Color blended(const Color& other, double t) const;
    bool isClear() const { return a <= 0; }
};

}  // namespace graphics
