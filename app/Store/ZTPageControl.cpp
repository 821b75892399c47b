/*
 * Gives the platform page control image dots. After every base layout, page change or image
 * change, each ImageView subview gets the highlighted or normal image. It also gets a frame 8
 * wide, and 10 or 8 high, centred where the base placed it.
 */
#include "app/Store/ZTPageControl.h"

#include <cmath>

#include "platform/ui/ImageView.h"

void ZTPageControl::setImagePageStateNormal(graphics::ImagePtr image) {
    normal_ = std::move(image);
    updateDots();
}

void ZTPageControl::setImagePageStateHighlighted(graphics::ImagePtr image) {
    highlighted_ = std::move(image);
    updateDots();
}

void ZTPageControl::setCurrentPage(int page) {
    ui::PageControl::setCurrentPage(page);
    updateDots();
}

void ZTPageControl::layoutSubviews() {
    ui::PageControl::layoutSubviews();
    updateDots();
}

void ZTPageControl::updateDots() {
    // With neither image set, the base control's own dots are left untouched.
    if (!normal_ && !highlighted_) return;
    const auto& dots = subviews();
    for (std::size_t i = 0; i < dots.size(); ++i) {
        auto* dot = dynamic_cast<ui::ImageView*>(dots[i].get());
        if (!dot) continue;
        const bool current = static_cast<int>(i) == currentPage();
        dot->setContentMode(ui::ContentMode::Center);
        dot->setImage(current ? highlighted_ : normal_);
        const ui::Float height = current ? 10 : 8;
        const ui::Point c = dot->center();
        // A dot centred at (50, 20) becomes {46, 15, 8, 10} when current and {46, 16, 8, 8}
        // otherwise.
        dot->setFrame({std::trunc(c.x - 4), std::ceil(c.y - height / 2), 8, height});
    }
}
