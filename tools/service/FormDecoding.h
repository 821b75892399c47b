#pragma once
// Decoding of query strings and URL-encoded form bodies. The stand-in does
// this itself rather than trusting its HTTP library, so that tests see
// exactly what travelled on the wire, query and form kept apart.

#include <string>
#include <string_view>

#include "tools/service/RecordedRequest.h"

namespace service {

// Percent-decoding with "+" read as a space, as forms encode it.
std::string percentDecode(std::string_view text);

// "a=1&b=2" into its pairs, in order; a key without "=" has an empty value.
Fields parseFields(std::string_view text);

}  // namespace service
