#pragma once
// Colours of styled text, read from CSS colour values.

#include <optional>
#include <string>
#include <string_view>

namespace text {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    bool operator==(const Color&) const = default;

    // "#rrggbb" (alpha is not written).
    std::string hexString() const;

    // A CSS colour: a name of the CSS colour table, "#rgb", "#rrggbb",
    // "rgb(r, g, b)" or "rgba(r, g, b, a)"; "transparent" has alpha 0.
    static std::optional<Color> fromCss(std::string_view value);
    // Only the names of the CSS colour table, case-insensitive.
    static std::optional<Color> fromName(std::string_view name);
};

}  // namespace text
