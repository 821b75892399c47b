/*
 * Holds one item at a time: setting text drops any image, and setting an image drops any text.
 * Each set raises the change count, which clear puts back to 0.
 */
#include "platform/ui/Pasteboard.h"

namespace ui {

Pasteboard& Pasteboard::generalPasteboard() {
    static Pasteboard* board = new Pasteboard;
    return *board;
}

void Pasteboard::setString(const std::string& text) {
    text_ = text;
    image_.reset();
    ++changes_;
}

void Pasteboard::setImage(graphics::ImagePtr image) {
    image_ = std::move(image);
    text_.reset();
    ++changes_;
}

void Pasteboard::clear() {
    text_.reset();
    image_.reset();
    changes_ = 0;
}

}  // namespace ui
