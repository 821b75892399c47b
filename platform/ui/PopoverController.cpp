/*
 * Shows a view controller's view in a box over the whole window and removes it again.
 * presentPopoverFromRect puts the box beside the target on the first side the directions allow and
 * keeps it inside the screen margin. It then adds a full-window backdrop holding the box; touches
 * outside the box reach backdropTapped, which asks the delegate and dismisses. Presenting and
 * dismissing each bracket the content with begin and end appearance transitions, ending after the
 * fade when animated. visible_ keeps a second dismiss from running and makes a second present take
 * the first down.
 */
#include "platform/ui/PopoverController.h"

#include <algorithm>

#include "platform/graphics/Painter.h"
#include "platform/ui/Animator.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Takes every touch outside the box so that the tap closes the popover.
class PopoverBackdrop : public View {
  public:
    PopoverBackdrop(const Rect& frame, std::weak_ptr<PopoverController> owner)
        : View(frame), owner_(std::move(owner)) {}
    // Touches in the box that nothing took come up the chain too; only
    // those outside it close the popover.
    void touchesEnded(const Touches& touches, const Event&) override {
        // Only the first touch is tested, against the box, which is the backdrop's only subview.
        if (touches.empty() || subviews().empty()) return;
        if (subviews().front()->frame().contains(touches.front()->locationInView(this))) return;
        if (auto o = owner_.lock()) o->backdropTapped();
    }
    std::string typeName() const override { return "PopoverBackdrop"; }

  private:
    std::weak_ptr<PopoverController> owner_;
};

class PopoverBox : public View {
  public:
    using View::View;
    void draw(graphics::Painter& painter) override {
        painter.setFillColor(Color::fromRGB255(30, 40, 60));
        painter.fillRoundedRect(bounds(), 8);
    }
    std::string typeName() const override { return "PopoverBox"; }
};

constexpr Float kBorder = 8;

}  // namespace

PopoverController::PopoverController(std::shared_ptr<ViewController> content)
    : content_(std::move(content)) {
    // The size is read once here, so later changes to the content's preferred size are not picked
    // up.
    if (content_) size_ = content_->contentSizeForViewInPopover();
}

PopoverController::~PopoverController() {
    // Takes the backdrop off the window if the controller goes away while it is shown.
    if (backdrop_) backdrop_->removeFromSuperview();
}

Rect PopoverController::boxFrame() const {
    return box_ ? box_->frame() : Rect();
}

void PopoverController::presentPopoverFromRect(const Rect& rect, View& view, unsigned directions,
                                               bool animated) {
    Window* window = view.window();
    if (!window || !content_) return;
    // Presenting again first takes the current popover down without animation.
    if (visible_) dismissPopover(false);
    const Rect target = view.convertRectTo(rect, window);
    const Rect wb = window->bounds();
    const Size box{size_.width + 2 * kBorder, size_.height + 2 * kBorder};
    Rect frame;
    // Sides are tried up, down, left, then right, and right is the fallback when no bit is set. An
    // up arrow puts the box kArrowSize below the target.
    if (directions & PopoverArrowUp) {
        arrow_ = PopoverArrowUp;
        frame = {target.midX() - box.width / 2, target.maxY() + kArrowSize, box.width, box.height};
    } else if (directions & PopoverArrowDown) {
        arrow_ = PopoverArrowDown;
        frame = {target.midX() - box.width / 2, target.minY() - kArrowSize - box.height, box.width,
                 box.height};
    } else if (directions & PopoverArrowLeft) {
        arrow_ = PopoverArrowLeft;
        frame = {target.maxX() + kArrowSize, target.midY() - box.height / 2, box.width, box.height};
    } else {
        arrow_ = PopoverArrowRight;
        frame = {target.minX() - kArrowSize - box.width, target.midY() - box.height / 2, box.width,
                 box.height};
    }
    // Keeps the box kScreenMargin inside the window. When the box is wider than that room, the max
    // lets the left margin win.
    frame.origin.x = std::clamp(frame.x(), kScreenMargin,
                                std::max(kScreenMargin, wb.width() - kScreenMargin - box.width));
    frame.origin.y = std::clamp(frame.y(), kScreenMargin,
                                std::max(kScreenMargin, wb.height() - kScreenMargin - box.height));
    // The backdrop holds the controller weakly, so the controller owns its views with no cycle.
    backdrop_ = std::make_shared<PopoverBackdrop>(wb, weak_from_this());
    backdrop_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    box_ = std::make_shared<PopoverBox>(frame);
    auto contentView = content_->view();
    // An 8-point border surrounds the content, so the box is size_ plus 16 each way.
    contentView->setFrame({kBorder, kBorder, size_.width, size_.height});
    contentView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    box_->addSubview(contentView);
    backdrop_->addSubview(box_);
    content_->beginAppearanceTransition(true, animated);
    window->addSubview(backdrop_);
    visible_ = true;
    // The completion captures this copy, so it keeps the content alive without going through this.
    auto content = content_;
    if (animated) {
        // The box starts fully transparent and fades in over 0.2 s.
        Animator::performWithoutAnimation([&] { box_->setAlpha(0); });
        Animator::animate(
            0.2, [&] { box_->setAlpha(1); },
            [content](bool) { content->endAppearanceTransition(); });
    } else {
        content->endAppearanceTransition();
    }
}

void PopoverController::dismissPopover(bool animated) {
    if (!visible_) return;
    // Cleared first, so a dismiss triggered from the callbacks below returns early.
    visible_ = false;
    auto content = content_;
    auto backdrop = backdrop_;
    content->beginAppearanceTransition(false, animated);
    // The completion holds its own references, so it can run after the controller is gone.
    auto finish = [content, backdrop](bool) {
        if (content->isViewLoaded()) content->viewIfLoaded()->removeFromSuperview();
        backdrop->removeFromSuperview();
        content->endAppearanceTransition();
    };
    if (animated) {
        Animator::animate(
            0.2, [&] { backdrop->setAlpha(0); }, finish);
    } else {
        finish(true);
    }
}

void PopoverController::backdropTapped() {
    // Keeps the controller alive while the delegate runs, since the delegate may release it.
    auto keep = shared_from_this();
    auto d = delegate_.lock();
    // The delegate may veto; with no delegate the tap always dismisses.
    if (d && !d->popoverControllerShouldDismissPopover(*this)) return;
    dismissPopover(true);
    // The delegate hears of the dismissal as soon as it starts, while the fade may still be
    // running.
    if (d) d->popoverControllerDidDismissPopover(*this);
}

}  // namespace ui
