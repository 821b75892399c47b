#pragma once
// Holds one styled string and the typesetting state that layout frames are
// cut from. Making a layouter lays nothing out; frames ask it for the lines of
// each paragraph, which it lays out once per frame size and keeps, so cutting
// a chapter into pages lays every paragraph out once. Safe to use from
// several threads.

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphLayout.h"

namespace text {

class Layouter {
  public:
    explicit Layouter(AttributedStringPtr string);

    const AttributedStringPtr& attributedString() const { return string_; }

    const std::vector<ParagraphSpan>& paragraphs() const;
    // Index of the paragraph that holds the offset (its line break included).
    std::size_t paragraphIndexAt(std::size_t offset) const;
    // The lines of a paragraph laid out in a box of the given size.
    std::shared_ptr<const ParagraphLines> linesOf(std::size_t paragraph, graphics::Size box) const;
    // The lines of the rest of a paragraph when a frame starts inside a line
    // (not kept: frames normally start where a line starts).
    ParagraphLines linesFrom(std::size_t paragraph, std::size_t offset, graphics::Size box) const;

  private:
    using Key = std::pair<double, double>;

    std::shared_ptr<const ParagraphLines> tableRow(std::size_t paragraph, graphics::Size box) const;

    AttributedStringPtr string_;
    mutable std::once_flag paragraphsOnce_;
    mutable std::vector<ParagraphSpan> paragraphs_;
    mutable std::mutex mutex_;
    mutable std::map<Key, std::vector<std::shared_ptr<const ParagraphLines>>> cache_;
    mutable std::map<std::pair<const TextTable*, Key>, std::shared_ptr<const TableGeometry>>
        tables_;
};

using LayouterPtr = std::shared_ptr<Layouter>;

}  // namespace text
