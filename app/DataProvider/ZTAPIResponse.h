#pragma once
// What a web API request hands its observer: the body, and whether the
// request succeeded. A status outside 2xx is a failure, but its body (an
// "error" text, say) is still there to read.

#include <optional>

#include "platform/foundation/Value.h"

struct ZTAPIResponse {
    // The body as received; nothing when a failed request brought none.
    std::optional<foundation::Bytes> body;
    // The HTTP status; 0 when no reply arrived.
    int statusCode = 0;
    // A reply with a 2xx status.
    bool succeeded = false;
};
