/*
 * Shows one or two full-screen images in turn, then tells its delegate the show is over. With one
 * image it waits, fades it out and finishes; with two it waits, cross-fades to the second, waits
 * again, fades that out and finishes. Every delay goes through after, which runs on the main run
 * loop and only while the view still exists; the destructor cancels whatever is still pending.
 */
#include "app/Reader/ZTBookSplash.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"

std::shared_ptr<ZTBookSplash> ZTBookSplash::initWithImage(
    graphics::ImagePtr image, double waitingSeconds, std::weak_ptr<ZTBookSplashDelegate> delegate) {
    auto splash = std::make_shared<ZTBookSplash>(waitingSeconds, std::move(delegate));
    splash->firstImgV_ = splash->addImage(std::move(image));
    splash->after(waitingSeconds, [](ZTBookSplash& s) { s.fadeOut(); });
    return splash;
}

std::shared_ptr<ZTBookSplash> ZTBookSplash::initWithFirstImage(
    graphics::ImagePtr first, graphics::ImagePtr second, double waitingSeconds,
    std::weak_ptr<ZTBookSplashDelegate> delegate) {
    auto splash = std::make_shared<ZTBookSplash>(waitingSeconds, std::move(delegate));
    // The second image is added first so the first lies on top of it; it starts invisible.
    splash->secondImgV_ = splash->addImage(std::move(second));
    splash->secondImgV_->setAlpha(0);
    splash->firstImgV_ = splash->addImage(std::move(first));
    splash->after(waitingSeconds, [](ZTBookSplash& s) { s.crossFade(); });
    return splash;
}

ZTBookSplash::ZTBookSplash(double waitingSeconds, std::weak_ptr<ZTBookSplashDelegate> delegate)
    : View(ui::Screen::main().applicationFrame()),
      waitingSeconds_(waitingSeconds),
      delegate_(std::move(delegate)) {}

ZTBookSplash::~ZTBookSplash() {
    foundation::RunLoop::main().cancelPerformRequests(this);
}

std::shared_ptr<ui::ImageView> ZTBookSplash::addImage(graphics::ImagePtr image) {
    auto view = std::make_shared<ui::ImageView>(ui::Screen::main().applicationFrame());
    view->setImage(std::move(image));
    addSubview(view);
    return view;
}

void ZTBookSplash::after(double delay, std::function<void(ZTBookSplash&)> fn) {
    std::weak_ptr<View> weak = weak_from_this();
    // Held weakly, so a pending step does nothing once the view is gone.
    foundation::RunLoop::main().performAfterDelay(this, delay, [weak, fn = std::move(fn)] {
        if (auto self = std::static_pointer_cast<ZTBookSplash>(weak.lock())) fn(*self);
    });
}

void ZTBookSplash::fadeOut() {
    ui::Animator::animate(kFadeDuration, 0, ui::CurveEaseOut, [&] { firstImgV_->setAlpha(0); });
    after(kFadeDuration, [](ZTBookSplash& s) { s.finish(); });
}

void ZTBookSplash::crossFade() {
    ui::Animator::animate(kFadeDuration, 0, ui::CurveEaseOut, [&] {
        firstImgV_->setAlpha(0);
        secondImgV_->setAlpha(1);
    });
    // From the start of the cross-fade: after waitingSeconds the second image fades over
    // kLastFadeDuration, and finish runs just as that fade ends.
    after(waitingSeconds_, [](ZTBookSplash& s) {
        ui::Animator::animate(kLastFadeDuration, 0, ui::CurveEaseIn,
                              [&] { s.secondImgV_->setAlpha(0); });
    });
    after(waitingSeconds_ + kLastFadeDuration, [](ZTBookSplash& s) { s.finish(); });
}

void ZTBookSplash::finish() {
    // The strong reference keeps the splash alive through the delegate call even if the delegate
    // lets go of it.
    auto self = shared();
    if (auto d = delegate_.lock()) d->onSplashFinish(*this);
}
