#pragma once

#include <string>
#include <utility>
#include <vector>

namespace service {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    // Extra headers ("Location" of a redirect).
    std::vector<std::pair<std::string, std::string>> headers = {};
};

}  // namespace service
