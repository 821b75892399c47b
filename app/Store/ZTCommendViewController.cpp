/*
 * Runs the comment composer for book_. The send button shows a progress overlay and posts the text
 * and star rating through ZTTagRequestsManager, and the reply comes back in
 * _didFinishedPostComment. That method labels the overlay with the outcome, tags it as posted or
 * failed, and hides it after kResultDelay. hudWasHidden then reads that tag and, on success, tells
 * the delegate and closes the composer; on failure it only tells the delegate.
 */
#include "app/Store/ZTCommendViewController.h"

#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTTagRequestsManager.h"
#include "app/Store/ZTReplyResult.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

ZT_DECLARE_INTERFACE(ZTCommendViewController)

ZTCommendViewController::ZTCommendViewController() : ui::ViewController("ZTCommendViewController") {
    ZT_LINK_INTERFACE(ZTCommendViewController);
}

void ZTCommendViewController::viewDidLoad() {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    if (auto paper = graphics::ImageLibrary::imageNamed("reader_bg_rect.png")) {
        view()->setBackgroundPattern(paper);
    }
    if (commentTextView) commentTextView->setCornerRadius(4);
}

void ZTCommendViewController::viewWillAppear(bool) {
    if (commentTextView) commentTextView->becomeFirstResponder();
}

void ZTCommendViewController::beginPost() {
    // The overlay goes on the key window so it covers the whole screen, with the composer's own
    // view as the fallback.
    ui::View* host = ui::Screen::main().keyWindow();
    if (!host) host = view().get();
    postHud_ = std::make_shared<ui::ProgressOverlay>(*host);
    // The composer is the overlay's delegate, so hudWasHidden runs once it has faded out.
    postHud_->setDelegate(std::static_pointer_cast<ZTCommendViewController>(shared_from_this()));
    postHud_->setLabelText("正在发送评论...");
    host->addSubview(postHud_);
    postHud_->show(true);
}

void ZTCommendViewController::didSendClicked() {
    beginPost();
    const float rating = starRatingControl ? starRatingControl->rating() : 0;
    const std::string text = commentTextView ? commentTextView->text() : std::string();
    ZTTagRequestsManager::sharedManager().postCommentUser(
        ZTAccountManager::sharedManager().getZentavoSnsAccount(), book_, text, rating,
        std::weak_ptr<void>(shared_from_this()),
        ZTTagRequestsManager::bind(&ZTCommendViewController::_didFinishedPostComment));
}

void ZTCommendViewController::didBackClicked() {
    dismissViewController(true);
}

void ZTCommendViewController::_didFinishedPostComment(const ZTAPIResponse& response,
                                                      const foundation::Dictionary&) {
    // With no overlay there is nothing to report on, so the reply is dropped.
    if (!postHud_) return;
    if (ztreply::accepted(response)) {
        postHud_->setLabelText("评论成功");
        // The tag carries the outcome to hudWasHidden, which runs once the overlay is gone.
        postHud_->setTag(kPostedTag);
    } else {
        postHud_->setLabelText("评论失败");
        postHud_->setTag(kFailedTag);
    }
    postHud_->hide(true, kResultDelay);
}

void ZTCommendViewController::hudWasHidden(ui::ProgressOverlay& overlay) {
    overlay.removeFromSuperview();
    // Keeps the composer alive through its delegate's call and its closing.
    auto self = shared_from_this();
    // The delegate is held weakly; if it is gone, a successful post still closes the composer.
    auto delegate = delegate_.lock();
    if (overlay.tag() == kPostedTag) {
        if (delegate) delegate->didPostCommentFinished(*this);
        dismissViewController(true);
    } else if (delegate) {
        delegate->didPostCommentFailed(*this);
    }
    // Cleared only when this is the current overlay, so a hide from an older overlay does not drop
    // a newer one.
    if (&overlay == postHud_.get()) postHud_.reset();
}
