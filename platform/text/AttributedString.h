#pragma once
// Immutable styled text: UTF-8 characters plus runs of attributes. Offsets and
// lengths are UTF-16 code units, as stored reading positions count them; every
// attachment is one U+FFFC character. Shared between threads read-only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"

namespace text {

inline constexpr char kObjectReplacementUtf8[] = "\xEF\xBF\xBC";  // U+FFFC
inline constexpr char kLineSeparatorUtf8[] = "\xE2\x80\xA8";      // U+2028
inline constexpr char32_t kLineSeparator = 0x2028;

class AttributedString {
  public:
    struct Run {
        TextRange range;  // UTF-16
        std::size_t byteStart = 0;
        std::size_t byteLength = 0;
        TextAttributes attributes;
    };

    AttributedString() = default;
    // Runs must cover the text in order without gaps; AttributedStringBuilder
    // makes them so.
    AttributedString(std::string utf8, std::size_t utf16Length, std::vector<Run> runs);

    const std::string& string() const { return text_; }
    std::size_t length() const { return length_; }
    bool empty() const { return length_ == 0; }
    // The characters without the attachment characters.
    std::string plainText() const;

    const std::vector<Run>& runs() const { return runs_; }
    // Index of the run holding the offset; runs().size() when out of range.
    std::size_t runIndexAt(std::size_t offset) const;
    // The attributes at an offset, or null past the end; the effective range
    // is the whole run.
    const TextAttributes* attributesAt(std::size_t offset,
                                       TextRange* effectiveRange = nullptr) const;

    std::size_t byteOffset(std::size_t utf16Offset) const;
    std::size_t utf16Offset(std::size_t byteOffset) const;
    std::string substring(TextRange range) const;
    AttributedString attributedSubstring(TextRange range) const;
    // A copy with every run's attributes passed through a function.
    AttributedString withAttributes(const std::function<void(TextAttributes&)>& change) const;

  private:
    // A character boundary inside a run, as offsets of the whole string.
    struct Mark {
        std::size_t unit = 0;
        std::size_t byte = 0;
    };
    void markRuns();
    void markWellFormed(const Run& run, std::string_view bytes);
    void markAny(const Run& run, std::string_view bytes);

    std::string text_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;
    // Every run's start, and a boundary every 16 units within it,
    // where converting an offset starts instead of the run's start (a run
    // can be a whole chapter). firstMark_[r] is run r's first.
    std::vector<Mark> marks_;
    std::vector<std::size_t> firstMark_;
};

using AttributedStringPtr = std::shared_ptr<const AttributedString>;

}  // namespace text
