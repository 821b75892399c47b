#pragma once
// The cover of a sample book: a cloth-coloured board with the title on a
// paper strip, top to bottom as classical books print it, and the author
// at the foot.

#include <optional>
#include <string>

namespace samplebooks {

// PNG bytes; nothing when the picture cannot be made. `scratch` is a file
// path the picture may pass through.
std::optional<std::string> makeCoverPng(const std::string& title, const std::string& author,
                                        const std::string& scratch);

}  // namespace samplebooks
