#pragma once
// The book downloader without an overlay, for the cloud-shelf download
// queue: the same steps, reported straight to its own delegate, with the
// stage it has reached in downloaderType.

#include <cstdint>
#include <memory>

#include "app/Books/ZTBookDownloader.h"

class ZTBookDownloaderNoHUD;

class ZTBookDownloaderNoHUDDelegate {
  public:
    virtual ~ZTBookDownloaderNoHUDDelegate() = default;
    virtual void didBookDownloaderNoHUDFinished(ZTBookDownloaderNoHUD& downloader) {}
    virtual void didBookDownloaderNoHUDFailed(ZTBookDownloaderNoHUD& downloader) {}
    // Never sent: progress goes only to a kind of delegate that nothing implements.
    virtual void bookDownloaderNoHUD(ZTBookDownloaderNoHUD& downloader, std::int32_t type,
                                     float progress) {}
};

class ZTBookDownloaderNoHUD : public ZTBookDownloader {
  public:
    enum DownloaderType : std::int32_t {
        kAskingForAddress = 0,
        kDownloading = 1,
        kOpening = 2,
        kDone = 3,
    };

    static std::shared_ptr<ZTBookDownloaderNoHUD> initWithBookItem(
        std::shared_ptr<ZTBookItem> item);

    void setNoHUDDelegate(std::weak_ptr<ZTBookDownloaderNoHUDDelegate> delegate) {
        noHUDDelegate_ = std::move(delegate);
    }
    std::int32_t downloaderType() const { return downloaderType_; }

  protected:
    using ZTBookDownloader::ZTBookDownloader;

    void showOverlay(const std::string& text) override {}
    void setLabel(const std::string& text) override {}
    void failWithText(const std::string& text) override;
    void parseEPubDone() override;
    void setStage(int stage) override { downloaderType_ = stage; }

  private:
    std::weak_ptr<ZTBookDownloaderNoHUDDelegate> noHUDDelegate_;
    std::int32_t downloaderType_ = kAskingForAddress;
};
