#pragma once
// Fetches one store book as an EPUB and opens it: asks the conversion host
// for the book's EPUB address, downloads the file while a progress overlay
// shows how far it got, stores it in "bookInfo" in Documents under the MD5
// of the book id, opens it, and once the overlay has hidden tells the
// delegate whether it worked. Main thread only.
//
// Success means a 2xx reply, received whole, that opens as a book with at
// least one chapter; anything else ends in "下载Epub失败" (or "转换Epub失败"
// when no address came back) and leaves no file or book folder behind.
// The EPUB streams to a temporary file beside the stored one, which replaces
// it only when whole; the download is bounded by what the opener would
// unpack, and by a deadline that a slow server cannot stretch.
//
//   auto downloader = ZTBookDownloader::initWithBookItem(item);
//   downloader->set_delegate(self);
//   downloader->beginDownload();
//   // in the delegate operation: keep downloader->genedBook(), drop the downloader

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Books/ZTBook.h"
#include "app/DataProvider/ZTAPIResponse.h"
#include "app/DataProvider/ZTBookItem.h"
#include "platform/foundation/Value.h"

namespace net {
class HttpRequest;
}

class ZTBookDownloader;

class ZTBookDownloaderDelegate {
  public:
    virtual ~ZTBookDownloaderDelegate() = default;
    virtual void didBookDownloaderFinished(ZTBookDownloader& downloader) {}
    virtual void didBookDownloaderFailed(ZTBookDownloader& downloader) {}
};

// The progress overlay the downloader shows on the key window. The toolkit's
// overlay implements it; tests use a recording one.
class ZTBookDownloaderOverlay {
  public:
    virtual ~ZTBookDownloaderOverlay() = default;
    // Shows the overlay (animated, on the key window) with a black label.
    virtual void show(const std::string& text) = 0;
    virtual void setText(const std::string& text) = 0;
    // Hides the overlay after the delay, in seconds of the run loop's clock,
    // then calls the hidden callback with the tag; removes it from the window.
    virtual void hideAfterDelay(double delay, int tag) = 0;
    virtual void setHiddenCallback(std::function<void(int tag)> callback) = 0;
};

class ZTBookDownloader : public std::enable_shared_from_this<ZTBookDownloader> {
  public:
    using OverlayFactory = std::function<std::shared_ptr<ZTBookDownloaderOverlay>()>;

    static constexpr int kFailureTag = 1000;
    static constexpr int kSuccessTag = 1001;
    // Seconds without progress after which the EPUB download is given up.
    static constexpr double kDownloadTimeOut = 15;
    // No archive longer than what the opener would unpack can become a book.
    static const std::uint64_t kMaxDownloadBytes;
    // Slowest pace at which a download of the longest book still finishes.
    static constexpr double kSlowestBytesPerSecond = 32 * 1024;

    // Keeps the item; makes "bookInfo" and "UnzippedEpub" in Documents.
    static std::shared_ptr<ZTBookDownloader> initWithBookItem(std::shared_ptr<ZTBookItem> item);
    virtual ~ZTBookDownloader();
    ZTBookDownloader(const ZTBookDownloader&) = delete;
    ZTBookDownloader& operator=(const ZTBookDownloader&) = delete;

    // How downloaders make their overlay. Without one they use an overlay
    // that shows nothing and hides after its delay.
    static void setOverlayFactory(OverlayFactory factory);

    void set_delegate(std::weak_ptr<ZTBookDownloaderDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<ZTBookDownloaderDelegate> _delegate() const { return delegate_.lock(); }
    const std::shared_ptr<ZTBookItem>& bookItem() const { return bookItem_; }
    const std::shared_ptr<ZTBook>& genedBook() const { return genedBook_; }
    const std::string& url() const { return url_; }
    std::int64_t totalSize() const { return totalSize_; }
    const std::string& diskCachePath() const { return diskCachePath_; }
    const std::string& epubUnzipPath() const { return epubUnzipPath_; }

    void beginDownload();
    // Cancels and drops the running download.
    void cancel();
    static std::string applicationDocumentsDirectory();
    // The bounds of the EPUB download (tests use small ones): its longest
    // body, and its deadline in seconds, by default the time the longest
    // body takes at the slowest pace.
    void setDownloadBounds(std::uint64_t maxBytes, double deadlineSeconds);

    // The reply of the conversion host.
    void didGetEpubURL(const ZTAPIResponse& response, const foundation::Dictionary& params);
    // The overlay's hidden callback.
    void hudWasHidden(int tag);

  protected:
    explicit ZTBookDownloader(std::shared_ptr<ZTBookItem> item);

    // What the variant without an overlay does differently.
    virtual void showOverlay(const std::string& text);
    virtual void setLabel(const std::string& text);
    virtual void failWithText(const std::string& text);
    virtual void parseEPubDone();
    // Stages: 0 asking for the address, 1 downloading, 2 opening, 3 done.
    virtual void setStage(int stage) {}

    void start();
    void connectionDidReceiveData(std::int64_t received, std::int64_t expected);
    void connectionDidFinishLoading(const net::HttpRequest& request);
    void connectionDidFailWithError(const net::HttpRequest& request);
    // Where the EPUB is stored: "bookInfo" in Documents, the MD5 of the id.
    std::string saveAndGetBookFile() const;
    void parseEPub(const std::string& path);
    // The stored file and the book's folder, after a failed opening.
    void removeLeftovers(const std::string& epubPath);

    std::shared_ptr<ZTBookItem> bookItem_;
    std::string url_;
    std::weak_ptr<ZTBookDownloaderDelegate> delegate_;
    std::shared_ptr<net::HttpRequest> connection_;
    std::shared_ptr<ZTBookDownloaderOverlay> downloadHud_;
    std::string diskCachePath_;
    std::string epubUnzipPath_;
    std::int64_t totalSize_ = -1;
    std::shared_ptr<ZTBook> genedBook_;
    std::uint64_t maxDownloadBytes_ = kMaxDownloadBytes;
    double downloadDeadline_ = static_cast<double>(kMaxDownloadBytes) / kSlowestBytesPerSecond;
};
