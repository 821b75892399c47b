/*
 * Builds custom buttons for bars. Some carry a title on the stretched bar-button images and others
 * show the caller's images; the bar-item builders wrap them in bar button items. Each builder
 * moves the caller's action into the button for touch up inside. The image-only overloads pass a
 * null highlighted image on to the full versions. The bar-item builders wrap what
 * actualButtonWithImage returns, so every image button is sized the same way.
 */
#include "app/Supports/UI/UIBarButtonItemButtons.h"

#include "app/Supports/UI/UIViewFrameEditing.h"
#include "platform/graphics/ImageLibrary.h"

namespace UIBarButtonItemButtons {

namespace {
graphics::ImagePtr stretchableNamed(const char* name) {
    auto image = graphics::ImageLibrary::imageNamed(name);
    // Null when the named asset is not found, instead of a stretched image.
    return image ? image->stretchable(4, 4) : nullptr;
}
}  // namespace

std::shared_ptr<ui::BarButtonItem> buttonWithTitle(const std::string& title,
                                                   ui::Control::Action action) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTitle(title, ui::ControlStateNormal);
    auto& label = *button->titleLabel();
    label.setFont(graphics::Font::boldSystemFont(graphics::Font::kSmallSystemFontSize));
    label.setShadowColor(ui::Color::black());
    label.setShadowOffset({0, -1});
    label.setTextColor(ui::Color::gray());
    // The grey background sits behind the two background images set next.
    button->setBackgroundColor(ui::Color::gray());
    button->setBackgroundImage(stretchableNamed("NavBarNormalButton.png"), ui::ControlStateNormal);
    button->setBackgroundImage(stretchableNamed("NavBarNormalButtonHighlighted.png"),
                               ui::ControlStateHighlighted);
    // The frame is fixed at 50 × 30 whatever the title's length, so a long title gets no more
    // room.
    button->setFrame(ui::Rect(0, 0, 50, 30));
    button->addAction(std::move(action), ui::TouchUpInside);
    return std::make_shared<ui::BarButtonItem>(button);
}

std::shared_ptr<ui::Button> actualButtonWithImage(graphics::ImagePtr image,
                                                  graphics::ImagePtr highlightedImage,
                                                  ui::Control::Action action) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setImage(std::move(image), ui::ControlStateNormal);
    // Only a non-null highlighted image is set, which lets the two-argument overload pass through
    // here with null.
    if (highlightedImage)
        button->setImage(std::move(highlightedImage), ui::ControlStateHighlighted);
    button->addAction(std::move(action), ui::TouchUpInside);
    button->sizeToFit();
    // The fitted width grows by 10 while the fitted height is kept. For example, a fitted width of
    // 24 becomes 34.
    UIViewFrameEditing::setFrameWidth(*button, UIViewFrameEditing::frameWidth(*button) + 10);
    return button;
}

std::shared_ptr<ui::Button> actualButtonWithImage(graphics::ImagePtr image,
                                                  ui::Control::Action action) {
    return actualButtonWithImage(std::move(image), nullptr, std::move(action));
}

std::shared_ptr<ui::BarButtonItem> buttonWithImage(graphics::ImagePtr image,
                                                   graphics::ImagePtr highlightedImage,
                                                   ui::Control::Action action) {
    return std::make_shared<ui::BarButtonItem>(
        actualButtonWithImage(std::move(image), std::move(highlightedImage), std::move(action)));
}

std::shared_ptr<ui::BarButtonItem> buttonWithImage(graphics::ImagePtr image,
                                                   ui::Control::Action action) {
    return buttonWithImage(std::move(image), nullptr, std::move(action));
}

}  // namespace UIBarButtonItemButtons
