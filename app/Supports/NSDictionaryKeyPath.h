#pragma once
// Lookups and stores by key path in dictionaries from JSON replies. A path is
// keys joined by "."; a key may carry array indexes: "user.photos[2][0].url".

#include <optional>
#include <string_view>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace NSDictionaryKeyPath {

// The value at the path; nothing when a step is missing, of the wrong kind,
// out of range, or when the value found is null.
std::optional<foundation::Value> objectForKeyPath(const foundation::Value& receiver,
                                                  std::string_view keyPath);

// Stores the object at the path, creating missing dictionaries and arrays
// (arrays padded with null up to the index). A step of the wrong kind is a
// failure with one of the reasons "Path item not a dictionary", "Path item
// not an array", "Last path item is not an array", "Before-last path item is
// not a dictionary"; the receiver is then left as it was.
foundation::Result<void> setObject(foundation::Dictionary& receiver,
                                   const foundation::Value& object, std::string_view keyPath);

}  // namespace NSDictionaryKeyPath
