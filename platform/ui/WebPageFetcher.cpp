/*
 * Supplies the two fetchers the web view can use. CurlFetcher makes one libcurl transfer per call.
 * The body is collected through `write`, and `progress` polls the caller's cancellation flag
 * during the transfer. A redirect's target is reported back to the caller instead of being
 * followed. `curl()` hands out a single shared CurlFetcher, built on its first call.
 * RecordingWebPageFetcher answers from a map of canned responses keyed by exact address, guarded
 * by one mutex, and logs every address asked for.
 */
#include "platform/ui/WebPageFetcher.h"

#include <curl/curl.h>

namespace ui {

namespace {

class CurlFetcher : public WebPageFetcher {
  public:
    // Runs when the shared instance from curl() is first built, before any transfer is made.
    CurlFetcher() { curl_global_init(CURL_GLOBAL_DEFAULT); }

    WebResponse fetch(const std::string& url, const std::atomic<bool>& cancelled) override {
        WebResponse out;
        // A new easy handle per call, so fetches running at once on separate worker threads share
        // no handle.
        CURL* easy = curl_easy_init();
        if (!easy) {
            out.error = "no transfer could be made";
            return out;
        }
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        // The 3xx status and the target come back in the response, so the caller can vet each hop
        // itself.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // An empty string makes libcurl offer every encoding it supports and decode the body, so
        // `body` holds decoded bytes.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        // Keeps libcurl's timeouts from using signals, which is required when transfers run on
        // worker threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
        // Together with the next line, a transfer moving under 1 byte per second for 30 seconds is
        // aborted; this is the "30 seconds without progress" limit.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 30L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlFetcher::write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &out.body);
        // Progress callbacks are off by default; without this, `progress` would never run and
        // cancellation would go unnoticed.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlFetcher::progress);
        // The cast is only for libcurl's void pointer; `progress` only loads the flag.
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancelled));
        const CURLcode rc = curl_easy_perform(easy);
        if (rc != CURLE_OK) {
            // A transfer aborted by `progress` is reported as "cancelled" rather than as libcurl's
            // abort message; any HTTP status, 404 included, is a success here.
            out.error = cancelled ? "cancelled" : curl_easy_strerror(rc);
        } else {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            out.status = static_cast<int>(status);
            char* location = nullptr;
            // Gives the absolute address libcurl would have followed; `redirect` stays empty for
            // other responses.
            if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
                out.redirect = location;
            char* type = nullptr;
            if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
                out.contentType = type;
        }
        // The strings from curl_easy_getinfo belong to the handle, so they are copied into `out`
        // before this.
        curl_easy_cleanup(easy);
        return out;
    }

  private:
    // Returning less than size * count would make libcurl fail the transfer, so all bytes are
    // always taken.
    static size_t write(char* data, size_t size, size_t count, void* user) {
        static_cast<std::string*>(user)->append(data, size * count);
        return size * count;
    }
    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // A nonzero return aborts the transfer with an error.
        return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
    }
};

}  // namespace

std::shared_ptr<WebPageFetcher> WebPageFetcher::curl() {
    // Function-local static: created once, thread-safely, and shared by every caller for the life
    // of the process.
    static auto fetcher = std::make_shared<CurlFetcher>();
    return fetcher;
}

void RecordingWebPageFetcher::addPage(const std::string& url, std::string html) {
    std::lock_guard lock(mutex_);
    // A later page or redirect for the same address replaces the earlier one.
    responses_[url] = WebResponse{200, {}, std::move(html), "text/html", {}};
}

void RecordingWebPageFetcher::addRedirect(const std::string& url, std::string to) {
    std::lock_guard lock(mutex_);
    responses_[url] = WebResponse{302, std::move(to), {}, {}, {}};
}

WebResponse RecordingWebPageFetcher::fetch(const std::string& url, const std::atomic<bool>&) {
    std::lock_guard lock(mutex_);
    // Recorded before the lookup, so unknown addresses show up in `fetched()` too; the
    // cancellation flag is ignored.
    fetched_.push_back(url);
    auto it = responses_.find(url);
    if (it == responses_.end()) return WebResponse{404, {}, "Not Found", "text/plain", {}};
    return it->second;
}

// Returns a copy taken under the lock, so a test can read it while fetches run on other threads.
std::vector<std::string> RecordingWebPageFetcher::fetched() const {
    std::lock_guard lock(mutex_);
    return fetched_;
}

}  // namespace ui
