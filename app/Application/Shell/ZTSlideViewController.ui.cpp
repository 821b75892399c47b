// The shell's interface: the title bar across the top, the side bar of four
// buttons under it on the left, the content area beside it and the slide
// button on the content area's left edge, vertically centred on it.

#include "app/Application/Shell/ZTSlideViewController.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/Screen.h"

namespace {

using Shell = ZTSlideViewController;

// Side buttons stack from y 16 in steps of 88 + 8 = 96: tops at 16, 112, 208 and 304.
constexpr ui::Float kSideButtonTop = 16;
constexpr ui::Float kButtonHeight = 88;
constexpr ui::Float kButtonGap = 8;
// The slide button is 24 wide and 64 high; the y it starts at comes from this height.
constexpr ui::Size kSlideButtonSize{24, 64};
const ui::Color kSideBarColour = RGBColor(74, 48, 28);

// Entry i gives the tag and title of button i, so this order sets the order on screen.
constexpr struct {
    int tag;
    const char* title;
} kSideBarButtons[] = {
    {Shell::kBookshelfButtonTag, "本地书架"},
    {Shell::kStoreButtonTag, "书城"},
    {Shell::kPersonalCenterButtonTag, "用户中心"},
    {Shell::kSettingsButtonTag, "系统设置"},
};

graphics::ImagePtr image(const char* name) {
    return graphics::ImageLibrary::imageNamed(name);
}

// For index 2 the frame is {0, 16 + 2 * 96 = 208, 106, 88}. A selected button shows a dark title
// over mainSelBg.png, and an unselected one a light title over the side bar's colour.
std::shared_ptr<ui::Button> sideBarButton(int index) {
    const ui::Rect frame{0, kSideButtonTop + index * (kButtonHeight + kButtonGap),
                         Shell::kSideBarWidth, kButtonHeight};
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    button->setTag(kSideBarButtons[index].tag);
    button->setTitle(kSideBarButtons[index].title, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::boldSystemFont(17));
    button->setTitleColor(RGBColor(236, 226, 206), ui::ControlStateNormal);
    button->setTitleColor(RGBColor(92, 58, 30), ui::ControlStateSelected);
    button->setBackgroundImage(image("mainSelBg.png"), ui::ControlStateSelected);
    return button;
}

}  // namespace

// If the owner is not a shell, only the bare view tree is returned, with no outlets or targets.
ZT_INTERFACE_BUILDER(ZTSlideViewController) {
    auto* shell = dynamic_cast<ZTSlideViewController*>(owner);
    const ui::Rect frame = ui::Screen::main().applicationFrame();
    // Sized to the application frame but placed at the origin, since it fills its own window.
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, frame.width(), frame.height()});
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // The side bar is shorter than the screen; below it the same colour goes on.
    view->setBackgroundColor(kSideBarColour);

    auto navBar = std::make_shared<ui::View>(ui::Rect{0, 0, frame.width(), Shell::kTitleBarHeight});
    navBar->setAutoresizingMask(ui::FlexibleWidth);
    auto navBarBg = std::make_shared<ui::ImageView>(navBar->bounds());
    navBarBg->setImage(image("navBarBg.png"));
    navBarBg->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    navBar->addSubview(navBarBg);
    auto titleLabel = std::make_shared<ui::Label>(navBar->bounds());
    titleLabel->setAutoresizingMask(ui::FlexibleWidth);
    titleLabel->setBackgroundColor(ui::Color::clear());
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setFont(ui::Font::boldSystemFont(20));
    titleLabel->setTextColor(ui::Color::white());
    titleLabel->setText("本地书架");
    navBar->addSubview(titleLabel);

    // Starts at the portrait content size; updateLayout later sets the frame for the real
    // orientation. Clipping keeps a child's views inside the content area.
    auto container = std::make_shared<ui::View>(
        ui::Rect{Shell::kSideBarWidth, Shell::kTitleBarHeight, 768, 956});
    container->setClipsToBounds(true);

    auto slideView = std::make_shared<ui::View>(
        ui::Rect{0, Shell::kTitleBarHeight, Shell::kSideBarWidth, Shell::kSideBarHeight});
    auto sideBarBg = std::make_shared<ui::ImageView>(slideView->bounds());
    sideBarBg->setBackgroundColor(kSideBarColour);
    slideView->addSubview(sideBarBg);
    std::shared_ptr<ui::Button> buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = sideBarButton(i);
        slideView->addSubview(buttons[i]);
    }

    // y = (956 - 64) / 2 + 48 = 494, the same place updateLayout gives it in portrait.
    auto slideButton = std::make_shared<ui::Button>(
        ui::ButtonType::Custom,
        ui::Rect{Shell::kSideBarWidth, (956 - kSlideButtonSize.height) / 2 + Shell::kTitleBarHeight,
                 kSlideButtonSize.width, kSlideButtonSize.height});
    slideButton->setImage(image("drag.png"), ui::ControlStateNormal);

    // Hidden cover over the whole view; added last, so it sits above everything else.
    auto coverImageView = std::make_shared<ui::ImageView>(view->bounds());
    coverImageView->setHidden(true);

    // The order of adding sets the stacking: the side bar is above the content area, and the slide
    // button is above both.
    view->addSubview(navBar);
    view->addSubview(container);
    view->addSubview(slideView);
    view->addSubview(slideButton);
    view->addSubview(coverImageView);
    if (!shell) return view;
    // Needs the shell to be owned by a shared_ptr already, since addTarget takes the shared
    // pointer.
    auto self = std::static_pointer_cast<ZTSlideViewController>(shell->shared_from_this());
    shell->setOutlets(navBar, navBarBg, titleLabel, slideView, sideBarBg, container, slideButton,
                      coverImageView);
    // All four side buttons share one action, which tells them apart by tag.
    for (auto& button : buttons)
        button->addTarget(self, &ZTSlideViewController::didSelectButton, ui::TouchUpInside);
    slideButton->addTarget(self, &ZTSlideViewController::didClickBtn, ui::TouchUpInside);
    return view;
}
