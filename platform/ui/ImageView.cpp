/*
 * Shows either the current item of a timed list of images or the current frame of a multi-frame
 * image. Both are worked out from Animator::now() at each draw, not stepped by a timer.
 * startAnimating records a start time and, for a finite repeat count, schedules a one-shot
 * main-loop timer that calls stopAnimating. frameOf walks frame delays and caches each converted
 * frame for one source image at a time.
 */
#include "platform/ui/ImageView.h"

#include <cmath>

#include "platform/graphics/Painter.h"
#include "platform/ui/Animator.h"

namespace ui {

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(ImagePtr image) : ImageView(image ? Rect({0, 0}, image->size()) : Rect()) {
    setImage(std::move(image));
}

ImageView::~ImageView() {
    if (stopTimer_) stopTimer_->invalidate();
}

void ImageView::setImage(ImagePtr image) {
    if (image_ == image) return;
    image_ = std::move(image);
    // Restarting the clock makes an animated image begin at its first frame; the early return
    // keeps a re-set image from restarting.
    imageStart_ = Animator::now();
}

double ImageView::cycleDuration() const {
    if (animationDuration_ > 0) return animationDuration_;
    // Example: 12 images and no set duration give a 0.4 s cycle.
    return static_cast<double>(animationImages_.size()) / 30.0;
}

void ImageView::startAnimating() {
    if (animationImages_.empty()) return;
    animationStart_ = Animator::now();
    if (stopTimer_) stopTimer_->invalidate();
    stopTimer_.reset();
    // Count 0 schedules nothing, so playback runs until stopAnimating; 3 repeats of 0.4 s stop
    // after 1.2 s, via a weak reference that never keeps the view alive.
    if (repeatCount_ > 0) {
        std::weak_ptr<View> self = weak_from_this();
        stopTimer_ = foundation::RunLoop::main().scheduleTimer(
            cycleDuration() * repeatCount_, false, [self] {
                if (auto v = self.lock()) static_cast<ImageView*>(v.get())->stopAnimating();
            });
    }
}

void ImageView::stopAnimating() {
    animationStart_ = -1;
    if (stopTimer_) stopTimer_->invalidate();
    stopTimer_.reset();
}

bool ImageView::isAnimating() const {
    return animationStart_ >= 0;
}

ImagePtr ImageView::frameOf(const ImagePtr& image, double elapsed) const {
    if (!image || image->frameCount() < 2 || image->duration() <= 0) return image;
    // The cache is keyed by the image's address and refilled with empty slots when another image
    // is shown.
    if (frameCacheOwner_ != image.get()) {
        frameCache_.assign(image->frameCount(), nullptr);
        frameCacheOwner_ = image.get();
    }
    double t = std::fmod(elapsed, image->duration());
    std::size_t i = 0;
    const auto& frames = image->frames();
    while (i + 1 < frames.size() && t >= frames[i].delay) t -= frames[i++].delay;
    if (!frameCache_[i]) {
        frameCache_[i] = graphics::Image::fromSurface(frames[i].surface.get(), image->scale());
    }
    return frameCache_[i];
}

ImagePtr ImageView::currentImage() const {
    const double now = Animator::now();
    if (isAnimating() && !animationImages_.empty()) {
        const double cycle = cycleDuration();
        const double elapsed = now - animationStart_;
        const double per = cycle / static_cast<double>(animationImages_.size());
        // Example: 12 images over 0.4 s at elapsed 1.0 give fmod 0.2 and index 6; the min below
        // clamps a rounded-up index.
        auto i = per > 0 ? static_cast<std::size_t>(std::fmod(elapsed, cycle) / per) : 0;
        return animationImages_[std::min(i, animationImages_.size() - 1)];
    }
    const ImagePtr& shown = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
    return frameOf(shown, now - imageStart_);
}

Size ImageView::sizeThatFits(const Size&) const {
    return image_ ? image_->size() : Size{0, 0};
}

void ImageView::draw(graphics::Painter& painter) {
    const ImagePtr image = currentImage();
    if (!image) return;
    painter.drawImage(*image, contentRect(contentMode(), bounds(), image->size()));
}

}  // namespace ui
