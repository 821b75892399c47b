#pragma once
// Colours of styled text, read from CSS colour values.

#include <optional>
#include <string_view>

#include "platform/graphics/Color.h"

namespace text {

// A CSS colour: a name of the CSS colour table, "#rgb", "#rrggbb",
// "rgb(r, g, b)" or "rgba(r, g, b, a)"; "transparent" has alpha 0.
std::optional<graphics::Color> cssColor(std::string_view value);
// Only the names of the CSS colour table, case-insensitive.
std::optional<graphics::Color> cssNamedColor(std::string_view name);

}  // namespace text
