#pragma once
// Base64 with the RFC 4648 alphabet and "=" padding.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace foundation {

std::string base64Encode(std::string_view bytes);
std::string base64Encode(const Bytes& bytes);

// White space anywhere is skipped and missing padding is accepted; any other
// character outside the alphabet, misplaced padding or a dangling single
// character gives nothing.
std::optional<Bytes> base64Decode(std::string_view text);

}  // namespace foundation
