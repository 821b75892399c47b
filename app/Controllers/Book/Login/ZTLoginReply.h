#pragma once
// Reading a sign-in reply of the service (own account or social network):
// it signs the user in only when it is a JSON dictionary, read strictly,
// with an "id" and without an "error", from a reply with a 2xx status.

#include <optional>

#include "app/DataProvider/ZTAPIResponse.h"
#include "platform/foundation/Value.h"

namespace ZTLoginReply {

// The reply's dictionary when it signs the user in.
std::optional<foundation::Value> signedInUser(const ZTAPIResponse& response);

}  // namespace ZTLoginReply
