/*
 * Serves one fixed body over a loopback TCP socket. The constructor binds a free port and starts a
 * thread running serve, which accepts one connection at a time, reads the request head, and writes
 * a header without a length, then the body, then closes. The destructor sets stopping_, shuts the
 * listener down to wake the thread, joins it, and only then closes the socket.
 */
#include "tests/app/Books/PlainHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plainhttp {

namespace {

// Port 0 in the zeroed address lets the system choose a free port, which getsockname reads back.
// Returns -1 and leaves port unchanged on any failure.
int listenOnLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

void writeAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error rather than a SIGPIPE that
        // would end the test process; the write then gives up.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

void readRequestHead(int fd) {
    std::string head;
    char buffer[1024];
    // Reads until the blank line that ends the head; any request body is ignored, and a closed or
    // failed connection just returns.
    while (head.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        head.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

PlainHttpServer::PlainHttpServer(std::string body) : body_(std::move(body)) {
    listener_ = listenOnLoopback(port_);
    if (listener_ >= 0) thread_ = std::thread([this] { serve(); });
}

PlainHttpServer::~PlainHttpServer() {
    stopping_.store(true);
    // Shutting down the listener makes the accept blocked in serve return with an error, so the
    // thread ends even when no client ever connects.
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    // The thread is joined before the close, so serve never calls accept on a descriptor that has
    // already been closed.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string PlainHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void PlainHttpServer::serve() {
    while (!stopping_.load()) {
        int client = ::accept(listener_, nullptr, nullptr);
        // A failed accept, including the one after shutdown, ends the thread.
        if (client < 0) return;
        readRequestHead(client);
        writeAll(client,
                 "HTTP/1.1 200 OK\r\nContent-Type: application/epub+zip\r\n"
                 "Connection: close\r\n\r\n");
        writeAll(client, body_);
        ::close(client);
    }
}

// Binds a free port and closes it at once, so at that moment nothing listens there. Returns 0 when
// no port could be bound.
int closedPort() {
    int port = 0;
    int fd = listenOnLoopback(port);
    if (fd >= 0) ::close(fd);
    return port;
}

}  // namespace plainhttp
