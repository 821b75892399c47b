#pragma once
// How the store's screens turn the texts of store records into what they
// show: a missing value, or the "<null>" a JSON null once became, shows as
// nothing.

#include <optional>
#include <string>

namespace storetext {

std::string shown(const std::optional<std::string>& text);
// "author | press", or whichever of the two is there.
std::string authorLine(const std::optional<std::string>& author,
                       const std::optional<std::string>& press);
// The description with every "<br>" and then every "&nbsp;" removed.
std::string plainDescription(const std::optional<std::string>& description);
// "%.1f" of the score.
std::string scoreText(float score);

}  // namespace storetext
