#pragma once
// A picture (or two, cross-faded) over the application frame that fades
// away after a wait and then tells its delegate. Nothing makes one.

#include <memory>

#include "platform/ui/ImageView.h"

class ZTBookSplash;

class ZTBookSplashDelegate {
  public:
    virtual ~ZTBookSplashDelegate() = default;
    virtual void onSplashFinish(ZTBookSplash& splash) = 0;
};

class ZTBookSplash : public ui::View {
  public:
    static constexpr double kFadeDuration = 1.0;
    static constexpr double kLastFadeDuration = 2.0;

    static std::shared_ptr<ZTBookSplash> initWithImage(
        graphics::ImagePtr image, double waitingSeconds,
        std::weak_ptr<ZTBookSplashDelegate> delegate);
    static std::shared_ptr<ZTBookSplash> initWithFirstImage(
        graphics::ImagePtr first, graphics::ImagePtr second, double waitingSeconds,
        std::weak_ptr<ZTBookSplashDelegate> delegate);
    ZTBookSplash(double waitingSeconds, std::weak_ptr<ZTBookSplashDelegate> delegate);
    ~ZTBookSplash() override;

    double waitingSeconds() const { return waitingSeconds_; }
    const std::shared_ptr<ui::ImageView>& firstImgV() const { return firstImgV_; }
    const std::shared_ptr<ui::ImageView>& secondImgV() const { return secondImgV_; }

    std::string typeName() const override { return "ZTBookSplash"; }

  private:
    std::shared_ptr<ui::ImageView> addImage(graphics::ImagePtr image);
    // Runs `fn` on this splash after `delay` seconds, unless it is gone.
    void after(double delay, std::function<void(ZTBookSplash&)> fn);
    void fadeOut();
    void crossFade();
    void finish();

    double waitingSeconds_;
    std::weak_ptr<ZTBookSplashDelegate> delegate_;
    std::shared_ptr<ui::ImageView> firstImgV_;
    std::shared_ptr<ui::ImageView> secondImgV_;
};
