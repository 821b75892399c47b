/*
 * Runs one image download. downloaderWithURL builds the downloader and starts it on the main
 * thread. start() sets up an HttpRequest whose callbacks hold the downloader alive, and the body
 * is checked for the GIF header as it comes in. A 2xx reply goes through
 * connectionDidFinishLoading to a detached decode thread, which posts a frame list or a still
 * image back to the main thread for the delegate. A non-2xx reply or a transport error ends the
 * connection early. Every path that drops a started connection posts the stop notification that
 * balances its start.
 */
#include "app/Supports/WebImage/RMWebImageDownloader.h"

#include <mutex>

#include "app/Supports/RMNetworkActivityIndicator.h"
#include "app/Supports/WebImage/UIImageGIF.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlEncoding.h"

namespace {

// Posts a notification with no payload on the default center; the observers registered below turn
// these into indicator counts.
void postOnMain(const char* name) {
    foundation::NotificationCenter::defaultCenter().post(name);
}

}  // namespace

std::shared_ptr<RMWebImageDownloader> RMWebImageDownloader::downloaderWithURL(
    std::string url, std::weak_ptr<RMWebImageDownloaderDelegate> delegate, std::any userInfo) {
    // The indicator's observers exist before the first start notification can be posted, so no
    // download goes uncounted.
    registerActivityIndicator();
    // Token is private, so only this factory can build a downloader, and it always ends up owned
    // by a shared_ptr, which shared_from_this needs.
    auto downloader = std::make_shared<RMWebImageDownloader>(Token{});
    downloader->url_ = std::move(url);
    downloader->delegate_ = std::move(delegate);
    downloader->userInfo_ = std::move(userInfo);
    // Waits for the main thread, so when the caller gets the pointer the request is running or a
    // failure is already queued.
    foundation::RunLoop::performOnMain([downloader] { downloader->start(); }, true);
    return downloader;
}

void RMWebImageDownloader::registerActivityIndicator() {
    static std::once_flag once;
    // Observers are added once per process, even when downloads are first made on several threads.
    std::call_once(once, [] {
        auto& center = foundation::NotificationCenter::defaultCenter();
        auto indicator = RMNetworkActivityIndicator::sharedActivityIndicator();
        center.addObserver(indicator, kRMWebImageDownloadStartNotification, nullptr,
                           [](RMNetworkActivityIndicator& i, const foundation::Notification&) {
                               i.startActivity();
                           });
        center.addObserver(indicator, kRMWebImageDownloadStopNotification, nullptr,
                           [](RMNetworkActivityIndicator& i, const foundation::Notification&) {
                               i.stopActivity();
                           });
    });
}

RMWebImageDownloader::~RMWebImageDownloader() {
    // Detaches a request still held, so it makes no further calls into this object.
    if (connection_) connection_->clearCallbacks();
}

void RMWebImageDownloader::start() {
    ZT_ASSERT_MAIN_THREAD();
    isGif_ = false;
    bCompare_ = false;
    // A running request is never started a second time.
    if (connection_) return;
    if (!net::isHttpUrl(url_)) {
        // Told later, so that whoever made the downloader has filed it first.
        foundation::RunLoop::main().post([self = shared_from_this()] {
            // connection_ is still null here, so this failure posts no stop notification, just as
            // no start was posted.
            self->connectionDidFailWithError("only http and https addresses are fetched");
        });
        return;
    }
    auto request = net::HttpRequest::create(url_);
    // The HTTP client keeps no local cache: every download reloads from the network.
    request->setTimeOutSeconds(kTimeOutSeconds);
    request->setDeadlineSeconds(kDeadlineSeconds);
    // A body larger than kMaxImageBytes (16 MiB) reaches the delegate as a failure, not as a
    // truncated image.
    request->setMaxResponseBytes(kMaxImageBytes);
    // Each callback holds a shared pointer to the downloader, so it lives while the request runs
    // even if the manager lets it go.
    request->setOnFinished([self = shared_from_this()](net::HttpRequest& r) {
        // The whole body arrives as one chunk, so the GIF check below sees it all at once.
        self->connectionDidReceiveData(r.responseData());
        self->connectionDidFinishLoading();
    });
    request->setOnFailed([self = shared_from_this()](net::HttpRequest& r) {
        // An HTTP status error is a reply that was answered and is treated as "no image"; every
        // other error is a transport failure that leaves the address unmarked.
        if (r.error() == net::HttpErrorKind::HttpStatus) {
            self->connectionDidFinishWithStatus(r.responseStatusCode());
        } else {
            self->connectionDidFailWithError(r.result().errorMessage);
        }
    });
    // Set before the request starts, so isLoading() is already true and a repeated start() returns
    // early.
    connection_ = request;
    // Bytes from an earlier run must not prefix the new body.
    imageData_.clear();
    // Posted before the request starts, so the stop from any callback always follows its start.
    postOnMain(kRMWebImageDownloadStartNotification);
    request->start();
}

