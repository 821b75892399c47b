#pragma once
// A view that shows an image placed by its content mode. It plays a list of
// images as an animation (duration, repeat count) and plays the frames of
// an animated image (a GIF) on its own; the frame shown follows the main run
// loop's clock. Takes no touches by default.

#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace ui {

using graphics::ImagePtr;

class ImageView : public View {
  public:
    explicit ImageView(const Rect& frame = {});
    // As large as the image, at the origin.
    explicit ImageView(ImagePtr image);
    ~ImageView() override;

    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    const ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImagePtr image) { highlightedImage_ = std::move(image); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on) { highlighted_ = on; }

    const std::vector<ImagePtr>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<ImagePtr> images) { animationImages_ = std::move(images); }
    // 0: one thirtieth of a second per image.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    // 0: forever.
    int animationRepeatCount() const { return repeatCount_; }
    void setAnimationRepeatCount(int count) { repeatCount_ = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

    // The image drawn now: the animation's current frame, else the (highlighted) image.
    ImagePtr currentImage() const;

    Size sizeThatFits(const Size& size) const override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "ImageView"; }

  private:
    double cycleDuration() const;
    ImagePtr frameOf(const ImagePtr& image, double elapsed) const;

    ImagePtr image_;
    ImagePtr highlightedImage_;
    bool highlighted_ = false;
    std::vector<ImagePtr> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    double animationStart_ = -1;  // clock time, -1 when not animating
    double imageStart_ = 0;       // when the image was set, for animated images
    foundation::TimerHandle stopTimer_;
    mutable std::vector<ImagePtr> frameCache_;
    mutable const graphics::Image* frameCacheOwner_ = nullptr;
};

}  // namespace ui
