/*
 * Implements the banner's cross-fade between its front and back image views. startAnimation runs a
 * repeating timer that calls didChangeBanner. didChangeBanner lets the delegate fill the back
 * view, then fades the back view in and the front view out. When the fade stops, animationDidStop
 * swaps the two pointers so that imageView_ again names the visible view.
 */
#include "app/Store/ZTShowBanner.h"

#include "platform/ui/Animator.h"

ZTShowBanner::ZTShowBanner(const ui::Rect& frame)
    : ui::Control(frame),
      imageView_(std::make_shared<ui::ImageView>(bounds())),
      backImageView_(std::make_shared<ui::ImageView>(bounds())) {
    // The back view starts invisible and is added first, so it lies beneath the front view; after
    // that, alpha alone decides which view shows.
    backImageView_->setAlpha(0);
    addSubview(backImageView_);
    addSubview(imageView_);
}

// The timer is invalidated here so that it cannot fire for a banner that is gone.
ZTShowBanner::~ZTShowBanner() {
    if (refreshTimer_) refreshTimer_->invalidate();
}

// Calling this again replaces the running timer rather than adding a second one. The captured weak
// pointer lets the timer skip its work once the banner is destroyed.
void ZTShowBanner::startAnimation() {
    if (refreshTimer_) refreshTimer_->invalidate();
    refreshTimer_.reset();
    std::weak_ptr<ZTShowBanner> weak = std::static_pointer_cast<ZTShowBanner>(shared());
    refreshTimer_ = foundation::RunLoop::main().scheduleTimer(
        kInterval, true,
        [weak] {
            if (auto banner = weak.lock()) banner->didChangeBanner();
        },
        weak);
}

void ZTShowBanner::stopAnimation() {
    if (refreshTimer_) refreshTimer_->invalidate();
}

void ZTShowBanner::didChangeBanner() {
    // The delegate runs before the check below, so the image it puts into the back view during
    // this call is the one that fades in.
    if (auto delegate = delegate_.lock()) delegate->showBannerWillChangeImage(*this);
    if (!backImageView_->image()) return;
    std::weak_ptr<ZTShowBanner> weak = std::static_pointer_cast<ZTShowBanner>(shared());
    ui::Animator::beginAnimations("showAnimation");
    ui::Animator::setAnimationDuration(kFadeDuration);
    ui::Animator::setAnimationDidStopHandler([weak](const std::string& id, bool finished) {
        if (auto banner = weak.lock()) banner->animationDidStop(id, finished);
    });
    backImageView_->setAlpha(1);
    imageView_->setAlpha(0);
    ui::Animator::commitAnimations();
}

// The subview order is left as it is. After the swap, the view at alpha 0 is the next back view,
// and the following fade raises it again.
void ZTShowBanner::animationDidStop(const std::string&, bool) {
    std::swap(imageView_, backImageView_);
}
