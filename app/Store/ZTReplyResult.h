#pragma once
// How the store reads the replies of its own requests: the JSON body of a
// reply (lenient), and whether the service accepted a change ("result" is
// JSON true, a non-zero number, or the text "true" or "1").

#include <optional>

#include "app/DataProvider/ZTAPIResponse.h"
#include "platform/foundation/Value.h"

namespace ztreply {

// The body read with the lenient JSON reader; nothing without a body.
std::optional<foundation::Value> json(const ZTAPIResponse& response);
// A 2xx reply whose JSON dictionary has a true "result".
bool accepted(const ZTAPIResponse& response);
bool isTrue(const foundation::Value& result);

}  // namespace ztreply
