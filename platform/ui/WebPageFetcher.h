#pragma once
// Fetches one web address without following redirects, so that the web
// view can show every redirect to its delegate first. Called on a worker
// thread; `cancelled` may be set from the main thread at any time.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ui {

struct WebResponse {
    int status = 0;
    // The absolute address a redirect points to; empty otherwise.
    std::string redirect;
    std::string body;
    std::string contentType;
    // Empty on success (any status).
    std::string error;
};

class WebPageFetcher {
  public:
    virtual ~WebPageFetcher() = default;
    virtual WebResponse fetch(const std::string& url, const std::atomic<bool>& cancelled) = 0;

    // libcurl; http and https only, 30 seconds without progress at most.
    static std::shared_ptr<WebPageFetcher> curl();
};

// Canned pages and redirects by address, recording every fetch, for tests.
class RecordingWebPageFetcher : public WebPageFetcher {
  public:
    void addPage(const std::string& url, std::string html);
    void addRedirect(const std::string& url, std::string to);
    WebResponse fetch(const std::string& url, const std::atomic<bool>& cancelled) override;
    std::vector<std::string> fetched() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, WebResponse> responses_;
    std::vector<std::string> fetched_;
};

}  // namespace ui
