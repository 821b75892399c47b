#pragma once
// The local stand-in of the web service. It serves the web API from a
// catalogue folder on 127.0.0.1, records every request it receives, and can
// be told per path to misbehave. Tests start and stop it in-process:
//
//     service::Service svc(catalogDir);
//     svc.start();                       // a free port
//     ... svc.url("/i/books/tags.json"), svc.requests() ...

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/service/Behaviour.h"
#include "tools/service/RecordedRequest.h"
#include "tools/service/Reply.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace service {

class Catalog;
class Community;
class OAuthPages;
class WebApi;

class Service {
  public:
    explicit Service(std::filesystem::path catalogDir = defaultCatalogDir());
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // The project's own catalogue.
    static std::filesystem::path defaultCatalogDir();

    // Loads the catalogue and listens on 127.0.0.1 (port 0: a free one).
    // False, with a message in error(), when either fails.
    bool start(int port = 0);
    // Answers held requests and waits for the listener to end.
    void stop();
    bool running() const { return thread_.joinable(); }

    int port() const { return port_; }
    std::string baseUrl() const;
    std::string url(std::string_view path) const { return baseUrl() + std::string(path); }
    const std::string& error() const { return error_; }

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(std::string_view path) const;
    void clearRequests();

    void setBehaviour(const std::string& path, Behaviour behaviour);
    void clearBehaviours();
    // Forgets the users, comments, ratings, shelves, feedback and uploads
    // that requests added since the catalogue was loaded.
    void resetCommunity();
    // Lets every held request answer and stops holding new ones.
    void releaseStalled();
    // Requests held by a stall right now.
    int heldCount() const;
    // The most requests the service was handling at one time.
    int peakConcurrency() const;
    // Off by default: every reply closes its connection, so that stopping
    // never waits for a client's idle connections. Benchmarks turn it on.
    void setKeepAlive(bool on) { keepAlive_ = on; }
    // The stand-in OAuth pages of the social networks.
    OAuthPages& oauth() { return *oauth_; }

  private:
    void handle(const httplib::Request& request, httplib::Response& response);
    Reply reply(const RecordedRequest& request, const Behaviour& behaviour);
    // False when the service is stopping.
    bool waitOut(const Behaviour& behaviour);
    // Waits between the pieces of a streamed reply; false when stopping.
    bool pause(std::chrono::milliseconds wait);
    static RecordedRequest decode(const httplib::Request& request);

    std::filesystem::path catalogDir_;
    std::unique_ptr<Catalog> catalog_;
    std::unique_ptr<Community> community_;
    std::unique_ptr<WebApi> api_;
    std::unique_ptr<OAuthPages> oauth_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::string error_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<RecordedRequest> requests_;
    std::map<std::string, Behaviour, std::less<>> behaviours_;
    std::uint64_t releases_ = 0;
    bool stopping_ = false;
    std::atomic<bool> keepAlive_{false};
    int active_ = 0;
    int held_ = 0;
    int peak_ = 0;
};

}  // namespace service
