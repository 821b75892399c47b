#pragma once
// How the store's views measure their texts: one line in a label's font,
// or wrapped within a box.

#include <string>

#include "platform/graphics/TextRenderer.h"
#include "platform/ui/Label.h"

namespace zttextmeasure {

// The text of the label on one line, in the label's font.
ui::Size oneLine(const ui::Label& label);
// The text in the font within width × height, wrapped as asked.
ui::Size wrapped(const std::string& text, const graphics::Font& font, ui::Float width,
                 ui::Float height,
                 graphics::LineBreakMode mode = graphics::LineBreakMode::WordWrap);

}  // namespace zttextmeasure
