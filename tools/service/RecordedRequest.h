#pragma once
// One request as the stand-in received it, decoded, for tests to inspect.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace service {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct FilePart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string content;
};

struct RecordedRequest {
    std::string method;
    std::string path;
    Fields query;
    // URL-encoded form fields, or the plain parts of a multipart form.
    Fields form;
    // Multipart parts that carry a file name.
    std::vector<FilePart> files;
    Fields headers;
    bool multipart = false;

    // The first value of a field, from the query or the form.
    std::optional<std::string> field(std::string_view name) const;
    std::optional<std::string> header(std::string_view name) const;
    const FilePart* file(std::string_view name) const;
};

// The first value of a key in a list of fields.
std::optional<std::string> findField(const Fields& fields, std::string_view name);

}  // namespace service
