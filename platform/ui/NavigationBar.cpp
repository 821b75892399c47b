/*
 * Draws and lays out the bar at the top of a navigation controller, with the shown item's title in
 * the middle, its left item or a back button on the left and its right item on the right. setItems
 * stores the top item and the one under it and subscribes to the top item's changes, so any edit
 * to that item runs refresh again. refresh swaps the side and title views through replace and then
 * asks for layout. layoutSubviews pins the side views to the edges and fits the title label
 * between them. draw paints a tint gradient or the background image.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/graphics/Painter.h"

namespace ui {

namespace {
// Gap between a side view and the bar's edge, and between a side view and the title label.
constexpr Float kSideMargin = 5;
constexpr Float kButtonHeight = 30;
}  // namespace

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
    // Only the width follows the superview, so the bar keeps its fixed height when the screen
    // rotates.
    setAutoresizingMask(FlexibleWidth);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setBackgroundColor(Color::clear());
    titleLabel_->setTextColor(Color::white());
    titleLabel_->setFont(graphics::Font::boldSystemFont(20));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(1);
    addSubview(titleLabel_);
}

// The change callback captures a raw this, so an item must not keep calling it after the bar stops
// showing it.
void NavigationBar::setItems(NavigationItem* top, NavigationItem* back) {
    // Unhooks the old top item so its later edits no longer refresh this bar.
    if (top_ && top_ != top) top_->setOnChange({});
    top_ = top;
    back_ = back;
    if (top_) top_->setOnChange([this] { refresh(); });
    refresh();
}

// Returns a custom view unchanged and builds a fresh button for a title or image item; any other
// kind gives no view, so the slot stays empty.
ViewPtr NavigationBar::viewForItem(const std::shared_ptr<BarButtonItem>& item) {
    if (!item) return nullptr;
    if (item->kind() == BarButtonItem::Kind::CustomView) return item->customView();
    if (item->kind() != BarButtonItem::Kind::Title && item->kind() != BarButtonItem::Kind::Image)
        return nullptr;
    auto button = Button::buttonWithType(ButtonType::RoundedRect);
    if (item->kind() == BarButtonItem::Kind::Title) {
        button->setTitle(item->title(), ControlStateNormal);
        button->titleLabel()->setFont(graphics::Font::boldSystemFont(12));
    } else {
        button->setImage(item->image(), ControlStateNormal);
    }
    button->sizeToFit();
    Rect f = button->frame();
    // Pads the fitted width by 16 with a floor of 50; a 20-wide title gives 50, a 60-wide one
    // gives 76.
    button->setFrame({0, 0, std::max<Float>(f.width() + 16, 50), kButtonHeight});
    button->setEnabled(item->isEnabled());
    // The action holds the item weakly, so the button neither keeps the item alive nor triggers it
    // after it is gone.
    std::weak_ptr<BarButtonItem> weak = item;
    button->addAction(
        [weak](Control&) {
            if (auto i = weak.lock()) i->trigger();
        },
        TouchUpInside);
    return button;
}

// The old view is removed only while it is still this bar's subview, so a custom view already
// moved elsewhere stays where it is.
void NavigationBar::replace(ViewPtr& slot, ViewPtr view) {
    if (slot == view) return;
    if (slot && slot->superview() == this) slot->removeFromSuperview();
    slot = std::move(view);
    if (slot) addSubview(slot);
}

void NavigationBar::refresh() {
    titleLabel_->setText(top_ ? top_->title() : "");
    replace(titleView_, top_ ? top_->titleView() : nullptr);
    // A title view replaces the text title, which stays set but hidden.
    titleLabel_->setHidden(titleView_ != nullptr);
    replace(rightView_, top_ ? viewForItem(top_->rightBarButtonItem()) : nullptr);
    ViewPtr left = top_ ? viewForItem(top_->leftBarButtonItem()) : nullptr;
    // The top item's own left item wins, and the back button appears only when an item lies below
    // and the top item does not hide it.
    if (!left && top_ && back_ && !top_->hidesBackButton()) {
        // The back button is built once and reused; its action runs whatever onBack_ holds at tap
        // time.
        if (!backButton_) {
            backButton_ = Button::buttonWithType(ButtonType::RoundedRect);
            backButton_->titleLabel()->setFont(graphics::Font::boldSystemFont(12));
            backButton_->addAction(
                [this](Control&) {
                    if (onBack_) onBack_();
                },
                TouchUpInside);
        }
        // Picks the item below's back title, then its title, then the built-in fallback text.
        const std::string title = !back_->backButtonTitle().empty() ? back_->backButtonTitle()
                                  : !back_->title().empty()         ? back_->title()
                                                                    : "返回";
        backButton_->setTitle(title, ControlStateNormal);
        backButton_->sizeToFit();
        backButton_->setFrame(
            {0, 0, std::max<Float>(backButton_->frame().width() + 16, 50), kButtonHeight});
        left = backButton_;
    }
    replace(leftView_, left);
    setNeedsLayout();
}

void NavigationBar::layoutSubviews() {
    const Rect b = bounds();
    auto place = [&](const ViewPtr& v, bool right) {
        if (!v) return;
        const Size s = v->frame().size;
        // Right views are flush to the right margin: with a width of 320 and a 50-wide view, x =
        // 320 - 5 - 50 = 265. Both sides are centred vertically.
        const Float x = right ? b.width() - kSideMargin - s.width : kSideMargin;
        v->setFrame({x, (b.height() - s.height) / 2, s.width, s.height});
    };
    place(leftView_, false);
    place(rightView_, true);
    // The title gets the same inset on both sides, taken from whichever side view reaches further
    // in, so it stays centred. A left view ending at 65 and a right view at 265 (reaching 55 from
    // the right) give side = 70 and a label 180 wide at x = 70.
    const Float side = std::max(leftView_ ? leftView_->frame().maxX() : 0,
                                rightView_ ? b.width() - rightView_->frame().minX() : 0) +
                       kSideMargin;
    // Clamped at zero so wide side views never produce a negative width.
    titleLabel_->setFrame({side, 0, std::max<Float>(0, b.width() - 2 * side), b.height()});
    if (titleView_) titleView_->setCenter({b.width() / 2, b.height() / 2});
}

void NavigationBar::draw(graphics::Painter& painter) {
    const Rect b = bounds();
    // A background image replaces the gradient and the bottom line.
    if (backgroundImage_) {
        painter.drawImage(*backgroundImage_, b);
        return;
    }
    painter.save();
    painter.clipToRect(b);
    // Vertical gradient from the tint blended with white at the top to the plain tint at the
    // bottom, clipped to the bounds.
    painter.drawLinearGradient({0, 0}, {0, b.height()},
                               {{0, tint_.blended(Color::white(), 0.3)}, {1, tint_}}, true);
    painter.restore();
    painter.setStrokeColor(tint_.blended(Color::black(), 0.4));
    // A darker line along the bottom edge, drawn half a point up so its stroke lies inside the
    // bounds.
    painter.strokeLine({0, b.height() - 0.5}, {b.width(), b.height() - 0.5});
}

}  // namespace ui
