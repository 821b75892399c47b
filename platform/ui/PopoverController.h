#pragma once
// A controller's view shown in a floating box next to a rectangle, with an
// arrow pointing at it. A tap outside the box closes it (the delegate may
// refuse) and tells the delegate; closing it in code does not.
//
//   auto popover = std::make_shared<ui::PopoverController>(picker);
//   popover->presentPopoverFromRect(button->frame(), *header, ui::PopoverArrowUp, true);

#include <memory>

#include "platform/ui/ViewController.h"

namespace ui {

class PopoverController;

enum PopoverArrowDirection : unsigned {
    PopoverArrowUp = 1 << 0,
    PopoverArrowDown = 1 << 1,
    PopoverArrowLeft = 1 << 2,
    PopoverArrowRight = 1 << 3,
    PopoverArrowAny = 0xF,
};

class PopoverControllerDelegate {
  public:
    virtual ~PopoverControllerDelegate() = default;
    virtual bool popoverControllerShouldDismissPopover(PopoverController& popover) { return true; }
    virtual void popoverControllerDidDismissPopover(PopoverController& popover) {}
};

class PopoverController : public std::enable_shared_from_this<PopoverController> {
  public:
    static constexpr Float kArrowSize = 13;
    static constexpr Float kScreenMargin = 10;

    explicit PopoverController(std::shared_ptr<ViewController> content);
    ~PopoverController();

    const std::shared_ptr<ViewController>& contentViewController() const { return content_; }
    Size popoverContentSize() const { return size_; }
    void setPopoverContentSize(const Size& size) { size_ = size; }
    void setDelegate(std::weak_ptr<PopoverControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // `rect` is in `view`'s coordinates; the box goes on the side the
    // arrow directions allow (below the rectangle for an upward arrow).
    void presentPopoverFromRect(const Rect& rect, View& view, unsigned arrowDirections,
                                bool animated);
    void dismissPopover(bool animated);
    bool isPopoverVisible() const { return visible_; }
    // The arrow's direction once shown, and the box in window coordinates.
    PopoverArrowDirection arrowDirection() const { return arrow_; }
    Rect boxFrame() const;

    // A tap outside the box, as the backdrop reports it.
    void backdropTapped();

  private:
    std::shared_ptr<ViewController> content_;
    Size size_;
    std::weak_ptr<PopoverControllerDelegate> delegate_;
    ViewPtr backdrop_;
    ViewPtr box_;
    PopoverArrowDirection arrow_ = PopoverArrowUp;
    bool visible_ = false;
};

}  // namespace ui
