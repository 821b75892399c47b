#pragma once
// A queue that would fetch, one after another, every cloud-shelf book that
// is not on the local shelf, and put each on the shelf. Nothing starts it.
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Books/ZTBookDLInfo.h"
#include "app/Books/ZTBookDownloaderNoHUD.h"
#include "app/DataProvider/ZTAPIBook.h"
#include "platform/foundation/Value.h"

class ZTDownloadManager : public ZTBookDownloaderNoHUDDelegate,
                          public std::enable_shared_from_this<ZTDownloadManager> {
  public:
    ZTDownloadManager() = default;
    ZTDownloadManager(const ZTDownloadManager&) = delete;
    ZTDownloadManager& operator=(const ZTDownloadManager&) = delete;

    // Created on first use, never freed.
    static ZTDownloadManager& sharedManager();

    void beginDownLoad();
    // Nothing when there is no such entry.
    void downloadBookAtIndex(std::int32_t index);
    bool isDownloading() const { return !booksArray_.empty(); }
    void cancelAll();
    void cancelDLBook(const std::shared_ptr<ZTAPIBook>& book);
    void refreshDLInfo();
    void downloadWithBook(const std::shared_ptr<ZTAPIBook>& book) {}
    // Posts the notification named under "key" with the user information under "userinfo".
    void postNotificationInMainThreadFunc(const foundation::Dictionary& info);

    void didBookDownloaderNoHUDFinished(ZTBookDownloaderNoHUD& downloader) override;
    void didBookDownloaderNoHUDFailed(ZTBookDownloaderNoHUD& downloader) override;

    const ZTAPIBookList& booksArray() const { return booksArray_; }
    const std::vector<ZTBookDLInfo>& booksDLInfo() const { return booksDLInfo_; }
    const std::shared_ptr<ZTBookDownloaderNoHUD>& bookDownloader() const { return bookDownloader_; }

  private:
    ZTAPIBookList booksArray_;
    std::vector<ZTBookDLInfo> booksDLInfo_;
    std::shared_ptr<ZTBookDownloaderNoHUD> bookDownloader_;
};
