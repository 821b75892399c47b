/*
 * Main-thread side of an HTTP request. Setters store the configuration, and start() checks the URL
 * and hands a Transfer holding this request to a queue. Results reach complete(), which delivers
 * one finished or failed callback. cancelled_ is a shared atomic flag that cancel() sets and the
 * network thread reads. finished_ makes every delivery after the first a no-op.
 */
#include "platform/net/HttpRequest.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpQueue.h"
#include "platform/net/Transfer.h"
#include "platform/net/UrlEncoding.h"

namespace net {

std::shared_ptr<HttpRequest> HttpRequest::create(std::string url) {
    // The Private tag leaves the constructor callable by make_shared but by no other outside code,
    // so every request is owned by a shared_ptr and shared_from_this works.
    return std::make_shared<HttpRequest>(Private{}, std::move(url));
}

HttpRequest::HttpRequest(Private, std::string url)
    : url_(std::move(url)), cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::addPostValue(std::string key, foundation::Value value) {
    postValues_.set(std::move(key), std::move(value));
}

void HttpRequest::addFile(std::string path, std::string name, std::string contentType) {
    // A file part keeps no bytes; its path decides what is sent.
    parts_.push_back({std::move(name), {}, std::move(contentType), std::move(path), {}});
}

void HttpRequest::addData(foundation::Bytes bytes, std::string name, std::string fileName,
                          std::string contentType) {
    parts_.push_back(
        {std::move(name), std::move(fileName), std::move(contentType), {}, std::move(bytes)});
}

void HttpRequest::addHeader(std::string name, std::string value) {
    // Stored as one header line: addHeader("Accept", "text/html") gives "Accept: text/html".
    headers_.push_back(name + ": " + value);
}

void HttpRequest::setCredentials(std::string username, std::string password) {
    // A second call replaces the earlier pair.
    credentials_.emplace(std::move(username), std::move(password));
}

void HttpRequest::clearCallbacks() {
    onFinished_ = nullptr;
    onFailed_ = nullptr;
    onProgress_ = nullptr;
}

void HttpRequest::start() {
    start(HttpQueue::shared());
}

void HttpRequest::start(HttpQueue& queue) {
    // started_ is set even when the request then fails at once, so a retry of start() does
    // nothing.
    if (started_) return;
    started_ = true;
    if (cancelled_->load()) return failNow(HttpErrorKind::Cancelled, "cancelled");
    if (!isHttpUrl(url_)) {
        return failNow(HttpErrorKind::UnsupportedUrl, "only http and https addresses are fetched");
    }
    // Kept so cancel() can wake the network thread.
    queue_ = queue.link();
    // The transfer holds a shared_ptr, which keeps the request alive while it is queued or
    // running.
    queue.add(std::make_unique<Transfer>(shared_from_this()));
}

void HttpRequest::cancel() {
    if (finished_) return;
    cancelled_->store(true);
    // Before start() there is no link, and start() then sees the flag itself.
    if (queue_) queue_->wake();
}

std::string HttpRequest::responseString() const {
    return std::string(result_.body.begin(), result_.body.end());
}

void HttpRequest::failNow(HttpErrorKind kind, std::string message) {
    HttpResult result;
    result.error = kind;
    result.errorMessage = std::move(message);
    // Posted rather than called, so callbacks never run inside start(); the captured pointer keeps
    // the request alive until then.
    foundation::RunLoop::main().post(
        [self = shared_from_this(), result] { self->complete(result, nullptr); });
}

void HttpRequest::deliverProgress(std::int64_t received, std::int64_t expected) {
    if (finished_ || cancelled_->load() || !onProgress_) return;
    // The expected total also becomes contentLength.
    result_.contentLength = expected;
    // A copy: the callback may clear the callbacks.
    ProgressCallback callback = onProgress_;
    callback(*this, received, expected);
}

void HttpRequest::complete(HttpResult result,
                           std::shared_ptr<foundation::files::AtomicFile> download) {
    // A second result, such as one racing a cancellation, is dropped.
    if (finished_) return;
    finished_ = true;
    result_ = std::move(result);
    // The network thread may have handed the reply over before cancel() was
    // called on this thread; the caller was promised a cancellation then.
    if (cancelled_->load() && result_.error != HttpErrorKind::Cancelled) {
        result_.error = HttpErrorKind::Cancelled;
        result_.errorMessage = "cancelled";
    }
    // Only here, where a late cancellation is known, may a download replace
    // its destination; otherwise the temporary file goes with `download`.
    if (download && result_.succeeded() && !download->commit()) {
        result_.error = HttpErrorKind::Other;
        result_.errorMessage = "the download could not be stored";
    }
    download.reset();
    // Moved out before clearCallbacks(), so the chosen callback still runs once.
    Callback callback = result_.succeeded() ? std::move(onFinished_) : std::move(onFailed_);
    // Whatever the callbacks hold is let go once the request is over.
    clearCallbacks();
    if (callback) callback(*this);
}

}  // namespace net
