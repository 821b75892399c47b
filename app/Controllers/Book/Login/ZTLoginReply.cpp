/*
 * Turns a raw service reply into the signed-in user's dictionary, or nullopt for any refusal, by
 * checking the response, parsing its bytes as strict JSON and testing two keys.
 */
#include "app/Controllers/Book/Login/ZTLoginReply.h"

#include <string_view>

#include "platform/foundation/Json.h"

namespace ZTLoginReply {

std::optional<foundation::Value> signedInUser(const ZTAPIResponse& response) {
    // A failed request or a missing body is refused before any parsing.
    if (!response.succeeded || !response.body) return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(response.body->data()),
                          response.body->size());
    auto reply = foundation::json::parse(text, foundation::json::Mode::Strict);
    if (!reply || !reply->isDictionary()) return std::nullopt;
    const foundation::Value& root = *reply;
    // An "error" with any non-null value, even false or empty, refuses the reply.
    if (!root["error"].isNull() || root["id"].isNull()) return std::nullopt;
    return reply;
}

}  // namespace ZTLoginReply
