/*
 * Builds the white view with its screen bar, and wires a Back button only when the view is made
 * through initWithFrame.
 */
#include "app/Reader/ZTBookNavView.h"

#include "app/Reader/ZTScreenBar.h"

std::shared_ptr<ZTBookNavView> ZTBookNavView::initWithFrame(const ui::Rect& frame) {
    auto view = std::make_shared<ZTBookNavView>(frame);
    // Held weakly so that the button does not keep its own view alive.
    std::weak_ptr<ZTBookNavView> weak = view;
    view->navBar_->setLeftButton(ZTScreenBarButton("Back", [weak] {
        if (auto shown = weak.lock()) shown->onBack();
    }));
    return view;
}

ZTBookNavView::ZTBookNavView(const ui::Rect& frame) : View(frame) {
    setBackgroundColor(ui::Color::white());
    navBar_ = ZTAddScreenBar(*this);
}
