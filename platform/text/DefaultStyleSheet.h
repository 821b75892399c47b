#pragma once
// The engine's built-in style sheet, under every book's own sheet.

#include <memory>
#include <string_view>

#include "platform/text/CssStyleSheet.h"

namespace text {

// Parsed once; every conversion starts from a copy.
const CssStyleSheet& defaultStyleSheet();

// The built-in sheet with a book's sheet merged over it, then a rule
// "a { color: ... }" when a CSS colour name is given. Every chapter of a book
// asks for the same one, so the last few are kept. Any thread.
std::shared_ptr<const CssStyleSheet> bookStyleSheet(std::string_view bookCss,
                                                    std::string_view linkColorName);

}  // namespace text
