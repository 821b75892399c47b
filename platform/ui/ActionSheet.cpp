/*
 * Shows an ActionSheet as a view covering the whole window, holding a rounded box of stacked
 * buttons, and tells its delegate which button index ended it. A show call builds the subviews,
 * adds the sheet to the window and records it in a static list whose shared pointers keep it alive
 * while it is shown. Dismissal removes the sheet from that list and calls the delegate's clicked
 * and will-dismiss methods; then, after an optional fade, it removes the view and calls
 * did-dismiss. The sheet must already be owned by a shared pointer, since build and dismissal call
 * shared().
 */
#include "platform/ui/ActionSheet.h"

#include <algorithm>

#include "platform/graphics/Painter.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

constexpr Float kSheetMargin = 8;

std::vector<std::shared_ptr<ActionSheet>>& shownSheets() {
    static std::vector<std::shared_ptr<ActionSheet>> sheets;
    return sheets;
}

class SheetBox : public View {
  public:
    using View::View;
    void draw(graphics::Painter& painter) override {
        painter.setFillColor(Color::fromRGB255(30, 40, 60).withAlpha(0.95));
        painter.fillRoundedRect(bounds(), 8);
    }
    std::string typeName() const override { return "ActionSheetBox"; }
};

}  // namespace

// Indexes follow insertion order. An empty destructive or cancel title leaves its index at -1, and
// buttons added after construction come after cancel.
ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         const std::string& cancelButtonTitle,
                         const std::string& destructiveButtonTitle,
                         const std::vector<std::string>& otherButtonTitles)
    : title_(std::move(title)), delegate_(std::move(delegate)) {
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    if (!destructiveButtonTitle.empty())
        destructiveIndex_ = addButtonWithTitle(destructiveButtonTitle);
    for (const auto& t : otherButtonTitles) addButtonWithTitle(t);
    if (!cancelButtonTitle.empty()) cancelIndex_ = addButtonWithTitle(cancelButtonTitle);
}

int ActionSheet::addButtonWithTitle(const std::string& title) {
    titles_.push_back(title);
    return static_cast<int>(titles_.size()) - 1;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? titles_[index] : std::string();
}

int ActionSheet::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i != cancelIndex_ && i != destructiveIndex_) return i;
    }
    return -1;
}

std::shared_ptr<Button> ActionSheet::buttonAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[index];
}

// The sheet covers the window so that taps outside the box reach touchesEnded. The box's height
// starts at zero and is set to the final y: a title and two buttons give 8 + 32 + 2 × 52 = 144.
void ActionSheet::build(View& window, const Rect& boxFrame, bool withCancel) {
    setFrame(window.bounds());
    box_ = std::make_shared<SheetBox>(boxFrame);
    addSubview(box_);
    Float y = kSheetMargin;
    if (!title_.empty()) {
        auto label =
            std::make_shared<Label>(Rect(kSheetMargin, y, boxFrame.width() - 2 * kSheetMargin, 24));
        label->setText(title_);
        label->setTextColor(Color::fromWhite(0.8));
        label->setBackgroundColor(Color::clear());
        label->setTextAlignment(TextAlignment::Center);
        box_->addSubview(label);
        y += 24 + kSheetMargin;
    }
    // There is one slot per title, left null where cancel is skipped, so buttonAtIndex can index
    // the vector directly.
    buttons_.assign(titles_.size(), nullptr);
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i == cancelIndex_ && !withCancel) continue;
        auto button = Button::buttonWithType(ButtonType::RoundedRect);
        button->setFrame({kSheetMargin, y, boxFrame.width() - 2 * kSheetMargin, kButtonHeight});
        button->setTitle(titles_[i], ControlStateNormal);
        if (i == destructiveIndex_) button->setTitleColor(Color::red(), ControlStateNormal);
        button->addAction([this, i](Control&) { dismissWithClickedButtonIndex(i, true); },
                          TouchUpInside);
        box_->addSubview(button);
        buttons_[i] = button;
        y += kButtonHeight + kSheetMargin;
    }
    box_->setFrame({boxFrame.x(), boxFrame.y(), boxFrame.width(), y});
    window.addSubview(shared());
    visible_ = true;
    shownSheets().push_back(std::static_pointer_cast<ActionSheet>(shared()));
}

void ActionSheet::showFromRect(const Rect& rect, View& view, bool animated) {
    Window* window = view.window();
    if (!window || visible_) return;
    const Rect target = view.convertRectTo(rect, window);
    // The box is centred under the rect but kept a margin inside the window. In a 320-wide window,
    // a rect centred at 300 gives 164, which is clamped to 320 − 272 − 8 = 40. The max keeps the
    // upper bound from falling below the lower one in narrow windows.
    const Float x =
        std::clamp(target.midX() - kWidth / 2, kSheetMargin,
                   std::max(kSheetMargin, window->bounds().width() - kWidth - kSheetMargin));
    build(*window, {x, target.maxY() + kSheetMargin, kWidth, 0}, false);
    if (animated) {
        // Alpha is set to zero outside any animation so that the fade starts from transparent.
        Animator::performWithoutAnimation([&] { box_->setAlpha(0); });
        Animator::animate(0.2, [&] { box_->setAlpha(1); });
    }
}

void ActionSheet::showInView(View& view) {
    Window* window = view.window();
    if (!window || visible_) return;
    const Rect b = window->bounds();
    // The height counts every button, cancel included, plus 32 for a title, as build stacks them.
    // Three buttons and no title give 164, so the box ends a margin above the bottom.
    const Float h = numberOfButtons() * (kButtonHeight + kSheetMargin) + kSheetMargin +
                    (title_.empty() ? 0 : 32);
    setBackgroundColor(Color::black().withAlpha(0.3));
    build(*window, {(b.width() - kWidth) / 2, b.height() - h - kSheetMargin, kWidth, 0}, true);
}

void ActionSheet::touchesEnded(const Touches& touches, const Event&) {
    if (!visible_ || touches.empty() || !box_) return;
    // The box frame and the touch point are both in the sheet's coordinates. A tap outside the box
    // chooses cancel, or -1 when there is none.
    if (box_->frame().contains(touches.front()->locationInView(this))) return;
    dismissWithClickedButtonIndex(cancelIndex_, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool animated) {
    // Clearing visible_ first makes a second dismissal during the fade return at once.
    if (!visible_) return;
    visible_ = false;
    // This local pointer, and the copy captured by done, keep the sheet alive after it leaves the
    // list until it is removed from its superview.
    auto self = std::static_pointer_cast<ActionSheet>(shared());
    auto& sheets = shownSheets();
    sheets.erase(std::remove(sheets.begin(), sheets.end(), self), sheets.end());
    auto d = delegate_.lock();
    if (d) d->actionSheetClickedButtonAtIndex(*this, index);
    if (d) d->actionSheetWillDismissWithButtonIndex(*this, index);
    auto done = [self, index](bool) {
        self->removeFromSuperview();
        if (auto d = self->delegate_.lock()) d->actionSheetDidDismissWithButtonIndex(*self, index);
    };
    if (animated)
        Animator::animate(
            0.2, [&] { setAlpha(0); }, done);
    else
        done(true);
}

// Returns a copy, so callers may dismiss sheets while walking the result.
std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() {
    return shownSheets();
}

}  // namespace ui
