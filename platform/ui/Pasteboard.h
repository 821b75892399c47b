#pragma once
// The general pasteboard, kept in the process: a text or an image, with a
// count of changes. Main thread only.

#include <optional>
#include <string>

#include "platform/graphics/Image.h"

namespace ui {

class Pasteboard {
  public:
    static Pasteboard& generalPasteboard();

    std::optional<std::string> string() const { return text_; }
    void setString(const std::string& text);
    graphics::ImagePtr image() const { return image_; }
    void setImage(graphics::ImagePtr image);
    int changeCount() const { return changes_; }
    // Empty, for tests.
    void clear();

  private:
    std::optional<std::string> text_;
    graphics::ImagePtr image_;
    int changes_ = 0;
};

}  // namespace ui
