#pragma once
// JSON text to and from Value.
//
//   auto reply = foundation::json::parse(body, foundation::json::Mode::Lenient);
//   if (reply && reply->isArray()) ...
//   std::optional<std::string> text = foundation::json::write(value);
//
// Object keys keep the order of the text. Integers that fit in 64 bits stay
// integers (non-negative ones above INT64_MAX become reals), numbers with a
// fraction or exponent are reals, null is the null Value.
//
// Strict mode gives nothing for any ill-formed input, ill-formed UTF-8 and
// lone escaped surrogates included. Lenient mode turns ill-formed UTF-8 and
// lone escaped surrogates into U+FFFD instead, as replies from the service
// sometimes carry them; other syntax errors still give nothing. Nesting deeper
// than maxDepth, or more than maxValues values in one document, gives nothing
// in both modes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace foundation::json {

enum class Mode { Strict, Lenient };

inline constexpr int maxDepth = 512;

// Every value, however small its text, costs a Value and, for an array or an
// object, a shared container: about 90 bytes parsed for the 3 bytes of "[],".
// A reply within the web API's 8 MiB bound could hold 2.8 million of them,
// a quarter of a gigabyte once parsed. The service's largest replies, pages
// of book lists, hold a few thousand values; this bound leaves them a
// hundred times the room they use, while the worst document it admits parses
// into a few times the API's bound (bench_bounded_replies). Values are
// counted as they are read: a longer document fails without growing further.
// A caller that knows its documents are small may bound them lower.
inline constexpr std::size_t maxValues = std::size_t(1) << 18;

std::optional<Value> parse(std::string_view text, Mode mode = Mode::Strict,
                           std::size_t valueBound = maxValues);

// Compact JSON in the dictionaries' key order. Nothing when the value holds
// something JSON cannot express (data, dates, NaN or infinite reals). Ill-formed
// UTF-8 in strings is written as U+FFFD.
std::optional<std::string> write(const Value& value);

}  // namespace foundation::json