void RMWebImageDownloader::cancel() {
    if (!connection_) return;
    auto connection = std::move(connection_);
    connection_.reset();
    // Callbacks are cleared before cancelling, so the cancelled request cannot report a failure to
    // the delegate.
    connection->clearCallbacks();
    connection->cancel();
    postOnMain(kRMWebImageDownloadStopNotification);
}

void RMWebImageDownloader::connectionDidReceiveData(const foundation::Bytes& data) {
    imageData_.insert(imageData_.end(), data.begin(), data.end());
    // Decided once, as soon as enough bytes for the header are in: with chunks of 4 and then 10
    // bytes, the check runs on the 14 bytes after the second chunk.
    if (!bCompare_ && imageData_.size() >= kGifHeader.size()) {
        isGif_ = hasGifHeader(imageData_);
        bCompare_ = true;
    }
}

void RMWebImageDownloader::connectionDidFinishLoading() {
    // Cleared first, so isLoading() is already false while the delegate hears of the finish.
    connection_.reset();
    postOnMain(kRMWebImageDownloadStopNotification);
    // The delegate hears of the finish before decoding starts, while imageData() still holds the
    // body.
    if (auto delegate = lockedDelegate()) delegate->imageDownloaderDidFinish(*this);
    createUIImageInBk();
}

// The address answered, and the answer is no image: the delegate hears so as
// it would of bytes that decode to nothing. The error page itself is never
// decoded, lest a service's placeholder picture be cached as the image.
void RMWebImageDownloader::connectionDidFinishWithStatus(int status) {
    connection_.reset();
    // Nothing of the error page stays readable through imageData().
    imageData_.clear();
    postOnMain(kRMWebImageDownloadStopNotification);
    foundation::logWarning("RMWebImageDownloader: %s: HTTP status %d", net::redactUrl(url_).c_str(),
                           status);
    if (auto delegate = lockedDelegate()) delegate->imageDownloaderDidFinish(*this);
    // A null image is what the manager takes to mean "no image", which marks the address failed.
    notifyDelegateForImage(nullptr);
}

void RMWebImageDownloader::connectionDidFailWithError(const std::string& error) {
    // Only a request that was started has posted a start notification to balance.
    const bool hadConnection = connection_ != nullptr;
    connection_.reset();
    imageData_.clear();
    if (hadConnection) postOnMain(kRMWebImageDownloadStopNotification);
    foundation::logWarning("RMWebImageDownloader: %s: %s", net::redactUrl(url_).c_str(),
                           error.c_str());
    if (auto delegate = lockedDelegate()) delegate->imageDownloaderDidFailWithError(*this, error);
}

void RMWebImageDownloader::createUIImageInBk() {
    // The thread gets its own copy of the bytes and hands the downloader
    // back to the main thread with the result, so it is never released there.
    auto work = [self = shared_from_this(), data = imageData_, gif = isGif_]() mutable {
        if (gif) {
            auto frames = UIImageGIF::gifImageArrayWithData(data);
            foundation::RunLoop::performOnMain(
                [self = std::move(self), frames] { self->notifyDelegateForImageArray(frames); },
                false);
        } else {
            auto image = stillImageWithData(data);
            foundation::RunLoop::performOnMain(
                [self = std::move(self), image] { self->notifyDelegateForImage(image); }, false);
        }
    };
    // Bytes never decoded say nothing of the address: a failure, not "no image".
    if (!foundation::detachNewThread(std::move(work), "ImageDecode")) {
        // The delegate was already told of the finish; it now hears a failure, so the manager
        // drops the requesters without marking the address.
        if (auto delegate = lockedDelegate())
            delegate->imageDownloaderDidFailWithError(*this, "the image could not be decoded");
    }
}

void RMWebImageDownloader::notifyDelegateForImage(const graphics::ImagePtr& image) {
    // When the delegate is gone, the result is simply dropped.
    if (auto delegate = lockedDelegate()) delegate->imageDownloaderDidFinishWithImage(*this, image);
}

void RMWebImageDownloader::notifyDelegateForImageArray(const RMImageArray& frames) {
    if (auto delegate = lockedDelegate()) {
        delegate->imageDownloaderDidFinishWithImageArray(*this, frames);
    }
}

std::shared_ptr<RMWebImageDownloaderDelegate> RMWebImageDownloader::lockedDelegate() const {
    // The delegate is held weakly, so a download never keeps the manager alive.
    return delegate_.lock();
}
