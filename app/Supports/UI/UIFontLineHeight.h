#pragma once
// A font's line height as text layout uses it.

#include "platform/graphics/Font.h"

namespace UIFontLineHeight {

// The font's own line height: the text system here is the newer one, for
// which the line height is right as given.
double compatibleLineHeight(const graphics::Font& font);

}  // namespace UIFontLineHeight
