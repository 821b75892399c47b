#pragma once
// Checks of where a frame's lines were broken: a word is split only when it
// alone is wider than the line (so it begins the line it is split from), no
// line of Chinese or Japanese text begins with a middle dot, and no line is
// drawn with a character its text does not have (an inserted hyphen). Faults are returned as readable lines, empty when all is well.

#include <string>
#include <vector>

#include "platform/text/LayoutFrame.h"

namespace texttest {

std::vector<std::string> lineBreakFaults(const std::vector<text::LayoutFramePtr>& frames);

// The frame's lines as their text, each in brackets: "[2.1. ][Prerequisites]".
std::string lineTexts(const std::vector<text::LayoutFramePtr>& frames);

}  // namespace texttest
