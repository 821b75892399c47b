#include "tools/service/Service.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <thread>

#include "tools/service/Catalog.h"
#include "tools/service/Community.h"
#include "tools/service/FormDecoding.h"
#include "tools/service/Gzip.h"
#include "tools/service/OAuthPages.h"
#include "tools/service/StreamedReply.h"
#include "tools/service/WebApi.h"

namespace service {

namespace {

// Held and delayed requests each keep a worker, and a client retrying a
// held request adds more; the pool must outnumber them.
constexpr std::size_t kWorkers = 48;
constexpr std::size_t kLargestBody = 16 * 1024 * 1024;

// Builds a body of the form {"error":"..."} with the message inserted as it is, and Reply's
// default JSON content type.
Reply errorReply(int status, const std::string& message) {
    return {status, "{\"error\":\"" + message + "\"}"};
}

}  // namespace

#if defined(__SANITIZE_THREAD__)
// The HTTP library comes from the system, built without ThreadSanitizer;
// what it does inside itself is reported from uninstrumented code that the
// tool cannot follow. Our own code stays checked.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libcpp-httplib.so\n";
}
#endif

Service::Service(std::filesystem::path catalogDir)
    : catalogDir_(std::move(catalogDir)), oauth_(std::make_unique<OAuthPages>()) {}

Service::~Service() {
    stop();
}

std::filesystem::path Service::defaultCatalogDir() {
    // The path comes from the ZT_SERVICE_CATALOG_DIR macro, fixed when this file is compiled.
    return ZT_SERVICE_CATALOG_DIR;
}

std::string Service::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

bool Service::start(int port) {
    if (running()) return true;
    // The catalogue is loaded anew on each start; on failure Catalog::load leaves its message in
    // error_ and no server is made.
    auto catalog = Catalog::load(catalogDir_, error_);
    if (!catalog) return false;
    catalog_ = std::make_unique<Catalog>(std::move(*catalog));
    community_ = std::make_unique<Community>(*catalog_);
    server_ = std::make_unique<httplib::Server>();
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // A kept-alive connection that stays idle for one second is closed.
    server_->set_keep_alive_timeout(1);
    // Replies go out in two writes (head, body); without this each waits
    // for the client's delayed acknowledgement.
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_max_count(10000);
    server_->set_payload_max_length(kLargestBody);
    // Without SO_REUSEPORT (the library's default), so that a port already
    // taken is refused instead of shared.
    server_->set_socket_options([](int sock) {
        int yes = 1;
        // SO_REUSEADDR still lets a restarted service bind a port whose old connections linger in
        // TIME_WAIT.
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        handle(req, res);
    };
    // Every GET and POST path, whatever it is, reaches handle().
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    // Port 0 asks the library for any free port, which it returns; a fixed port is kept only if
    // binding succeeds, else -1 marks failure.
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                      : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) {
        error_ = "cannot listen on 127.0.0.1:" + std::to_string(port);
        server_.reset();
        return false;
    }
    // The API is built only now because its base URL carries the bound port; stopping_ is cleared
    // so that a service stopped before can serve again.
    api_ = std::make_unique<WebApi>(*catalog_, *community_, baseUrl());
    stopping_ = false;
    // The listener runs on its own thread; running() is true while that thread is joinable.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The library ignores a stop() that comes before its loop runs.
    while (!server_->is_running()) std::this_thread::yield();
    return true;
}

void Service::stop() {
    if (!running()) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker testing its wait predicate cannot miss it; the
        // notify then wakes delayed, held and pausing requests, which answer 503 or break off
        // instead of blocking the library's stop.
        stopping_ = true;
    }
    wake_.notify_all();
    server_->stop();
    thread_.join();
    // The catalogue, community and recorded requests remain, so tests can still read them after
    // stopping.
    server_.reset();
}

std::vector<RecordedRequest> Service::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> Service::requests(std::string_view path) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> matching;
    // The match is exact, and the query string is not part of the path.
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(matching),
                 [&](const RecordedRequest& request) { return request.path == path; });
    return matching;
}

void Service::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
    // The peak restarts from the requests still being handled, so later peaks count only overlaps
    // from now on.
    peak_ = active_;
}

void Service::setBehaviour(const std::string& path, Behaviour behaviour) {
    std::lock_guard lock(mutex_);
    behaviours_[path] = std::move(behaviour);
}

void Service::clearBehaviours() {
    std::lock_guard lock(mutex_);
    behaviours_.clear();
}

void Service::resetCommunity() {
    if (community_ && catalog_) community_->reset(*catalog_);
}

void Service::releaseStalled() {
    {
        std::lock_guard lock(mutex_);
        // Clearing stall on stored behaviours keeps later requests from being held; bumping
        // releases_ frees those already waiting, since each waits for the counter to move past the
        // value it saw.
        for (auto& [path, behaviour] : behaviours_) behaviour.stall = false;
        ++releases_;
    }
    wake_.notify_all();
}

