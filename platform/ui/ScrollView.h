#pragma once
// A view whose content is larger than itself: the content offset is the
// bounds' origin. One finger drags it (a pan recognizer of its own); past
// the edges it follows at half the finger's pace when it bounces, and when
// let go it decelerates, snaps to a page, or springs back inside the
// content plus its insets. Moves run on the main run loop's clock and
// report every step to the delegate. The mouse wheel drags it too.
//
//   scroll->setContentSize({768, 2000});
//   scroll->setDelegate(screen);                 // weak
//   scroll->setContentOffset({0, 300}, true);

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

namespace ui {

class ScrollView : public View {
  public:
    static constexpr double kScrollAnimationDuration = 0.3;
    static constexpr double kBounceDuration = 0.3;
    static constexpr double kDecelerationDuration = 0.5;
    // Points per second below which a let-go view does not coast on.
    static constexpr Float kMinimumFlingVelocity = 100;
    static constexpr double kFrameInterval = 1.0 / 60;
    // Points a step of the mouse wheel drags the content.
    static constexpr Float kWheelStep = 60;
    // Steps closer together than this are one drag.
    static constexpr double kWheelReleaseDelay = 0.15;

    explicit ScrollView(const Rect& frame = {});
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(const Size& size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(const Point& offset);
    void setContentOffset(const Point& offset, bool animated);
    // Virtual: a text view of the support library answers zero whatever is set.
    virtual EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets) { contentInset_ = insets; }

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool on) { paging_ = on; }
    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }

    bool isDragging() const { return dragging_; }
    bool isTracking() const { return tracking_; }
    bool isDecelerating() const { return decelerating_; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // The offsets the content may rest at (insets included).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    // Scrolls so that the rectangle (content coordinates) shows.
    void scrollRectToVisible(const Rect& rect, bool animated);
    // What a status-bar tap does: to the top, when the delegate agrees.
    void scrollToTop();
    // Steps of the mouse wheel: y > 0 turned away from the user (what lies
    // above comes into view), x > 0 to the right. They drag the content as
    // a finger would, kWheelStep points a step, past the ends only as far as
    // a finger would pull it; the drag is let go kWheelReleaseDelay after the
    // last step, at rest, so the content stays where the wheel put it, a
    // pulled end springs back, and a paging view turns a page in the wheel's
    // direction as a flick would. Nothing while a finger drags the view.
    void scrollWheel(Point steps);
    bool isWheeling() const { return wheeling_; }

    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "ScrollView"; }

  protected:
    // After every change of the offset, before the delegate hears of it.
    virtual void contentOffsetDidChange() {}

  private:
    enum class Motion { None, Scroll, Decelerate, Bounce };
    void handlePan(GestureRecognizer& recognizer);
    void releaseWheel();
    void beginDrag();
    void dragTo(Point translation);
    void endDrag(Point velocity);
    Point restingOffset(Point from, Point velocity) const;
    Point clampedOffset(Point offset) const;
    void startMotion(Motion motion, Point to, double duration);
    void stopMotion();
    void step();
    void finishMotion();

    Size contentSize_;
    EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool paging_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool scrollsToTop_ = true;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool dragging_ = false;
    bool tracking_ = false;
    bool decelerating_ = false;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    Point dragStart_;
    bool wheeling_ = false;
    Point wheelTranslation_;
    foundation::TimerHandle wheelTimer_;

    Motion motion_ = Motion::None;
    Point motionFrom_;
    Point motionTo_;
    double motionStart_ = 0;
    double motionDuration_ = 0;
    foundation::TimerHandle timer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace ui
