#pragma once

#include <string>

namespace service {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
};

}  // namespace service
