/*
 * Builds a queue of cloud-shelf books missing from the local shelf and downloads them one at a
 * time. The head of the queue is always index 0, and each finished download adds the book to the
 * shelf, drops the head and starts the next. booksArray_ and booksDLInfo_ are parallel vectors
 * that are grown, shrunk and cleared together. The singleton is owned by a never-freed shared_ptr,
 * so weak_from_this can hand the downloader a reference to it.
 */
#include "app/Books/ZTDownloadManager.h"

#include "app/Books/ZTBookshelfManager.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "platform/foundation/NotificationCenter.h"

ZTDownloadManager& ZTDownloadManager::sharedManager() {
    // make_shared is required here: weak_from_this yields an empty pointer for an object that no
    // shared_ptr owns.
    static auto* instance =
        new std::shared_ptr<ZTDownloadManager>(std::make_shared<ZTDownloadManager>());
    return **instance;
}

void ZTDownloadManager::beginDownLoad() {
    // Clears any earlier queue so that repeated calls do not queue the same books twice.
    refreshDLInfo();
    auto& shelf = ZTBookshelfManager::sharedManager();
    for (const auto& book : ZTPersonalShelfManager::sharedManager().booksArray()) {
        if (shelf.isAPIBookInLocalBookList(*book)) continue;
        booksArray_.push_back(book);
        booksDLInfo_.push_back(ZTBookDLInfo{});
    }
    downloadBookAtIndex(0);
}

void ZTDownloadManager::downloadBookAtIndex(std::int32_t index) {
    // An empty queue stops the chain here, which is how the last finished download ends the run.
    if (index < 0 || static_cast<std::size_t>(index) >= booksArray_.size()) return;
    booksDLInfo_[index].dlState = 1;
    bookDownloader_ = ZTBookDownloaderNoHUD::initWithBookItem(
        ZTBookItem::bookItemFromAPIBook(*booksArray_[index]));
    // The downloader reports back through this weak reference to didBookDownloaderNoHUDFinished or
    // didBookDownloaderNoHUDFailed.
    bookDownloader_->setNoHUDDelegate(weak_from_this());
    bookDownloader_->beginDownload();
}

void ZTDownloadManager::cancelAll() {
    if (bookDownloader_) bookDownloader_->cancel();
    bookDownloader_.reset();
    refreshDLInfo();
}

void ZTDownloadManager::cancelDLBook(const std::shared_ptr<ZTAPIBook>&) {
    if (!booksDLInfo_.empty()) booksDLInfo_.front().dlState = 1;
}

void ZTDownloadManager::refreshDLInfo() {
    booksArray_.clear();
    booksDLInfo_.clear();
}

void ZTDownloadManager::postNotificationInMainThreadFunc(const foundation::Dictionary& info) {
    const std::string* name = info.get("key").string();
    // A dictionary without a string under "key" posts nothing; a missing "userinfo" posts an empty
    // dictionary.
    if (!name) return;
    const foundation::Dictionary* userInfo = info.get("userinfo").dictionary();
    foundation::NotificationCenter::defaultCenter().post(
        *name, nullptr, userInfo ? *userInfo : foundation::Dictionary());
}

void ZTDownloadManager::didBookDownloaderNoHUDFinished(ZTBookDownloaderNoHUD& downloader) {
    ZTBookshelfManager::sharedManager().addNewBook(downloader.genedBook());
    // The queue may already have been cleared, so the head is dropped only if there is one.
    if (!booksArray_.empty()) {
        booksArray_.erase(booksArray_.begin());
        booksDLInfo_.erase(booksDLInfo_.begin());
    }
    bookDownloader_.reset();
    downloadBookAtIndex(0);
}

void ZTDownloadManager::didBookDownloaderNoHUDFailed(ZTBookDownloaderNoHUD&) {
    // A failure stops the chain: the remaining entries stay queued and isDownloading stays true
    // until the queue is cleared.
    bookDownloader_.reset();
}
