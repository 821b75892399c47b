/*
 * Runs the download as a chain of callbacks. beginDownload posts the book id to the conversion
 * host. didGetEpubURL checks the reply's "url", and start streams that address to the stored path.
 * The transfer's callbacks update the overlay label, and a 2xx finish goes to parseEPub, which
 * opens the file as a ZTBook and posts parseEPubDone. Every overlay ending goes through
 * hideAfterDelay with a success or failure tag, which hudWasHidden turns into the delegate call.
 * The overlay factory is shared by all downloaders; every other field belongs to one downloader.
 */
#include "app/Books/ZTBookDownloader.h"

#include <mutex>

#include "app/Books/EpubArchive.h"
#include "app/Books/ZTEPub.h"
#include "app/DataProvider/ZTAPIClient.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTBuildSettings.h"
#include "app/Supports/DocumentsFolder.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlEncoding.h"

namespace {

namespace files = foundation::files;

const char* const kConvertFailed = "转换Epub失败";
const char* const kDownloadFailed = "下载Epub失败";

// Shows nothing; hides after its delay on the main run loop.
class SilentOverlay : public ZTBookDownloaderOverlay,
                      public std::enable_shared_from_this<SilentOverlay> {
  public:
    void show(const std::string&) override {}
    void setText(const std::string&) override {}
    void hideAfterDelay(double delay, int tag) override {
        // The callback is copied into a local before it runs, so it stays valid even if
        // hudWasHidden drops the downloader's last reference to this overlay.
        foundation::RunLoop::main().performAfterDelay(shared_from_this(), delay, [this, tag] {
            if (auto callback = hidden_) callback(tag);
        });
    }
    void setHiddenCallback(std::function<void(int)> callback) override {
        hidden_ = std::move(callback);
    }

  private:
    std::function<void(int)> hidden_;
};

// setOverlayFactory writes overlayFactory and makeOverlay reads it, both under this lock.
std::mutex factoryMutex;
ZTBookDownloader::OverlayFactory overlayFactory;

std::shared_ptr<ZTBookDownloaderOverlay> makeOverlay() {
    std::lock_guard lock(factoryMutex);
    if (overlayFactory) {
        // A factory that returns null falls back to the silent overlay, so downloadHud_ is never
        // null after showOverlay.
        if (auto overlay = overlayFactory()) return overlay;
    }
    return std::make_shared<SilentOverlay>();
}

// With a known total, 512000 of 1024000 bytes gives 50%. With a total of 0 or -1 (totalSize_
// starts at -1), whole kilobytes are shown instead: 5000 bytes gives 4KB, since the division
// truncates.
std::string progressLabel(std::int64_t received, std::int64_t total) {
    if (total > 0) {
        auto percent =
            static_cast<int>(static_cast<double>(received) * 100.0 / static_cast<double>(total));
        return "正在下载图书(" + std::to_string(percent) + "%)";
    }
    return "正在下载图书(" + std::to_string(received / 1024) + "KB)";
}

// Only 2xx statuses count: 304 or 404 fails the download.
bool isSuccessStatus(int status) {
    return status >= 200 && status < 300;
}

}  // namespace

const std::uint64_t ZTBookDownloader::kMaxDownloadBytes = epubarchive::Limits{}.maxTotalBytes;

std::shared_ptr<ZTBookDownloader> ZTBookDownloader::initWithBookItem(
    std::shared_ptr<ZTBookItem> item) {
    // The constructor is protected, so instances are made only here and always sit in a
    // shared_ptr, which shared_from_this needs.
    return std::shared_ptr<ZTBookDownloader>(new ZTBookDownloader(std::move(item)));
}

ZTBookDownloader::ZTBookDownloader(std::shared_ptr<ZTBookItem> item)
    : bookItem_(std::move(item)),
      diskCachePath_(documentsFolderPath() + "/bookInfo"),
      epubUnzipPath_(ZTEPub::unzippedFolderPath()) {
    files::createDirectories(epubUnzipPath_);
    files::createDirectories(diskCachePath_);
}

