/*
 * Gives a font's line height as is, with no adjustment.
 */
#include "app/Supports/UI/UIFontLineHeight.h"

namespace UIFontLineHeight {

double compatibleLineHeight(const graphics::Font& font) {
    return font.lineHeight();
}

}  // namespace UIFontLineHeight
