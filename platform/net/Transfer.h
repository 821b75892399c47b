#pragma once
// The network thread's side of one request: the curl handle, the form
// built for it, the bytes received, and the hand-over of progress and of
// the result to the main run loop. Made on the main thread when the request
// starts, from a copy of its configuration; used only by the queue's
// network thread from then on.

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Thread.h"
#include "platform/net/HttpRequest.h"

namespace foundation::files {
class AtomicFile;
}

namespace net {

class Transfer {
  public:
    using Clock = std::chrono::steady_clock;

    explicit Transfer(std::shared_ptr<HttpRequest> request);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Adds the transfer to the multi handle; false when it could not be set
    // up (the result has then been handed over).
    bool begin(CURLM* multi);
    // After a time-out: starts another attempt when retries are left.
    bool retry(CURLM* multi);
    void detach(CURLM* multi);

    CURL* handle() const { return easy_; }
    bool cancelled() const { return cancelled_->load(); }
    // When the attempt times out unless something moves before, or when the
    // whole request's deadline passes, whichever comes first.
    Clock::time_point deadline() const;

    // Hand the result to the main run loop; the transfer is spent afterwards.
    void finish(CURLcode code);
    void fail(HttpErrorKind kind, std::string message);

  private:
    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                          curl_off_t ulNow);
    bool configure();
    bool buildForm();
    void resetReply();
    bool accept(const char* data, std::size_t size);
    HttpErrorKind bodyError(std::string& message) const;
    void postProgress();
    void handOver(HttpResult result);

    struct Progress {
        std::atomic<std::int64_t> received{0};
        std::atomic<std::int64_t> expected{-1};
        std::atomic<bool> posted{false};
    };

    std::shared_ptr<HttpRequest> request_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    // Copied from the request at start.
    std::string url_;
    std::string method_;
    foundation::Dictionary fields_;
    std::vector<FormPart> parts_;
    std::vector<std::string> headerLines_;
    std::optional<std::pair<std::string, std::string>> credentials_;
    Clock::duration timeOut_;
    std::optional<Clock::duration> wholeTimeOut_;
    std::uint64_t maxBytes_ = 0;
    std::string downloadPath_;
    int retriesLeft_ = 0;
    bool wantsProgress_ = false;

    CURL* easy_ = nullptr;
    curl_mime* mime_ = nullptr;
    curl_slist* headers_ = nullptr;
    foundation::Bytes body_;
    // Streamed to instead of body_ for a download to a file.
    std::shared_ptr<foundation::files::AtomicFile> file_;
    // Bytes of this attempt's body, after decoding.
    std::uint64_t received_ = 0;
    bool tooLarge_ = false;
    bool writeFailed_ = false;
    int attempts_ = 0;
    std::optional<Clock::time_point> endBy_;
    Clock::time_point lastActivity_{};
    curl_off_t lastUp_ = 0;
    curl_off_t lastDown_ = 0;
    std::shared_ptr<Progress> progress_ = std::make_shared<Progress>();
    // Counts as background work (for manual-clock run loops) from start
    // until the result has been delivered.
    std::shared_ptr<foundation::BackgroundActivity> activity_;
    bool handedOver_ = false;
};

}  // namespace net
