// The settings page's interface: a scroll view filling the page holds a
// centred panel with the account row (tip, sign-in and registration
// buttons) framed at the top, then rows for the review page, feedback and
// the about page, separated by divider lines, with a shadow along the
// panel's left edge.

#include "app/Application/ZTSettingsViewController.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

namespace {

// Design sizes; the page and scroll view stretch, and the panel stays 600 wide and centred.
constexpr ui::Float kPageWidth = 768;
constexpr ui::Float kPageHeight = 956;
constexpr ui::Float kPanelWidth = 600;
constexpr ui::Float kPanelTop = 40;
constexpr ui::Float kAccountHeight = 120;
constexpr ui::Float kRowHeight = 64;
constexpr ui::Float kInset = 24;

std::shared_ptr<ui::Button> textButton(const ui::Rect& frame, const std::string& title) {
    // The same title in both states, so pressing does not change it.
    auto button = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    button->setFrame(frame);
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitle(title, ui::ControlStateHighlighted);
    return button;
}

// A row of the panel: its caption on the left, a chevron on the right, the
// whole row one button.
std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, const std::string& text, double size,
                                    const ui::Color& colour) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(graphics::Font::systemFont(size));
    label->setTextColor(colour);
    label->setBackgroundColor(ui::Color::clear());
    // The labels take no touches, so a press anywhere on the row reaches the row button.
    label->setUserInteractionEnabled(false);
    return label;
}

std::shared_ptr<ui::Button> rowButton(ui::Float top, const std::string& caption) {
    auto row = std::make_shared<ui::Button>(ui::ButtonType::Custom,
                                            ui::Rect{0, top, kPanelWidth, kRowHeight});
    // The caption starts at 24 + 8 = 32. The chevron sits at 600 − 24 − 24 = 552 and is 24 wide.
    row->addSubview(rowLabel({kInset + 8, 0, 300, kRowHeight}, caption, 18, RGBColor(62, 71, 78)));
    row->addSubview(rowLabel({kPanelWidth - kInset - 24, 0, 24, kRowHeight}, "›", 26,
                             RGBColor(170, 160, 145)));
    return row;
}

std::shared_ptr<ui::View> divider(ui::Float top) {
    // A one-point line inset 24 on each side, 552 wide, at x = 24. Its tag makes initSubViews
    // paint the line pattern on it.
    auto line = std::make_shared<ui::View>(ui::Rect{kInset, top, kPanelWidth - 2 * kInset, 1});
    line->setTag(ZTSettingsViewController::kTagDivider);
    return line;
}

}  // namespace

ZT_INTERFACE_BUILDER(ZTSettingsViewController) {
    auto* page = dynamic_cast<ZTSettingsViewController*>(owner);
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, kPageWidth, kPageHeight});
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);

    auto scroll = std::make_shared<ui::ScrollView>(view->bounds());
    scroll->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    scroll->setBackgroundColor(ui::Color::clear());
    scroll->setAlwaysBounceVertical(true);
    view->addSubview(scroll);

    const int rows = 3;
    // 120 + 24 + 3 × 64 + 24 = 360. Adding a row means raising rows, or the new row falls outside
    // the panel.
    const ui::Float panelHeight = kAccountHeight + 24 + rows * kRowHeight + kInset;
    auto content = std::make_shared<ui::View>(
        ui::Rect{(kPageWidth - kPanelWidth) / 2, kPanelTop, kPanelWidth, panelHeight});
    content->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin);
    scroll->addSubview(content);

    auto frame = std::make_shared<ui::ImageView>(
        ui::Rect{kInset - 8, kInset - 8, kPanelWidth - 2 * kInset + 16, kAccountHeight - kInset + 16});
    frame->setTag(ZTSettingsViewController::kTagFrame);
    frame->setUserInteractionEnabled(false);
    content->addSubview(frame);

    auto tip = std::make_shared<ui::Label>(ui::Rect{kInset + 12, kInset + 24, 320, 44});
    tip->setText(ZTSettingsViewController::kSignedOutTip);
    tip->setFont(graphics::Font::boldSystemFont(20));
    tip->setTextColor(RGBColor(62, 71, 78));
    tip->setBackgroundColor(ui::Color::clear());
    content->addSubview(tip);


    // Login sits at 600 − 24 − 220 = 356 and sign-up at 600 − 24 − 110 = 466, both at y = 48 and
    // 100 wide, with a 10-point gap between them.
    const ui::Float buttonTop = kInset + 24;
    auto login = textButton({kPanelWidth - kInset - 220, buttonTop, 100, 44}, "登录");
    auto signup = textButton({kPanelWidth - kInset - 110, buttonTop, 100, 44}, "注册");
    content->addSubview(login);
    content->addSubview(signup);

    // Rows start at 144, 208 and 272. Each divider lies on the top edge of the row after it.
    ui::Float top = kAccountHeight + 24;
    auto rating = rowButton(top, "给岚舟读书评分");
    content->addSubview(rating);
    content->addSubview(divider(top + kRowHeight));
    auto feedback = rowButton(top + kRowHeight, "意见反馈");
    content->addSubview(feedback);
    content->addSubview(divider(top + 2 * kRowHeight));
    auto about = rowButton(top + 2 * kRowHeight, "关于岚舟读书");
    content->addSubview(about);

    // Ten points wide, just outside the panel's left edge, and as tall as the panel; its image is
    // set when the view loads.
    auto shadow = std::make_shared<ui::ImageView>(ui::Rect{-10, 0, 10, panelHeight});
    shadow->setTag(ZTSettingsViewController::kTagShadow);
    shadow->setUserInteractionEnabled(false);
    content->addSubview(shadow);

    // An owner that is not a settings page gets the view with no outlets or actions.
    if (!page) return view;
    auto self = std::static_pointer_cast<ZTSettingsViewController>(page->shared_from_this());
    // The argument order must match setOutlets: content, scroll, login, sign-up, tip.
    page->setOutlets(content, scroll, login, signup, tip);
    login->addTarget(self, &ZTSettingsViewController::didClickLogin, ui::TouchUpInside);
    signup->addTarget(self, &ZTSettingsViewController::didClickSignUp, ui::TouchUpInside);
    rating->addTarget(self, &ZTSettingsViewController::didRatingClicked, ui::TouchUpInside);
    feedback->addTarget(self, &ZTSettingsViewController::didFeedbackClicked, ui::TouchUpInside);
    about->addTarget(self, &ZTSettingsViewController::didAboutClicked, ui::TouchUpInside);
    return view;
}
