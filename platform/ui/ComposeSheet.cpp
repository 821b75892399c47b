/*
 * A view controller that shows text from a callback in a non-editable text view, under a
 * navigation bar with a cancel item on the left and a done-style send item on the right. The
 * callbacks are moved into the bar items. The text is fetched again every time the page appears.
 */
#include "platform/ui/ComposeSheet.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"

namespace ui {

ComposeSheet::ComposeSheet(std::string title, std::function<void()> onCancel,
                           std::function<void()> onSend, std::function<std::string()> text)
    : text_(std::move(text)) {
    setTitle(title);
    navigationItem().setLeftBarButtonItem(
        std::make_shared<BarButtonItem>("取消", BarButtonItemStyle::Bordered, std::move(onCancel)));
    navigationItem().setRightBarButtonItem(
        std::make_shared<BarButtonItem>("发送", BarButtonItemStyle::Done, std::move(onSend)));
}

void ComposeSheet::loadView() {
    // Sized to the application frame, with flexible width and height so it follows later resizes.
    auto view = std::make_shared<TextView>(Screen::main().applicationFrame());
    view->setEditable(false);
    view->setFont(graphics::Font::systemFont(16));
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setView(view);
}

void ComposeSheet::viewWillAppear(bool) {
    // Does nothing when the view is not loaded or is not a TextView.
    if (auto text = std::dynamic_pointer_cast<TextView>(viewIfLoaded())) text->setText(text_());
}

}  // namespace ui
