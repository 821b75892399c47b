#include "platform/net/Transfer.h"

#include <algorithm>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/UrlEncoding.h"

namespace net {

namespace {

HttpErrorKind kindOf(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpErrorKind::UnsupportedUrl;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpErrorKind::TimedOut;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
            return HttpErrorKind::Connection;
        default:
            return HttpErrorKind::Other;
    }
}

bool sendsBody(const std::string& method) {
    return method != "GET" && method != "HEAD";
}

// No time-out at all stands for a day: long enough for any transfer. Longer
// ones (and NaN) are cut to it too, as the steady clock's ticks overflow far
// sooner than a double's range.
Transfer::Clock::duration boundedSeconds(double seconds, double longest) {
    if (!(seconds > 0) || seconds > longest) seconds = longest;
    return std::chrono::duration_cast<Transfer::Clock::duration>(
        std::chrono::duration<double>(seconds));
}

// A gzip body can be a little longer than what it decodes to (stored blocks,
// header and trailer), so an announced length is held against the bound only
// beyond that much.
std::uint64_t announcedLengthBound(std::uint64_t maxBytes) {
    return maxBytes + maxBytes / 1024 + 4096;
}

}  // namespace

Transfer::Transfer(std::shared_ptr<HttpRequest> request)
    : request_(std::move(request)),
      cancelled_(request_->cancelled_),
      url_(request_->url_),
      method_(request_->method_),
      fields_(request_->postValues_),
      parts_(request_->parts_),
      headerLines_(request_->headers_),
      credentials_(request_->credentials_),
      maxBytes_(request_->maxResponseBytes_),
      downloadPath_(request_->downloadPath_),
      retriesLeft_(std::max(0, request_->retries_)),
      wantsProgress_(static_cast<bool>(request_->onProgress_)),
      activity_(std::make_shared<foundation::BackgroundActivity>()) {
    constexpr double kDay = 24 * 3600;
    timeOut_ = boundedSeconds(request_->timeOutSeconds_, kDay);
    // A deadline may span a long download, but not beyond a year.
    if (request_->deadlineSeconds_ > 0) {
        wholeTimeOut_ = boundedSeconds(request_->deadlineSeconds_, 365 * kDay);
    }
}

Transfer::~Transfer() {
    if (mime_) curl_mime_free(mime_);
    if (headers_) curl_slist_free_all(headers_);
    if (easy_) curl_easy_cleanup(easy_);
}

bool Transfer::begin(CURLM* multi) {
    if (!configure()) {
        fail(HttpErrorKind::Other, "the request could not be set up");
        return false;
    }
    if (!downloadPath_.empty()) {
        file_ = std::make_shared<foundation::files::AtomicFile>(downloadPath_);
        if (!file_->isOpen()) {
            fail(HttpErrorKind::Other, "the download's folder cannot be written");
            return false;
        }
    }
    attempts_ = 1;
    lastActivity_ = Clock::now();
    if (wholeTimeOut_) endBy_ = lastActivity_ + *wholeTimeOut_;
    curl_multi_add_handle(multi, easy_);
    return true;
}

Transfer::Clock::time_point Transfer::deadline() const {
    Clock::time_point idle = lastActivity_ + timeOut_;
    return endBy_ ? std::min(idle, *endBy_) : idle;
}

bool Transfer::retry(CURLM* multi) {
    if (retriesLeft_ <= 0) return false;
    // Retries happen within the request's deadline, never beyond it.
    if (endBy_ && Clock::now() >= *endBy_) return false;
    --retriesLeft_;
    ++attempts_;
    curl_multi_remove_handle(multi, easy_);
    resetReply();
    lastActivity_ = Clock::now();
    curl_multi_add_handle(multi, easy_);
    return true;
}

void Transfer::detach(CURLM* multi) {
    if (easy_) curl_multi_remove_handle(multi, easy_);
}

void Transfer::resetReply() {
    body_.clear();
    received_ = 0;
    if (file_ && !file_->truncate()) writeFailed_ = true;
    lastUp_ = lastDown_ = 0;
}

bool Transfer::configure() {
    easy_ = curl_easy_init();
    if (!easy_) return false;
    bool ok = curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str()) == CURLE_OK;
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
    ok = ok && curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
         curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // A multipart body would otherwise wait a second for "100 Continue".
    headers_ = curl_slist_append(headers_, "Expect:");
    for (const auto& line : headerLines_) headers_ = curl_slist_append(headers_, line.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    if (credentials_) {
        curl_easy_setopt(easy_, CURLOPT_USERNAME, credentials_->first.c_str());
        curl_easy_setopt(easy_, CURLOPT_PASSWORD, credentials_->second.c_str());
        curl_easy_setopt(easy_, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
    }
    if (method_ == "GET") {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    } else if (method_ == "HEAD") {
        curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
    } else if (method_ != "POST") {
        curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method_.c_str());
    }
    if (!sendsBody(method_)) return ok;
    if (!parts_.empty()) return ok && buildForm();
    std::string body = encodeParameters(fields_);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, body.c_str());
    return ok;
}

