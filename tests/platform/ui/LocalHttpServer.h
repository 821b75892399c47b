/*
 * Binds the listener to port 0 so the system picks a free port, reads that port back with
 * getsockname, and starts one thread that serves connections one at a time. For each connection it
 * reads until the blank line that ends the headers and takes the path between the first two
 * spaces. It records that path, sends the stored reply or a 404, and closes. The mutex guards
 * replies_ and hits_, which both the test thread and the server thread touch. The destructor shuts
 * the listener so accept fails and serve returns, then joins the thread.
 */
#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for the web view tests: fixed
// replies by path, every request path recorded in arrival order.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
  public:
    LocalHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Content-Length counts the bytes of html, so UTF-8 text gets its byte size; a later call for
    // the same path replaces the reply.
    void page(const std::string& path, const std::string& html) {
        std::lock_guard lock(mutex_);
        replies_[path] =
            "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
            "Content-Length: " +
            std::to_string(html.size()) + "\r\n\r\n" + html;
    }
    void redirect(const std::string& path, const std::string& location) {
        std::lock_guard lock(mutex_);
        replies_[path] =
            "HTTP/1.0 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
    }
    std::vector<std::string> hits() const {
        std::lock_guard lock(mutex_);
        return hits_;
    }

  private:
    void serve() {
        for (;;) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            std::string request;
            char buf[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                // A closed or failed connection ends the read with whatever has arrived so far.
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            // For "GET /a?b HTTP/1.0", a is 3 and b is 8, so the path is "/a?b", query included.
            const std::size_t a = request.find(' '), b = request.find(' ', a + 1);
            const std::string path = a == std::string::npos ? "" : request.substr(a + 1, b - a - 1);
            std::string reply = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            {
                std::lock_guard lock(mutex_);
                hits_.push_back(path);
                if (auto it = replies_.find(path); it != replies_.end()) reply = it->second;
            }
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(fd);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> replies_;
    std::vector<std::string> hits_;
};
