/*
 * Declares the banner, its optional delegate and its timing constants. The banner holds a front
 * and a back image view and a repeating timer handle. The delegate is held weakly, so the banner
 * never keeps it alive.
 */
#pragma once
// Two images that cross-fade every 2 seconds: the delegate fills the back
// image view before each change; a banner without a back image stays still.

#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

class ZTShowBanner;

class ZTShowBannerDelegate {
  public:
    virtual ~ZTShowBannerDelegate() = default;
    // The default does nothing, so a delegate overrides this only to supply the next image.
    virtual void showBannerWillChangeImage(ZTShowBanner& banner) {}
};

class ZTShowBanner : public ui::Control {
  public:
    // Seconds between two image changes.
    static constexpr double kInterval = 2.0;
    // Seconds each cross-fade lasts, well inside the 2-second interval.
    static constexpr double kFadeDuration = 0.3;

    explicit ZTShowBanner(const ui::Rect& frame = {});
    ~ZTShowBanner() override;

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::ImageView>& backImageView() const { return backImageView_; }
    const foundation::TimerHandle& refreshTimer() const { return refreshTimer_; }
    void setDelegate(std::weak_ptr<ZTShowBannerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void startAnimation();
    void stopAnimation();
    void didChangeBanner();
    void animationDidStop(const std::string& animationId, bool finished);

    std::string typeName() const override { return "ZTShowBanner"; }

  private:
    // The two views trade roles after every completed fade, so these getters return different
    // views over time.
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ImageView> backImageView_;
    foundation::TimerHandle refreshTimer_;
    std::weak_ptr<ZTShowBannerDelegate> delegate_;
};
