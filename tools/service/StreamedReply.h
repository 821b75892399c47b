#pragma once
// A reply sent piece by piece as it is made, for the replies no real service
// should send but a client must survive: one that never ends, one that
// inflates without bound, one that trickles, one cut short.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace httplib {
struct Response;
}

namespace service {

struct StreamedReply {
    // Gives the next piece of one reply on each call; nothing ends the reply.
    using Pieces = std::function<std::optional<std::string>()>;

    // Makes the pieces for one request (each request starts afresh).
    std::function<Pieces()> start;
    // Announced as the Content-Length; when the pieces end before that many
    // bytes, the connection is closed there: a reply cut short. Without a
    // length the reply is chunked.
    std::optional<std::uint64_t> length;
    // The pause before every piece but the first.
    std::chrono::milliseconds interval{0};
    // The pieces form a gzip stream, announced as Content-Encoding: gzip.
    bool gzip = false;
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
};

// Sets the response up to send the reply. `pause` waits the given time and
// answers false when the service is stopping (the reply then ends at once).
void sendStreamed(const StreamedReply& reply, httplib::Response& response,
                  std::function<bool(std::chrono::milliseconds)> pause);

}  // namespace service