ZTBookDownloader::~ZTBookDownloader() {
    // Detaches the callbacks from a request that is still held, so it cannot reach this object
    // after it is gone.
    if (connection_) connection_->clearCallbacks();
}

void ZTBookDownloader::setOverlayFactory(OverlayFactory factory) {
    std::lock_guard lock(factoryMutex);
    overlayFactory = std::move(factory);
}

std::string ZTBookDownloader::applicationDocumentsDirectory() {
    return documentsFolderPath();
}

void ZTBookDownloader::setDownloadBounds(std::uint64_t maxBytes, double deadlineSeconds) {
    maxDownloadBytes_ = maxBytes;
    downloadDeadline_ = deadlineSeconds;
}

void ZTBookDownloader::showOverlay(const std::string& text) {
    downloadHud_ = makeOverlay();
    std::weak_ptr<ZTBookDownloader> weak = weak_from_this();
    // The overlay is owned by the downloader, so its callback holds only a weak reference; a
    // strong one would form a cycle.
    downloadHud_->setHiddenCallback([weak](int tag) {
        if (auto self = weak.lock()) self->hudWasHidden(tag);
    });
    downloadHud_->show(text);
}

void ZTBookDownloader::setLabel(const std::string& text) {
    if (downloadHud_) downloadHud_->setText(text);
}

void ZTBookDownloader::failWithText(const std::string& text) {
    // Before any overlay has been shown, a failure changes nothing here; the subclass without an
    // overlay overrides this.
    if (!downloadHud_) return;
    downloadHud_->setText(text);
    // After one second, hudWasHidden sees kFailureTag and calls didBookDownloaderFailed.
    downloadHud_->hideAfterDelay(1.0, kFailureTag);
}

void ZTBookDownloader::beginDownload() {
    ZT_ASSERT_MAIN_THREAD();
    showOverlay("正在转换图书为epub...");
    setStage(0);
    // A book without an id has no EPUB to ask for and no file name.
    if (!bookItem_ || !bookItem_->bookId()) return failWithText(kConvertFailed);
    foundation::Dictionary params = ZTAPIClient::generateParamsForCurrentDevice();
    // The account id is sent only when a signed-in account has one; the book id is always sent.
    if (auto user = ZTAccountManager::sharedManager().getZentavoSnsAccount();
        user && user->userId()) {
        params.set("zentavoaccount", *user->userId());
    }
    params.set("bookid", *bookItem_->bookId());
    ZTAPIClient::sharedClient().startRequest(
        ZTBuildSettings::conversionHost() + "/i/books/epub.json", std::move(params), "POST",
        shared_from_this(), &ZTBookDownloader::didGetEpubURL);
}

void ZTBookDownloader::didGetEpubURL(const ZTAPIResponse& response, const foundation::Dictionary&) {
    std::optional<foundation::Value> reply;
    if (response.succeeded && response.body) {
        const foundation::Bytes& body = *response.body;
        std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
        // A failed request, an empty body or text that does not parse leaves reply empty, and a
        // missing or non-string "url" gives a null address. All of these end in kConvertFailed.
        reply = foundation::json::parse(text, foundation::json::Mode::Lenient);
    }
    const std::string* address = reply ? (*reply)["url"].string() : nullptr;
    // Only web addresses are fetched: a reply must not make us read a local file.
    if (!address || !net::isHttpUrl(*address)) return failWithText(kConvertFailed);
    setLabel("正在下载图书(0KB)");
    url_ = *address;
    start();
}

