#pragma once
// The readable text and the title of an HTML page, for the web view's
// stand-in display: scripts and styles dropped, block ends as line breaks,
// the common entities decoded, runs of blanks folded.

#include <string>
#include <string_view>

namespace ui {

class HtmlText {
  public:
    static std::string plainText(std::string_view html);
    static std::string title(std::string_view html);
    static std::string decodeEntities(std::string_view text);
};

}  // namespace ui