int Service::heldCount() const {
    std::lock_guard lock(mutex_);
    return held_;
}

int Service::peakConcurrency() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

// Copies the method, path and headers, and splits the query from the raw target after its first
// '?'. Form fields come from a body sent as application/x-www-form-urlencoded. A type with
// parameters after it still matches, since rfind at 0 tests a prefix.
RecordedRequest Service::decode(const httplib::Request& request) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    auto question = request.target.find('?');
    if (question != std::string::npos) {
        recorded.query = parseFields(std::string_view(request.target).substr(question + 1));
    }
    for (const auto& [name, value] : request.headers) recorded.headers.emplace_back(name, value);
    if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) ==
        0) {
        recorded.form = parseFields(request.body);
    }
    recorded.multipart = request.is_multipart_form_data();
    // Multipart parts without a file name join the form fields, after any URL-encoded ones; parts
    // with one become files.
    for (const auto& [name, part] : request.files) {
        if (part.filename.empty()) {
            recorded.form.emplace_back(name, part.content);
        } else {
            recorded.files.push_back({name, part.filename, part.content_type, part.content});
        }
    }
    return recorded;
}

bool Service::waitOut(const Behaviour& behaviour) {
    std::unique_lock lock(mutex_);
    // The delay ends early when stop() sets stopping_; a delay of zero skips waiting.
    if (behaviour.delay.count() > 0) {
        wake_.wait_for(lock, behaviour.delay, [this] { return stopping_; });
    }
    if (behaviour.stall && !stopping_) {
        // The snapshot of releases_ lets releaseStalled() free this request even though its copy
        // of the behaviour still says stall; held_ counts it meanwhile for heldCount().
        std::uint64_t releases = releases_;
        ++held_;
        wake_.wait(lock, [&] { return stopping_ || releases_ != releases; });
        --held_;
    }
    // After a delay cut short by stopping, the stall is skipped and false is returned.
    return !stopping_;
}

bool Service::pause(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    // Each pause between streamed pieces ends early on stop, so a never-ending stream gets broken
    // off.
    if (wait.count() > 0) wake_.wait_for(lock, wait, [this] { return stopping_; });
    return !stopping_;
}

Reply Service::reply(const RecordedRequest& request, const Behaviour& behaviour) {
    // Order of precedence: first a set status, with the set body or else a JSON error naming the
    // status (status 500 gives {"error":"status 500"}). Then a set body with 200, then the OAuth
    // pages, then the web API, and finally a JSON 404.
    if (behaviour.status != 0) {
        if (behaviour.body) return {behaviour.status, *behaviour.body, behaviour.contentType};
        return errorReply(behaviour.status, "status " + std::to_string(behaviour.status));
    }
    if (behaviour.body) return {200, *behaviour.body, behaviour.contentType};
    if (auto answer = oauth_->handle(request, baseUrl())) return std::move(*answer);
    if (auto answer = api_->handle(request)) return std::move(*answer);
    return errorReply(404, "not found");
}

void Service::handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded = decode(request);
    // The stand-in compresses only when told to; the library would otherwise
    // compress text replies on its own (and compress a gzipped one again).
    // The request object is the library's own, modifiable one.
    const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
    Behaviour behaviour;
    {
        std::lock_guard lock(mutex_);
        // The request is recorded and counted before any delay or hold, so tests see held requests
        // in requests(); three overlapping requests raise active_ to 3 and peak_ to at least 3.
        requests_.push_back(recorded);
        peak_ = std::max(peak_, ++active_);
        if (auto it = behaviours_.find(recorded.path); it != behaviours_.end()) {
            // The behaviour is copied so the worker can wait without the lock and later
            // setBehaviour() calls do not change it.
            behaviour = it->second;
        }
    }
    const bool answering = waitOut(behaviour);
    if (behaviour.stream && answering) {
        // This path returns before the shared ending below, so it sets the connection header and
        // lowers active_ itself; the library calls the provider for the pieces after this handler
        // returns.
        if (!keepAlive_) response.set_header("Connection", "close");
        sendStreamed(*behaviour.stream, response,
                     [this](std::chrono::milliseconds wait) { return pause(wait); });
        std::lock_guard lock(mutex_);
        --active_;
        return;
    }
    Reply answer =
        answering ? reply(recorded, behaviour) : errorReply(503, "the service is stopping");
    if (behaviour.gzip) {
        // Compression applies to whatever answer was chosen, including the 503 and other error
        // replies.
        answer.body = gzipCompress(answer.body);
        response.set_header("Content-Encoding", "gzip");
    }
    if (!keepAlive_) response.set_header("Connection", "close");
    for (const auto& [name, value] : answer.headers) response.set_header(name, value);
    // Headers from the reply are added before those of the behaviour.
    for (const auto& [name, value] : behaviour.headers) response.set_header(name, value);
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
    std::lock_guard lock(mutex_);
    --active_;
}

}  // namespace service
