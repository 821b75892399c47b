#pragma once
// A rectangle on screen with subviews: geometry (frame, bounds, center,
// transform about the anchor point), look (alpha, hidden, background,
// clipping), hierarchy, layout, drawing, hit testing and conversion.
//
//   auto label = std::make_shared<ui::Label>(ui::Rect{10, 10, 200, 20});
//   parent->addSubview(label);
//
// Views are owned by their superview through std::shared_ptr; the link up is
// a plain pointer that the superview clears when it lets a view go or is
// destroyed itself, so a view may add subviews in its own constructor.
// Animatable properties (frame, center, alpha, transform) change their model
// value at once; inside an animation (Animator.h) the drawn value follows.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Fill.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Types.h"

namespace graphics {
class Painter;
}

namespace ui {

class Window;
class GestureRecognizer;
struct AnimationGroup;

using ViewPtr = std::shared_ptr<View>;

enum class AnimatedProperty { Center, Size, Alpha, Transform };

class View : public Responder, public std::enable_shared_from_this<View> {
  public:
    explicit View(const Rect& frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // --- Geometry (model values) ---
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(const Point& center);
    AffineTransform transform() const { return transform_; }
    void setTransform(const AffineTransform& transform);
    // In unit coordinates of the bounds; the point that sits at `center` and
    // about which the transform applies. (0.5, 0.5) by default.
    Point anchorPoint() const { return anchor_; }
    void setAnchorPoint(const Point& anchor);

    // --- Look ---
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    const Fill& background() const { return background_; }
    void setBackground(const Fill& fill);
    void setBackgroundColor(const Color& color) { setBackground(Fill(color)); }
    void setBackgroundPattern(graphics::ImagePtr image) {
        setBackground(Fill::patternImage(image));
    }
    bool clipsToBounds() const { return clips_; }
    void setClipsToBounds(bool clips) { clips_ = clips; }
    // Rounds the corners of the clip (with clipsToBounds) and of the background.
    Float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(Float radius) { cornerRadius_ = radius; }
    // The shadow the view's rectangle (with its rounded corners) casts on
    // what lies beneath it, softened over `radius` points; none while the
    // opacity is 0, nor from a view that clips to its bounds.
    struct Shadow {
        Color color = Color::black();
        Size offset{0, -3};
        double opacity = 0;
        Float radius = 3;
    };
    const Shadow& shadow() const { return shadow_; }
    void setShadow(const Shadow& shadow) { shadow_ = shadow; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    // Drawing is done again every frame; kept for the screens that ask for it.
    void setNeedsDisplay() {}

    // --- Interaction ---
    bool isUserInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool enabled) { interaction_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouch_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouch_ = enabled; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // This view when its tag matches, else the first match depth-first.
    View* viewWithTag(int tag);

    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }

    // --- Hierarchy ---
    View* superview() const { return superview_; }
    const std::vector<ViewPtr>& subviews() const { return subviews_; }
    Window* window() const;
    void addSubview(ViewPtr view);
    void insertSubview(ViewPtr view, std::size_t index);
    void insertSubviewAbove(ViewPtr view, const View* sibling);
    void insertSubviewBelow(ViewPtr view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void removeFromSuperview();
    bool isDescendantOfView(const View* view) const;
    // A shared pointer to this view (empty while it is being constructed).
    ViewPtr shared() { return weak_from_this().lock(); }

    // --- Layout ---
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view when it is marked, then its subviews, depth-first.
    void layoutIfNeeded();
    virtual Size sizeThatFits(const Size& size) const { return bounds_.size; }
    void sizeToFit();

    // --- Hooks ---
    virtual void willMoveToSuperview(View* newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) {}
    virtual void willRemoveSubview(View* subview) {}

    // --- Drawing ---
    // Draws the view's own content in its bounds' coordinates; the
    // background is already painted, the subviews come after.
    virtual void draw(graphics::Painter& painter) {}
    // Draws this view and its subviews with their presentation values, in
    // the coordinates of this view's superview.
    void render(graphics::Painter& painter);

    // --- Hit testing and conversion ---
    // The deepest visible, interactive view under the point (in this view's
    // coordinates), or null. Hidden views, views with alpha below 0.01, views
    // that take no touches and views in an animation that blocks touches are
    // passed over with their subviews.
    virtual View* hitTest(const Point& point);
    virtual bool pointInside(const Point& point) const;
    Point convertPointTo(const Point& point, const View* view) const;
    Point convertPointFrom(const Point& point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;
    Rect convertRectFrom(const Rect& rect, const View* view) const;
    Point convertPointFromWindow(const Point& point) const;
    // Maps this view's coordinates to its superview's.
    AffineTransform transformToSuperview() const;
    // Maps this view's coordinates to its topmost ancestor's (the window's).
    AffineTransform transformToRoot() const;

    // --- Gestures and responders ---
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return recognizers_;
    }
    // Asked before a recognizer that sees this view's touch begins; controls
    // keep a single tap of an enclosing view from taking their own tap.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { return true; }
    Responder* nextResponder() const override;
    // The controller that owns this view: the next responder before the
    // superview. Not retained.
    void setNextResponderOverride(Responder* responder) { controller_ = responder; }
    // Virtual so that text inputs can run their editing hooks whoever asks.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // --- Presentation (what is drawn while animations run) ---
    Point presentationCenter() const;
    Size presentationSize() const;
    double presentationAlpha() const;
    AffineTransform presentationTransform() const;
    Rect presentationFrame() const;
    // Whether an animation that lets no touches through is moving this view.
    bool isAnimationBlockingTouches() const;

    // --- Inspection, for tests and diagnostics ---
    virtual std::string typeName() const { return "View"; }
    // The text the view shows, if any (labels, buttons).
    virtual std::string inspectText() const { return {}; }

    // Called by the animator when `group` has ended or was dropped; not for screens.
    void animationEnded(const AnimationGroup& group);

  protected:
    // Gives every subview its autoresizing share of a size change.
    virtual void resizeSubviews(const Size& oldSize);

  private:
    // Only the animator owns an animation: a view holding one strongly would
    // form a cycle through the completion callbacks, which hold views.
    struct PropertyTrack {
        AnimatedProperty property;
        double from[6];
        std::weak_ptr<AnimationGroup> group;
    };
    struct LiveTrack {
        const double* from;
        double progress;
    };

    void attach(ViewPtr view, std::size_t index);
    void detachFromSuperview();
    void notifyMovedToWindow();
    void willChange(AnimatedProperty property);
    void boundsSizeChanged(const Size& oldSize);
    void autoresize(const Size& oldSuperSize, const Size& newSuperSize);
    std::optional<LiveTrack> liveTrack(AnimatedProperty property) const;
    void renderContent(graphics::Painter& painter);
    void paintBackground(graphics::Painter& painter);
    void paintShadow(graphics::Painter& painter);

    Point center_;
    Rect bounds_;
    AffineTransform transform_;
    Point anchor_{0.5, 0.5};
    double alpha_ = 1;
    bool hidden_ = false;
    bool clips_ = false;
    Float cornerRadius_ = 0;
    Shadow shadow_;
    bool interaction_ = true;
    bool multipleTouch_ = false;
    bool needsLayout_ = true;
    bool autoresizesSubviews_ = true;
    int tag_ = 0;
    unsigned autoresizingMask_ = AutoresizingNone;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    Fill background_;
    View* superview_ = nullptr;
    Responder* controller_ = nullptr;
    std::vector<ViewPtr> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::vector<PropertyTrack> tracks_;
};

}  // namespace ui
