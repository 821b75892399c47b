#pragma once
// The book downloader's overlay on screen: the toolkit's progress overlay
// on the key window, with the downloader's texts ("正在下载图书(%d%%)" as the
// download moves on) and a ring that follows the percentage in them.

#include <functional>
#include <memory>
#include <string>

#include "app/Books/ZTBookDownloader.h"
#include "platform/ui/ProgressOverlay.h"

class ZTDownloadProgressOverlay : public ZTBookDownloaderOverlay,
                                  public ui::ProgressOverlayDelegate,
                                  public std::enable_shared_from_this<ZTDownloadProgressOverlay> {
  public:
    // Makes downloaders show this overlay (once is enough; later calls change nothing).
    static void install();

    void show(const std::string& text) override;
    void setText(const std::string& text) override;
    void hideAfterDelay(double delay, int tag) override;
    void setHiddenCallback(std::function<void(int tag)> callback) override {
        callback_ = std::move(callback);
    }
    void hudWasHidden(ui::ProgressOverlay& overlay) override;

    const std::shared_ptr<ui::ProgressOverlay>& overlay() const { return overlay_; }
    // The percentage in a text such as "正在下载图书(42%)", if any.
    static std::optional<int> percentIn(const std::string& text);

  private:
    std::shared_ptr<ui::ProgressOverlay> overlay_;
    std::function<void(int)> callback_;
};
