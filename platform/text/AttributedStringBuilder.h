#pragma once
// Builds an AttributedString by appending text with attributes; adjacent
// appends with equal attributes share one run.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/AttributedString.h"

namespace text {

class AttributedStringBuilder {
  public:
    void append(std::string_view utf8, const TextAttributes& attributes);
    // One U+FFFC carrying the attachment.
    void appendAttachment(std::shared_ptr<const TextAttachment> attachment,
                          TextAttributes attributes);
    void append(const AttributedString& other);

    std::size_t length() const { return length_; }
    bool empty() const { return text_.empty(); }
    const std::string& string() const { return text_; }
    const TextAttributes* lastAttributes() const;
    // Removes the last bytes (they must be whole characters of the last runs).
    void removeLastBytes(std::size_t count);

    AttributedString build() &&;
    AttributedString build() const&;

  private:
    std::string text_;
    std::size_t length_ = 0;
    std::vector<AttributedString::Run> runs_;
};

}  // namespace text
