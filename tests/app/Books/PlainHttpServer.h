#pragma once
// A minimal HTTP server on 127.0.0.1 that answers every request with one
// body and no Content-Length (the body ends when the connection closes),
// which the stand-in service never does.

#include <atomic>
#include <string>
#include <thread>

namespace plainhttp {

class PlainHttpServer {
  public:
    explicit PlainHttpServer(std::string body);
    ~PlainHttpServer();
    PlainHttpServer(const PlainHttpServer&) = delete;
    PlainHttpServer& operator=(const PlainHttpServer&) = delete;

    // 0 when the server could not listen.
    int port() const { return port_; }
    std::string url(const std::string& path) const;

  private:
    void serve();

    std::string body_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();

}  // namespace plainhttp
