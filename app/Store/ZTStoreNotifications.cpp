/*
 * Reads one user-information value of a notification as optional text, by wrapping the user
 * information in a foundation::Value for jsonvalues::text.
 */
#include "app/Store/ZTStoreNotifications.h"

#include "app/DataProvider/JsonValues.h"

namespace storenotifications {

std::optional<std::string> text(const foundation::Notification& notification,
                                std::string_view key) {
    return jsonvalues::text(foundation::Value(notification.userInfo), key);
}

}  // namespace storenotifications
