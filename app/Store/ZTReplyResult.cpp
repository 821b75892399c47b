/*
 * Turns a service reply into a JSON value and a yes or no: accepted needs both the reply's success
 * flag and a dictionary whose result entry passes isTrue.
 */
#include "app/Store/ZTReplyResult.h"

#include <string_view>

#include "platform/foundation/Json.h"

namespace ztreply {

std::optional<foundation::Value> json(const ZTAPIResponse& response) {
    if (!response.body) return std::nullopt;
    const auto& bytes = *response.body;
    // The body bytes are read in place as text.
    return foundation::json::parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        foundation::json::Mode::Lenient);
}

bool isTrue(const foundation::Value& result) {
    if (result.isBool()) return *result.boolean();
    if (result.isInteger() || result.isReal()) return result.doubleValue() != 0;
    // Any other text, such as yes, counts as false.
    if (const auto* text = result.string()) return *text == "true" || *text == "1";
    return false;
}

bool accepted(const ZTAPIResponse& response) {
    if (!response.succeeded) return false;
    auto reply = json(response);
    return reply && reply->isDictionary() && isTrue((*reply)["result"]);
}

}  // namespace ztreply
