#pragma once
// One HTTP request: a GET, or a form POST sent URL-encoded or, once a file
// or data part is added, as multipart form data.
//
//   auto request = net::HttpRequest::create(url);
//   request->setMethod("POST");
//   request->addPostValue("bookid", 1001);             // sent as its text form
//   request->setOnFinished([](net::HttpRequest& r) { use(r.responseData()); });
//   request->setOnFailed([](net::HttpRequest& r) { show(r.error(), r.responseStatusCode()); });
//   request->start();                                   // on HttpQueue::shared()
//
// Configure on the main thread before start(); callbacks (progress, then
// exactly one of finished or failed) run on the main run loop. A status
// outside 2xx is a failure (HttpErrorKind::HttpStatus) that still carries
// the status and the body. Gzip is always accepted and decoded. Only http
// and https are fetched, redirects included.
//
// Bounds: a reply longer than maxResponseBytes (counted after decoding)
// fails as HttpErrorKind::TooLarge; an attempt without progress for the
// time-out is given up (and retried when asked); the whole request, retries
// included, fails as TimedOut once its deadline has passed, however steadily
// a slow server trickles. A download to a file streams the body to a
// temporary file beside the destination, which replaces the destination only
// when the whole reply has arrived with a 2xx status.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/net/HttpResult.h"

namespace foundation::files {
class AtomicFile;
}

namespace net {

class HttpQueue;
class QueueLink;
class Transfer;

// A file or data part of a multipart form.
struct FormPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    // The file to send; when empty, `bytes` are sent.
    std::string path;
    foundation::Bytes bytes;
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  public:
    using Callback = std::function<void(HttpRequest&)>;
    // Bytes received so far, and the expected total (-1 when unknown).
    using ProgressCallback = std::function<void(HttpRequest&, std::int64_t, std::int64_t)>;

    static constexpr double kDefaultTimeOutSeconds = 60;
    // What a body kept in memory may take unless the request says otherwise.
    static constexpr std::uint64_t kDefaultMaxResponseBytes = 64ull << 20;

    static std::shared_ptr<HttpRequest> create(std::string url);
    ~HttpRequest();

    const std::string& url() const { return url_; }
    // "GET" (the default), "POST" or another method name.
    void setMethod(std::string method) { method_ = std::move(method); }
    const std::string& method() const { return method_; }

    // Form fields of a POST; the value travels as its text form.
    void addPostValue(std::string key, foundation::Value value);
    const foundation::Dictionary& postValues() const { return postValues_; }
    // A file part (content type application/octet-stream unless given).
    void addFile(std::string path, std::string name, std::string contentType = {});
    void addData(foundation::Bytes bytes, std::string name, std::string fileName = "file",
                 std::string contentType = {});
    bool isMultipart() const { return !parts_.empty(); }
    void addHeader(std::string name, std::string value);

    void setUserInfo(foundation::Dictionary info) { userInfo_ = std::move(info); }
    const foundation::Dictionary& userInfo() const { return userInfo_; }

    // Seconds without any progress (connecting, sending or receiving)
    // after which an attempt is given up.
    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }
    double timeOutSeconds() const { return timeOutSeconds_; }
    // Further attempts after an attempt timed out (and only then).
    void setNumberOfTimesToRetryOnTimeout(int retries) { retries_ = retries; }
    int numberOfTimesToRetryOnTimeout() const { return retries_; }
    // Seconds from the start of the first attempt after which the request
    // fails as TimedOut, retries or not; 0 (the default): none.
    void setDeadlineSeconds(double seconds) { deadlineSeconds_ = seconds; }
    double deadlineSeconds() const { return deadlineSeconds_; }
    // The longest reply accepted, counted after decoding; 0: no bound.
    void setMaxResponseBytes(std::uint64_t bytes) { maxResponseBytes_ = bytes; }
    std::uint64_t maxResponseBytes() const { return maxResponseBytes_; }
    // Streams the body to a temporary file beside `path` instead of memory;
    // it replaces `path` on the main thread just before the finished callback
    // runs. On failure or cancellation the temporary file is removed and
    // `path` stays as it was. The folder must exist.
    void setDownloadDestinationPath(std::string path) { downloadPath_ = std::move(path); }
    const std::string& downloadDestinationPath() const { return downloadPath_; }
    // HTTP authentication (basic or digest); never sent to another host
    // after a redirect.
    void setCredentials(std::string username, std::string password);

    void setOnFinished(Callback callback) { onFinished_ = std::move(callback); }
    void setOnFailed(Callback callback) { onFailed_ = std::move(callback); }
    void setOnProgress(ProgressCallback callback) { onProgress_ = std::move(callback); }
    // Nothing more is delivered (for owners that go away before the reply).
    void clearCallbacks();

    // Queues the request on the shared queue, or on the given one. A request
    // starts once; an address that is not http or https fails at once.
    void start();
    void start(HttpQueue& queue);
    // Ends the request: the failure callback runs with HttpErrorKind::Cancelled
    // unless the callbacks were cleared. Nothing when it has already finished.
    void cancel();

    bool isStarted() const { return started_; }
    bool isFinished() const { return finished_; }
    const HttpResult& result() const { return result_; }
    int responseStatusCode() const { return result_.status; }
    const foundation::Bytes& responseData() const { return result_.body; }
    std::string responseString() const;
    std::int64_t contentLength() const { return result_.contentLength; }
    HttpErrorKind error() const { return result_.error; }

  private:
    friend class Transfer;
    struct Private {};

  public:
    HttpRequest(Private, std::string url);

  private:
    void deliverProgress(std::int64_t received, std::int64_t expected);
    void complete(HttpResult result, std::shared_ptr<foundation::files::AtomicFile> download);
    void failNow(HttpErrorKind kind, std::string message);

    std::string url_;
    std::string method_ = "GET";
    foundation::Dictionary postValues_;
    std::vector<FormPart> parts_;
    std::vector<std::string> headers_;
    foundation::Dictionary userInfo_;
    double timeOutSeconds_ = kDefaultTimeOutSeconds;
    double deadlineSeconds_ = 0;
    std::uint64_t maxResponseBytes_ = kDefaultMaxResponseBytes;
    std::string downloadPath_;
    int retries_ = 0;
    std::optional<std::pair<std::string, std::string>> credentials_;
    Callback onFinished_;
    Callback onFailed_;
    ProgressCallback onProgress_;

    bool started_ = false;
    bool finished_ = false;
    // Shared with the network thread, which polls it.
    std::shared_ptr<std::atomic<bool>> cancelled_;
    std::shared_ptr<QueueLink> queue_;
    HttpResult result_;
};

}  // namespace net
