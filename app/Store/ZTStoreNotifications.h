#pragma once
// The text form of a value of a list notification's user information.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NotificationCenter.h"

namespace storenotifications {

// The value under the key as text (a number in its text form); nothing
// when absent.
std::optional<std::string> text(const foundation::Notification& notification, std::string_view key);

}  // namespace storenotifications
