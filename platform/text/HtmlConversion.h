#pragma once
// HTML to styled text: the options of one conversion and the call that makes
// it. Conversions may run on several threads at once.

#include <string>
#include <string_view>

#include "platform/graphics/Geometry.h"
#include "platform/text/AttributedString.h"
#include "platform/text/HtmlElement.h"

namespace text {

inline constexpr double kBaseFontSize = 20.0;
inline constexpr double kDefaultFirstLineIndent = 36.0;
inline constexpr const char* kEngineDefaultFontFamily = "Times New Roman";

struct HtmlConversionOptions {
    // Multiplies the base size of 20 pt and every size CSS gives; 0 counts as 1.
    double textScale = 1.0;
    // Larger images are scaled down to fit; a zero side does not limit.
    graphics::Size maxImageSize;
    // For text that CSS gives no family; empty: "Times New Roman".
    std::string defaultFontFamily;
    // A CSS colour name for links (a rule "a { color: ... }" after the
    // book's sheet); empty: no such rule.
    std::string linkColorName;
    // Folder that relative sources resolve in and may not leave.
    std::string attachmentFolder;
    // Folder of the document itself; relative sources are looked up there
    // first (it must lie inside the attachment folder to be used).
    std::string documentFolder;
    // Path of a CSS file merged over the built-in sheet; a missing file is
    // no error.
    std::string styleSheetPath;
    ElementFlushCallback elementFlushCallback;
    // The book's language (its dc:language); lang and xml:lang attributes
    // override it for their elements.
    std::string language;
    // Reads the markup with the HTML parser even where the quicker XML
    // parser would give the same tree (to compare the two).
    bool readAsHtml = false;
};

// Nothing for empty input. The bytes are read as UTF-8.
AttributedStringPtr attributedStringFromHtml(std::string_view html,
                                             const HtmlConversionOptions& options);

}  // namespace text
