/*
 * Creates the screen bar and inserts it into a view, and makes bar buttons with a shared
 * background image, titles from the reader strings and a touch-up action.
 */
#include "app/Reader/ZTScreenBar.h"

#include "app/Reader/ZTReaderStrings.h"
#include "platform/graphics/ImageLibrary.h"

std::shared_ptr<ZTBookNavBar> ZTAddScreenBar(ui::View& view) {
    auto bar = std::make_shared<ZTBookNavBar>();
    bar->setFrame({0, 18, 320, 40});
    view.insertSubview(bar, 100);
    return bar;
}

std::shared_ptr<ui::Button> ZTScreenBarButton(const std::string& key, std::function<void()> action,
                                              bool bold) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, 55, 32});
    button->setBackgroundImage(graphics::ImageLibrary::imageNamed("barBtn.png"),
                               ui::ControlStateNormal);
    button->setTitle(ZTReaderString(key), ui::ControlStateNormal);
    button->titleLabel()->setFont(bold ? ui::Font::boldSystemFont(13) : ui::Font::systemFont(12));
    // The action moves into the control's handler, which ignores the control passed to it.
    button->addAction([action = std::move(action)](ui::Control&) { action(); }, ui::TouchUpInside);
    return button;
}
