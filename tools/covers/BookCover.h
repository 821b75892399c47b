#pragma once
// The cover of one of the project's own books: a cloth-coloured board with
// the title on a paper strip, top to bottom as classical books print it, and
// the author at the foot.

#include <optional>
#include <string>

namespace covers {

// PNG bytes of a 240 x 324 picture; nothing when it cannot be made.
std::optional<std::string> makeBookCoverPng(const std::string& title, const std::string& author);

}  // namespace covers
