#pragma once
// The attributes of a run of styled text.

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttachment.h"

namespace text {

struct FontDescriptor {
    // A family name or a comma-separated list of them, first choice first.
    std::string family;
    double pointSize = 20;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontDescriptor&) const = default;
};

struct Link {
    std::string address;
    // Tells apart the runs of different links (a link broken over lines
    // keeps one identifier).
    std::string identifier;

    bool operator==(const Link&) const = default;
};

struct TextAttributes {
    FontDescriptor font;
    std::optional<graphics::Color> color;
    bool underline = false;
    // Raises (positive) or lowers the text from the baseline, in points.
    double baselineOffset = 0;
    std::optional<Link> link;
    std::shared_ptr<const TextAttachment> attachment;
    std::shared_ptr<const ParagraphStyle> paragraphStyle;
    // The language that chooses CJK glyph forms and faces, as a lower-case
    // tag ("zh-cn", "zh-tw", "zh-hk", "ja", "ko"); empty: the engine's.
    std::string language;

    bool operator==(const TextAttributes&) const = default;
};

}  // namespace text