bool Transfer::buildForm() {
    mime_ = curl_mime_init(easy_);
    if (!mime_) return false;
    for (const auto& [key, value] : fields_) {
        curl_mimepart* part = curl_mime_addpart(mime_);
        std::string text = value.textForm();
        curl_mime_name(part, key.c_str());
        curl_mime_data(part, text.data(), text.size());
    }
    for (const auto& form : parts_) {
        curl_mimepart* part = curl_mime_addpart(mime_);
        curl_mime_name(part, form.name.c_str());
        if (!form.path.empty()) {
            // An unreadable file fails the transfer when it is sent.
            curl_mime_filedata(part, form.path.c_str());
        } else {
            curl_mime_data(part, reinterpret_cast<const char*>(form.bytes.data()),
                           form.bytes.size());
        }
        if (!form.fileName.empty()) curl_mime_filename(part, form.fileName.c_str());
        const std::string& type =
            form.contentType.empty() ? std::string("application/octet-stream") : form.contentType;
        curl_mime_type(part, type.c_str());
    }
    return curl_easy_setopt(easy_, CURLOPT_MIMEPOST, mime_) == CURLE_OK;
}

// Returning less than it was given stops the transfer.
std::size_t Transfer::onWrite(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    std::size_t bytes = size * count;
    if (!transfer->accept(data, bytes)) return 0;
    transfer->lastActivity_ = Clock::now();
    return bytes;
}

// Decoded bytes are counted, so a small gzip body that inflates without end
// is stopped at the bound like any other.
bool Transfer::accept(const char* data, std::size_t size) {
    if (maxBytes_ > 0 && received_ + size > maxBytes_) {
        tooLarge_ = true;
        return false;
    }
    received_ += size;
    if (file_) {
        if (!file_->write(data, size)) writeFailed_ = true;
        return !writeFailed_;
    }
    body_.insert(body_.end(), data, data + size);
    return true;
}

int Transfer::onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t,
                         curl_off_t ulNow) {
    auto* transfer = static_cast<Transfer*>(self);
    // A reply announced longer than the bound is refused before it comes.
    if (transfer->maxBytes_ > 0 && dlTotal > 0 &&
        static_cast<std::uint64_t>(dlTotal) > announcedLengthBound(transfer->maxBytes_)) {
        transfer->tooLarge_ = true;
        return 1;
    }
    if (dlNow == transfer->lastDown_ && ulNow == transfer->lastUp_) return 0;
    bool received = dlNow != transfer->lastDown_;
    transfer->lastDown_ = dlNow;
    transfer->lastUp_ = ulNow;
    transfer->lastActivity_ = Clock::now();
    if (received && transfer->wantsProgress_) {
        transfer->progress_->received = dlNow;
        transfer->progress_->expected = dlTotal > 0 ? dlTotal : -1;
        transfer->postProgress();
    }
    return 0;
}

// At most one progress call waits on the main loop at a time; it reports
// the latest counts when it runs.
void Transfer::postProgress() {
    if (progress_->posted.exchange(true)) return;
    foundation::RunLoop::main().post([request = request_, progress = progress_] {
        progress->posted = false;
        request->deliverProgress(progress->received, progress->expected);
    });
}

void Transfer::finish(CURLcode code) {
    HttpResult result;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    result.status = static_cast<int>(status);
    if (HttpErrorKind kind = bodyError(result.errorMessage); kind != HttpErrorKind::None) {
        result.error = kind;
    } else if (code != CURLE_OK) {
        result.error = kindOf(code);
        result.errorMessage = curl_easy_strerror(code);
    } else if (status < 200 || status > 299) {
        result.error = HttpErrorKind::HttpStatus;
        result.errorMessage = "HTTP status " + std::to_string(status);
    }
    handOver(std::move(result));
}

// What went wrong with the body on this side, before anything curl reports.
HttpErrorKind Transfer::bodyError(std::string& message) const {
    if (tooLarge_) {
        message = "the reply is longer than " + std::to_string(maxBytes_) + " bytes";
        return HttpErrorKind::TooLarge;
    }
    if (writeFailed_) {
        message = "the download could not be written";
        return HttpErrorKind::Other;
    }
    return HttpErrorKind::None;
}

void Transfer::fail(HttpErrorKind kind, std::string message) {
    HttpResult result;
    result.error = kind;
    result.errorMessage = std::move(message);
    if (easy_) {
        long status = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        result.status = static_cast<int>(status);
    }
    handOver(std::move(result));
}

void Transfer::handOver(HttpResult result) {
    if (handedOver_) return;
    handedOver_ = true;
    result.attempts = attempts_;
    if (result.error == HttpErrorKind::TooLarge) {
        foundation::Bytes().swap(body_);
    }
    result.body = std::move(body_);
    // A download is kept for the main thread only when whole and synced; the
    // temporary file of any other goes at once.
    if (file_ && !(result.succeeded() && file_->finishWriting())) {
        if (result.succeeded()) {
            result.error = HttpErrorKind::Other;
            result.errorMessage = "the download could not be written";
        }
        file_.reset();
    }
    result.receivedAt = Clock::now();
    curl_off_t length = -1;
    if (easy_ &&
        curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        result.contentLength = length;
    }
    // The request (and whatever its callbacks hold) is released on the main
    // thread, never here.
    foundation::RunLoop::main().post([request = std::move(request_), result = std::move(result),
                                      file = std::move(file_), activity = activity_]() mutable {
        request->complete(std::move(result), std::move(file));
    });
    activity_.reset();
}

}  // namespace net
