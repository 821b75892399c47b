/*
 * Reports the end of a download straight to its own delegate instead of after an overlay's delay.
 * A failure calls didBookDownloaderNoHUDFailed at once. A successful opening records kDone, marks
 * the item downloaded and calls didBookDownloaderNoHUDFinished.
 */
#include "app/Books/ZTBookDownloaderNoHUD.h"

std::shared_ptr<ZTBookDownloaderNoHUD> ZTBookDownloaderNoHUD::initWithBookItem(
    std::shared_ptr<ZTBookItem> item) {
    return std::shared_ptr<ZTBookDownloaderNoHUD>(new ZTBookDownloaderNoHUD(std::move(item)));
}

void ZTBookDownloaderNoHUD::failWithText(const std::string&) {
    // The delegate usually lets go of the downloader here.
    auto self = std::static_pointer_cast<ZTBookDownloaderNoHUD>(shared_from_this());
    if (auto delegate = noHUDDelegate_.lock()) delegate->didBookDownloaderNoHUDFailed(*this);
}

void ZTBookDownloaderNoHUD::parseEPubDone() {
    auto self = std::static_pointer_cast<ZTBookDownloaderNoHUD>(shared_from_this());
    setStage(kDone);
    bookItem_->setIsDownloaded(true);
    if (auto delegate = noHUDDelegate_.lock()) delegate->didBookDownloaderNoHUDFinished(*this);
}
