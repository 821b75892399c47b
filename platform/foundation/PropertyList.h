#pragma once
// Property lists (XML or binary) to and from Value, on libplist.
//
//   auto settings = foundation::propertylist::readFile(path);  // either format
//   foundation::propertylist::writeFile(path, value, foundation::PropertyListFormat::Xml);
//
// Dates, data, booleans, integers, reals, strings, arrays and dictionaries
// (key order kept). A property list has no null: writing a value that holds
// one gives nothing. A keyed-archive UID read here appears as the dictionary
// {"CF$UID": n}, the form XML property lists give it. XML dates carry whole
// seconds only.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace foundation {

enum class PropertyListFormat { Xml, Binary };

namespace propertylist {

// Nothing when the bytes are not a property list in either format.
std::optional<Value> read(const Bytes& bytes);
std::optional<Value> readFile(const std::string& path);

std::optional<Bytes> write(const Value& value, PropertyListFormat format = PropertyListFormat::Xml);
// Atomic: on failure the previous file is untouched.
bool writeFile(const std::string& path, const Value& value,
               PropertyListFormat format = PropertyListFormat::Xml);

}  // namespace propertylist

}  // namespace foundation
