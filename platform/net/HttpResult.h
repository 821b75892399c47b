#pragma once
// What a finished request brought back.

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

namespace net {

enum class HttpErrorKind {
    None,
    // The address is not an absolute http or https address (also after a
    // redirect).
    UnsupportedUrl,
    // No connection, a connection that broke, a name that did not resolve.
    Connection,
    // No progress for the request's time-out, after every retry, or the
    // request's deadline passed.
    TimedOut,
    Cancelled,
    // The service answered with a status outside 2xx; the body is kept.
    HttpStatus,
    // The reply, counted after decompression, is longer than the request
    // allows; nothing of it is kept.
    TooLarge,
    // Anything else the transfer reported (an unreadable file part...).
    Other,
};

struct HttpResult {
    HttpErrorKind error = HttpErrorKind::None;
    // For people and tests; never holds form fields.
    std::string errorMessage;
    // 0 when no reply arrived.
    int status = 0;
    // The body as received, gzip already decoded; kept on failure too (but
    // never for TooLarge). Empty for a download to a file.
    foundation::Bytes body;
    // From the reply's header; -1 when it gave none.
    std::int64_t contentLength = -1;
    // Attempts made: 1, plus one per retry after a time-out.
    int attempts = 0;
    // When the network thread had the whole reply (for measuring delivery).
    std::chrono::steady_clock::time_point receivedAt{};

    bool succeeded() const { return error == HttpErrorKind::None; }
};

}  // namespace net
