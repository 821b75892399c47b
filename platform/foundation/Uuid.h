#pragma once
// New random (version 4) UUIDs.

#include <string>

namespace foundation {

// 36 characters: upper-case hexadecimal digits in groups of 8-4-4-4-12.
std::string newUuidString();

}  // namespace foundation
