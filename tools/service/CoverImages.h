#pragma once
// Pictures the stand-in serves (book covers, category pictures, avatars),
// drawn when it starts so that no binary image lives in the repository.

#include <string>
#include <string_view>

namespace service {

// A PNG of the given size whose colours follow from the seed, so that
// every book gets a cover of its own and the same one on every run.
std::string makeCoverPng(std::string_view seed, int width, int height);

}  // namespace service
