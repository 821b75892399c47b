#pragma once
// Percent-encoding of request parameters, and the few checks of addresses
// that the HTTP client makes before it sends anything.

#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace net {

// Every byte but the unreserved characters (letters, digits, "-", ".",
// "_", "~") as %XX, so that the text survives as one query component or
// form value whatever it holds ("&", "=", "/", "?", "#", "+", spaces, UTF-8).
std::string percentEncode(std::string_view text);

// "key=value&key=value" in the dictionary's order, each key and each
// value's text form percent-encoded; empty for an empty dictionary.
std::string encodeParameters(const foundation::Dictionary& parameters);

// The address with the parameters appended as its query ("?" or "&" as
// the address needs); unchanged for an empty dictionary.
std::string appendQuery(std::string url, const foundation::Dictionary& parameters);

// True for an absolute http or https address (any case of the scheme).
bool isHttpUrl(std::string_view url);

// Scheme, host and path only: what may appear in a log line. The query
// and any user name or password are dropped.
std::string redactUrl(std::string_view url);

}  // namespace net
