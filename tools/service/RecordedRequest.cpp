/*
 * Looks values up in a decoded request by linear scan and returns the first match. Field names
 * compare exactly, and the query is searched before the form, so a query value hides a form value
 * of the same name. Header names compare without regard to case. A file lookup returns a pointer
 * into the request's own list.
 */
#include "tools/service/RecordedRequest.h"

#include <algorithm>
#include <cctype>

namespace service {

namespace {

// The four-iterator std::equal also compares lengths, so "Host" never matches "Hostname"; the cast
// keeps std::tolower defined for bytes above 127.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::optional<std::string> findField(const Fields& fields, std::string_view name) {
    for (const auto& [key, value] : fields) {
        if (key == name) return value;
    }
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::field(std::string_view name) const {
    if (auto value = findField(query, name)) return value;
    return findField(form, name);
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

const FilePart* RecordedRequest::file(std::string_view name) const {
    for (const auto& part : files) {
        if (part.name == name) return &part;
    }
    return nullptr;
}

}  // namespace service
