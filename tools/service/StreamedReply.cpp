#include "tools/service/StreamedReply.h"

#include <httplib.h>

#include <memory>

namespace service {

namespace {

// What one response keeps between the library's calls of its provider.
struct Sending {
    StreamedReply::Pieces pieces;
    std::chrono::milliseconds interval;
    std::function<bool(std::chrono::milliseconds)> pause;
    bool first = true;
    bool stopping = false;

    // The next piece, after the pause; nothing at the end or when stopping.
    std::optional<std::string> next() {
        if (!pause(first ? std::chrono::milliseconds(0) : interval)) {
            stopping = true;
            return std::nullopt;
        }
        first = false;
        return pieces();
    }
};

}  // namespace

void sendStreamed(const StreamedReply& reply, httplib::Response& response,
                  std::function<bool(std::chrono::milliseconds)> pause) {
    auto sending = std::make_shared<Sending>(
        Sending{reply.start ? reply.start() : StreamedReply::Pieces([] {
            return std::optional<std::string>();
        }),
                reply.interval, std::move(pause)});
    response.status = reply.status;
    if (reply.gzip) response.set_header("Content-Encoding", "gzip");
    if (reply.length) {
        // Returning false before the announced length closes the connection.
        response.set_content_provider(
            static_cast<std::size_t>(*reply.length), reply.contentType,
            [sending](std::size_t, std::size_t, httplib::DataSink& sink) {
                auto piece = sending->next();
                return piece && sink.write(piece->data(), piece->size());
            });
        return;
    }
    response.set_chunked_content_provider(
        reply.contentType, [sending](std::size_t, httplib::DataSink& sink) {
            auto piece = sending->next();
            if (!piece) {
                // A stopping service breaks the reply off instead of ending it.
                if (sending->stopping) return false;
                sink.done();
                return true;
            }
            return sink.write(piece->data(), piece->size());
        });
}

}  // namespace service