void ZTBookDownloader::start() {
    setStage(1);
    // A folder that cannot be made fails the download when it starts.
    files::createDirectories(diskCachePath_);
    connection_ = net::HttpRequest::create(url_);
    connection_->setTimeOutSeconds(kDownloadTimeOut);
    // The deadline defaults to kMaxDownloadBytes / kSlowestBytesPerSecond: a 64 MiB limit would
    // give 67108864 / 32768 = 2048 seconds. kDownloadTimeOut instead limits the time without
    // progress.
    connection_->setDeadlineSeconds(downloadDeadline_);
    connection_->setMaxResponseBytes(maxDownloadBytes_);
    // The same book id always maps to the same file, so downloading a book again targets the file
    // it had before.
    connection_->setDownloadDestinationPath(saveAndGetBookFile());
    // Each callback holds a strong reference, so the downloader outlives its own running request.
    auto self = shared_from_this();
    connection_->setOnProgress(
        [self](net::HttpRequest&, std::int64_t received, std::int64_t expected) {
            self->connectionDidReceiveData(received, expected);
        });
    connection_->setOnFinished(
        [self](net::HttpRequest& request) { self->connectionDidFinishLoading(request); });
    connection_->setOnFailed(
        [self](net::HttpRequest& request) { self->connectionDidFailWithError(request); });
    connection_->start();
}

void ZTBookDownloader::cancel() {
    if (!connection_) return;
    // Callbacks are cleared before cancelling, so a cancel reaches neither the overlay nor the
    // delegate.
    connection_->clearCallbacks();
    connection_->cancel();
    connection_.reset();
}

void ZTBookDownloader::connectionDidReceiveData(std::int64_t received, std::int64_t expected) {
    // The expected size can be unknown (0 or negative); progressLabel then shows kilobytes.
    totalSize_ = expected;
    setLabel(progressLabel(received, totalSize_));
}

void ZTBookDownloader::connectionDidFinishLoading(const net::HttpRequest& request) {
    // connection_ is dropped first, so a later cancel finds nothing to stop.
    connection_.reset();
    // A body cut short, too long or refused never gets here: the transfer
    // reports it as failed and removes what it had written.
    if (!isSuccessStatus(request.responseStatusCode())) return failWithText(kDownloadFailed);
    setLabel("正在解析图书...");
    parseEPub(request.downloadDestinationPath());
}

void ZTBookDownloader::connectionDidFailWithError(const net::HttpRequest& request) {
    connection_.reset();
    foundation::logWarning("EPUB download failed: %s", request.result().errorMessage.c_str());
    failWithText(kDownloadFailed);
}

std::string ZTBookDownloader::saveAndGetBookFile() const {
    // beginDownload refuses items without an id, so the id is present whenever a download starts.
    return diskCachePath_ + "/" + foundation::md5Hex(*bookItem_->bookId()) + ".epub";
}

void ZTBookDownloader::parseEPub(const std::string& path) {
    setStage(2);
    auto opened = ZTBook::initWithBookPath(path);
    if (!opened) {
        foundation::logWarning("downloaded EPUB does not open: %s", opened.error().c_str());
        // On this path genedBook_ has not been assigned by this call.
        removeLeftovers(path);
        return failWithText(kDownloadFailed);
    }
    genedBook_ = opened.value();
    // The store item's id is copied onto the opened book.
    genedBook_->setBookId(bookItem_->bookId());
    auto self = shared_from_this();
    // parseEPubDone runs later on the main run loop, with the downloader held by the captured
    // self.
    foundation::RunLoop::main().post([self] { self->parseEPubDone(); });
}

void ZTBookDownloader::removeLeftovers(const std::string& epubPath) {
    files::removeItem(epubPath);
    // The book folder is removed only when genedBook_ holds a book with a root path.
    if (genedBook_ && !genedBook_->bookRootPath().empty()) {
        files::removeItem(genedBook_->bookRootPath());
    }
}

void ZTBookDownloader::parseEPubDone() {
    setStage(3);
    // The item is marked downloaded even when no overlay exists.
    bookItem_->setIsDownloaded(true);
    if (!downloadHud_) return;
    downloadHud_->setText("下载完成...");
    downloadHud_->hideAfterDelay(1.0, kSuccessTag);
}

void ZTBookDownloader::hudWasHidden(int tag) {
    // The delegate usually lets go of the downloader here.
    auto self = shared_from_this();
    // The overlay is released before the delegate runs. Any tag other than kFailureTag counts as
    // success.
    downloadHud_.reset();
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (tag == kFailureTag) {
        delegate->didBookDownloaderFailed(*this);
    } else {
        delegate->didBookDownloaderFinished(*this);
    }
}
