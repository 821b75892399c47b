#pragma once
// What the element flush callback sees of an HTML element just before its
// content goes into the styled text: its display style (which the callback
// may change), its attachment and its font.

#include <functional>
#include <memory>
#include <string>

#include "platform/text/ComputedStyle.h"
#include "platform/text/TextAttributes.h"

namespace text {

class HtmlElement {
  public:
    // A view for the length of the callback: the font is the caller's.
    HtmlElement(std::string name, DisplayStyle display,
                std::shared_ptr<const TextAttachment> attachment, const FontDescriptor& font)
        : name_(std::move(name)),
          display_(display),
          attachment_(std::move(attachment)),
          font_(font) {}

    const std::string& name() const { return name_; }
    DisplayStyle displayStyle() const { return display_; }
    void setDisplayStyle(DisplayStyle display) { display_ = display; }
    // Null when the element has no attachment.
    const TextAttachment* textAttachment() const { return attachment_.get(); }
    const FontDescriptor& fontDescriptor() const { return font_; }

  private:
    std::string name_;
    DisplayStyle display_;
    std::shared_ptr<const TextAttachment> attachment_;
    const FontDescriptor& font_;
};

using ElementFlushCallback = std::function<void(HtmlElement&)>;

// The reader's rule: an inline element whose attachment is displayed more than
// twice as tall as the element's font becomes a block (a paragraph of its
// own), so pictures do not stretch a line while icons stay in it.
void promoteTallInlineAttachment(HtmlElement& element);

}  // namespace text
