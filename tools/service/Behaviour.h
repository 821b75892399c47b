#pragma once
// How the stand-in answers one path, so that tests can provoke the
// conditions a real service shows only now and then.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace service {

struct StreamedReply;

struct Behaviour {
    // Wait this long before answering.
    std::chrono::milliseconds delay{0};
    // Hold the request without answering until released or stopped.
    bool stall = false;
    // Answer with this HTTP status (and a small JSON error body, unless a
    // body is given).
    int status = 0;
    // Answer with this body instead of the JSON reply.
    std::optional<std::string> body;
    std::string contentType = "text/html; charset=utf-8";
    // Send the reply gzip-compressed.
    bool gzip = false;
    // Extra reply headers ("Location" for a redirect, with a 3xx status).
    std::vector<std::pair<std::string, std::string>> headers;
    // Send this reply piece by piece instead (StreamedReply.h; ready-made
    // ones in HostileReplies.h). Status, body and gzip above do not apply.
    std::shared_ptr<const StreamedReply> stream;
};

}  // namespace service
