// The composer's interface, for a 500 × 348 sheet: a bar with "取消" and
// "发送" around the title, the star rating under it, the text below.

#include "app/Store/ZTCommendViewController.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/Label.h"

namespace {

// Both bar buttons come from here, so they share the rounded-rect type and set their title only
// for the normal state.
std::shared_ptr<ui::Button> barButton(const ui::Rect& frame, const std::string& title) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::RoundedRect, frame);
    button->setTitle(title, ui::ControlStateNormal);
    return button;
}

}  // namespace

// The view tree is built for any owner. Only a ZTCommendViewController owner gets its outlets
// filled and its actions wired.
ZT_INTERFACE_BUILDER(ZTCommendViewController) {
    auto* composer = dynamic_cast<ZTCommendViewController*>(owner);
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 500, 348});
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    auto bar = std::make_shared<ui::View>(ui::Rect{0, 0, 500, 44});
    bar->setBackgroundColor(RGBColor(234, 234, 234));
    auto back = barButton({10, 7, 64, 30}, "取消");
    // The send button ends at 426 + 64 = 490. That leaves 10 points at the right edge, the same as
    // the 10 at the left before the back button.
    auto send = barButton({426, 7, 64, 30}, "发送");
    auto title = std::make_shared<ui::Label>(ui::Rect{100, 7, 300, 30});
    title->setText("发表评论");
    title->setFont(graphics::Font::boldSystemFont(18));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(ui::Color::clear());
    bar->addSubview(back);
    bar->addSubview(title);
    bar->addSubview(send);
    auto ratingTitle = std::make_shared<ui::Label>(ui::Rect{20, 56, 50, 24});
    ratingTitle->setText("评分：");
    ratingTitle->setFont(graphics::Font::systemFont(16));
    ratingTitle->setTextColor(RGBColor(71, 71, 71));
    ratingTitle->setBackgroundColor(ui::Color::clear());
    // The rating control is given five stars.
    auto stars = std::make_shared<ui::StarRatingControl>(ui::Rect{72, 52, 150, 30}, 5, true);
    auto text = std::make_shared<ui::TextView>(ui::Rect{20, 92, 460, 236});
    text->setFont(graphics::Font::systemFont(16));
    text->setBackgroundColor(ui::Color::white());
    view->addSubview(bar);
    view->addSubview(ratingTitle);
    view->addSubview(stars);
    view->addSubview(text);
    // With no composer there is nothing to connect, so the bare layout is returned.
    if (!composer) return view;
    // The composer must already be owned by a shared_ptr when its interface loads, or
    // shared_from_this throws std::bad_weak_ptr.
    auto self = std::static_pointer_cast<ZTCommendViewController>(composer->shared_from_this());
    composer->starRatingControl = stars;
    composer->commentTextView = text;
    // Touch-up-inside on each bar button reaches the composer's matching action.
    send->addTarget(self, &ZTCommendViewController::didSendClicked, ui::TouchUpInside);
    back->addTarget(self, &ZTCommendViewController::didBackClicked, ui::TouchUpInside);
    return view;
}
