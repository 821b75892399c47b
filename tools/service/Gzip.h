#pragma once

#include <string>
#include <string_view>

namespace service {

// The bytes as a gzip stream (what "Content-Encoding: gzip" announces).
std::string gzipCompress(std::string_view bytes);

}  // namespace service
