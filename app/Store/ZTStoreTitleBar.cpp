/*
 * Builds the store's title bar: a background image, a centred white title, a right-hand "本地书架"
 * button and an optional left-hand "返回" button. make creates the views in that order, so the image
 * lies beneath the others, and then calls layout. layout places everything for a given width and
 * can be called again after a width change.
 */
#include "app/Store/ZTStoreTitleBar.h"

#include "platform/graphics/ImageLibrary.h"

namespace {

// Every bar button is 88 by 32 points and starts 5 points from the top.
constexpr ui::Float kButtonWidth = 88;
constexpr ui::Float kButtonHeight = 32;
constexpr ui::Float kButtonTop = 5;

// The buttons share the normal and highlighted background images and a white title; their x is
// fixed later by layout.
std::shared_ptr<ui::Button> barButton(const std::string& title) {
    auto button = std::make_shared<ui::Button>(
        ui::ButtonType::Custom, ui::Rect{0, kButtonTop, kButtonWidth, kButtonHeight});
    button->setBackgroundImage(graphics::ImageLibrary::imageNamed("NavBarNormalButton.png"),
                               ui::ControlStateNormal);
    button->setBackgroundImage(
        graphics::ImageLibrary::imageNamed("NavBarNormalButtonHighlighted.png"),
        ui::ControlStateHighlighted);
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    return button;
}

}  // namespace

ZTStoreTitleBar ZTStoreTitleBar::make(ui::Float width, const std::string& title, bool withBack) {
    ZTStoreTitleBar parts;
    parts.bar = std::make_shared<ui::View>(ui::Rect{0, 0, width, kHeight});
    parts.image = std::make_shared<ui::ImageView>(ui::Rect{0, 0, width, kHeight});
    parts.image->setImage(graphics::ImageLibrary::imageNamed("navBarBg.png"));
    parts.bar->addSubview(parts.image);
    parts.title = std::make_shared<ui::Label>(ui::Rect{0, 0, 300, 30});
    parts.title->setText(title);
    parts.title->setFont(graphics::Font::boldSystemFont(20));
    parts.title->setTextColor(ui::Color::white());
    parts.title->setBackgroundColor(ui::Color::clear());
    parts.title->setTextAlignment(ui::TextAlignment::Center);
    parts.bar->addSubview(parts.title);
    parts.shelfButton = barButton("本地书架");
    parts.bar->addSubview(parts.shelfButton);
    // Without withBack, backButton stays empty, and layout skips it.
    if (withBack) {
        parts.backButton = barButton("返回");
        parts.bar->addSubview(parts.backButton);
    }
    parts.layout(width);
    return parts;
}

// For example, at width 320 the title is centred at (160, 23), the shelf button starts at x = 320
// - 88 - 10 = 222, and the back button starts at x = 10.
void ZTStoreTitleBar::layout(ui::Float width) const {
    bar->setFrame({0, 0, width, kHeight});
    image->setFrame(bar->bounds());
    title->setCenter({width / 2, 23});
    shelfButton->setFrame({width - kButtonWidth - 10, kButtonTop, kButtonWidth, kButtonHeight});
    if (backButton) backButton->setFrame({10, kButtonTop, kButtonWidth, kButtonHeight});
}
