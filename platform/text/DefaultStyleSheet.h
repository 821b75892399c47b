#pragma once
// The engine's built-in style sheet, under every book's own sheet.

#include "platform/text/CssStyleSheet.h"

namespace text {

// Parsed once; every conversion starts from a copy.
const CssStyleSheet& defaultStyleSheet();

}  // namespace text
