/*
 * Builds a text style from a font, then asks the platform renderer for a size. oneLine measures
 * without bounds in the label's font. wrapped measures within a box and line-break mode.
 */
#include "app/Store/ZTTextMeasure.h"

#include <algorithm>

namespace zttextmeasure {

ui::Size oneLine(const ui::Label& label) {
    graphics::TextStyle style;
    style.font = label.font();
    return graphics::TextRenderer::measure(label.text(), style).size;
}

ui::Size wrapped(const std::string& text, const graphics::Font& font, ui::Float width,
                 ui::Float height, graphics::LineBreakMode mode) {
    graphics::TextStyle style;
    style.font = font;
    style.lineBreak = mode;
    ui::Size size = graphics::TextRenderer::measure(text, style, width, height).size;
    // The reported height is clipped to the box, so a caller never gets a size taller than the
    // height it passed.
    size.height = std::min(size.height, height);
    return size;
}

}  // namespace zttextmeasure
