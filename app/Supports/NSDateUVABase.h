#pragma once
// Date formatting of the UVA kit.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace NSDateUVABase {

// By the pattern in the current locale and zone; nothing without a pattern.
std::optional<std::string> stringWithDateFormat(foundation::Date date,
                                                std::optional<std::string_view> pattern);

}  // namespace NSDateUVABase
