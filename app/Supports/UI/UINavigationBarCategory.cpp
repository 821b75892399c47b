/*
 * Adds custom buttons straight into a bar view. Each button is sized first and optionally dressed
 * in the stretched bar-button images. It is then placed by positionButton and added as a subview,
 * so the returned button is already in the bar.
 */
#include "app/Supports/UI/UINavigationBarCategory.h"

#include <algorithm>

#include "platform/graphics/ImageLibrary.h"

namespace UINavigationBarCategory {

namespace {

void dress(ui::Button& button, bool withBackgroundImage) {
    // Without the flag the button gets no background images. A missing asset leaves only that one
    // state undressed.
    if (!withBackgroundImage) return;
    auto normal = graphics::ImageLibrary::imageNamed("navbar_normal_button.png");
    auto highlighted = graphics::ImageLibrary::imageNamed("navbar_normal_highlighted_button.png");
    if (normal) button.setBackgroundImage(normal->stretchable(4, 4), ui::ControlStateNormal);
    if (highlighted) {
        button.setBackgroundImage(highlighted->stretchable(4, 4), ui::ControlStateHighlighted);
    }
}

}  // namespace

void positionButton(ui::View& bar, ui::View& button, int side) {
    const ui::Rect b = bar.bounds();
    ui::Rect f = button.frame();
    if (side == 1) {
        f = ui::Rect(b.width() - 10 - f.width(), f.y(), f.width(), f.height());
    } else {
        f = ui::Rect(10, f.y(), f.width(), 30);
    }
    // Centring uses the height chosen just above. A 44-high bar with a 30-high button gives y 7.
    f = ui::Rect(f.x(), (b.height() - f.height()) / 2, f.width(), f.height());
    button.setFrame(f);
}

std::shared_ptr<ui::Button> addButtonWithTitle(ui::View& bar, const std::string& title, int side,
                                               bool withBackgroundImage) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTitle(title, ui::ControlStateNormal);
    auto& label = *button->titleLabel();
    label.setFont(graphics::Font::boldSystemFont(graphics::Font::kSmallSystemFontSize));
    label.setShadowColor(ui::Color::black());
    label.setShadowOffset({0, -1});
    // The width is the title's width plus 20, clamped to 60–90. A title 55 wide gives 75, 30 gives
    // 60 and 100 gives 90.
    const ui::Float width = std::clamp<ui::Float>(label.sizeThatFits({}).width + 20, 60, 90);
    // The frame must be set before positionButton, because it reads the button's size.
    button->setFrame(ui::Rect(0, 0, width, 30));
    dress(*button, withBackgroundImage);
    positionButton(bar, *button, side);
    bar.addSubview(button);
    return button;
}

std::shared_ptr<ui::Button> addButtonWithImage(ui::View& bar, graphics::ImagePtr image, int side,
                                               bool withBackgroundImage) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // A null image gives a width of 0.
    const ui::Float width = image ? image->size().width : 0;
    button->setImage(std::move(image), ui::ControlStateNormal);
    button->setFrame(ui::Rect(0, 0, width, 30));
    dress(*button, withBackgroundImage);
    positionButton(bar, *button, side);
    bar.addSubview(button);
    return button;
}

}  // namespace UINavigationBarCategory
