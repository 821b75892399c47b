/*
 * Shows an alert as a dimming view over the whole key window with a rounded box centred in it,
 * holding the title, the message and the buttons. show adds the alert to the window, stores a
 * strong reference in a process-wide list and fades it in. A button press calls
 * dismissWithClickedButtonIndex, which takes the alert off that list, tells the delegate of the
 * click and the coming dismissal, fades out, then removes the view and reports did-dismiss. Text
 * and button changes mark layout as needed, and layoutSubviews recomputes the box's height.
 */
#include "platform/ui/AlertView.h"

#include <algorithm>

#include "platform/graphics/Painter.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

constexpr Float kAlertMargin = 12;

// Function-local static list. Its shared_ptrs keep each shown alert alive after the caller drops
// its own pointer, until the alert is dismissed.
std::vector<std::shared_ptr<AlertView>>& shownAlerts() {
    static std::vector<std::shared_ptr<AlertView>> alerts;
    return alerts;
}

// The box paints only its background and border; the labels and buttons are its subviews and draw
// themselves.
class AlertBox : public View {
  public:
    using View::View;
    void draw(graphics::Painter& painter) override {
        painter.setFillColor(Color::fromRGB255(20, 35, 75).withAlpha(0.92));
        painter.fillRoundedRect(bounds(), 10);
        painter.setStrokeColor(Color::white().withAlpha(0.8));
        painter.setLineWidth(2);
        painter.strokeRoundedRect(bounds().insetBy(1, 1), 10);
        painter.setLineWidth(1);
    }
    std::string typeName() const override { return "AlertBox"; }
};

// Clear background so the box's fill shows through behind centred white text.
std::shared_ptr<Label> makeLabel(const graphics::Font& font) {
    auto label = std::make_shared<Label>();
    label->setFont(font);
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::clear());
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    return label;
}

}  // namespace

AlertView::AlertView(std::string title, std::string message,
                     std::weak_ptr<AlertViewDelegate> delegate,
                     const std::string& cancelButtonTitle,
                     const std::vector<std::string>& otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
    setBackgroundColor(Color::black().withAlpha(0.4));
    // The dimming view tracks its superview's size, and flexible margins on all sides keep the box
    // centred as it does.
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    box_ = std::make_shared<AlertBox>();
    box_->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin |
                              FlexibleBottomMargin);
    addSubview(box_);
    titleLabel_ = makeLabel(graphics::Font::boldSystemFont(18));
    titleLabel_->setText(title_);
    box_->addSubview(titleLabel_);
    messageLabel_ = makeLabel(graphics::Font::systemFont(16));
    messageLabel_->setText(message_);
    box_->addSubview(messageLabel_);
    // The cancel button is added first, so it is index 0 when present; without one, cancelIndex_
    // stays -1.
    if (!cancelButtonTitle.empty()) cancelIndex_ = addButtonWithTitle(cancelButtonTitle);
    for (const auto& t : otherButtonTitles) addButtonWithTitle(t);
}

AlertView::~AlertView() = default;

void AlertView::setMessage(const std::string& message) {
    message_ = message;
    messageLabel_->setText(message);
    setNeedsLayout();
}

int AlertView::addButtonWithTitle(const std::string& title) {
    auto button = Button::buttonWithType(ButtonType::Custom);
    button->setTitle(title, ControlStateNormal);
    button->setTitleColor(Color::white(), ControlStateNormal);
    button->titleLabel()->setFont(graphics::Font::boldSystemFont(17));
    button->setBackgroundColor(Color::white().withAlpha(0.15));
    const int index = static_cast<int>(buttons_.size());
    // Buttons are only ever appended, so the captured index stays this button's position.
    button->addAction([this, index](Control&) { dismissWithClickedButtonIndex(index, true); },
                      TouchUpInside);
    box_->addSubview(button);
    buttons_.push_back(button);
    setNeedsLayout();
    return index;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    auto b = buttonAtIndex(index);
    // An out-of-range index or a button with no normal title yields "".
    return b ? b->titleForState(ControlStateNormal).value_or("") : "";
}

std::shared_ptr<Button> AlertView::buttonAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons()) return nullptr;
    return buttons_[index];
}

// Stacks the labels, then the buttons, inside a box of fixed width. With inner = 284 − 24 = 260, a
// 22-high title, a 40-high message and two buttons: y goes 12 → 40 → 86 → 92, the buttons sit at y
// 92, then y becomes 142 and the box is 148 high.
void AlertView::layoutSubviews() {
    const Float inner = kWidth - 2 * kAlertMargin;
    Float y = kAlertMargin;
    auto place = [&](Label& label) {
        // An empty label gets a zero frame and takes up no vertical space.
        if (label.text().empty()) return label.setFrame({});
        const Float h = label.sizeThatFits({inner, 0}).height;
        label.setFrame({kAlertMargin, y, inner, h});
        y += h + kAlertMargin / 2;
    };
    place(*titleLabel_);
    place(*messageLabel_);
    y += kAlertMargin / 2;
    const bool sideBySide = buttons_.size() == 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (sideBySide) {
            // Two buttons share one row: w = (260 − 12) / 2 = 124, placed at x 12 and x 148.
            const Float w = (inner - kAlertMargin) / 2;
            buttons_[i]->setFrame({kAlertMargin + i * (w + kAlertMargin), y, w, kButtonHeight});
        } else {
            buttons_[i]->setFrame({kAlertMargin, y, inner, kButtonHeight});
            y += kButtonHeight + kAlertMargin / 2;
        }
    }
    // A side-by-side row advances y once, after both buttons.
    if (sideBySide) y += kButtonHeight + kAlertMargin / 2;
    const Float h = y + kAlertMargin / 2;
    const Rect b = bounds();
    box_->setFrame({(b.width() - kWidth) / 2, (b.height() - h) / 2, kWidth, h});
}

void AlertView::show() {
    Window* window = Screen::main().keyWindow();
    // With no key window, or when already shown, show does nothing.
    if (!window || visible_) return;
    setFrame(window->bounds());
    window->addSubview(shared());
    visible_ = true;
    shownAlerts().push_back(std::static_pointer_cast<AlertView>(shared()));
    layoutIfNeeded();
    // Alpha is first set to 0 outside any animation, so the fade runs from 0 to 1 and not from the
    // old alpha.
    Animator::performWithoutAnimation([&] { setAlpha(0); });
    Animator::animate(kFadeDuration, [&] { setAlpha(1); });
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
    // A second press during the fade-out finds visible_ already false and does nothing.
    if (!visible_) return;
    visible_ = false;
    // The completion holds this pointer, which keeps the alert alive through the fade after it
    // leaves the shown list.
    auto self = std::static_pointer_cast<AlertView>(shared());
    auto& alerts = shownAlerts();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), self), alerts.end());
    auto d = delegate_.lock();
    // Clicked and will-dismiss both arrive before the fade starts; did-dismiss comes only after
    // removal.
    if (d) d->alertViewClickedButtonAtIndex(*this, index);
    if (d) d->alertViewWillDismissWithButtonIndex(*this, index);
    auto done = [self, index](bool) {
        self->removeFromSuperview();
        // The delegate is locked again because it may have gone away during the fade.
        if (auto d = self->delegate_.lock()) d->alertViewDidDismissWithButtonIndex(*self, index);
    };
    // Without animation, done runs at once, so the view is removed before this method returns.
    if (animated)
        Animator::animate(
            kFadeDuration, [&] { setAlpha(0); }, done);
    else
        done(true);
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() {
    return shownAlerts();
}

}  // namespace ui
