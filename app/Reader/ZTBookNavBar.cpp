/*
 * Builds the reader's top bar by placing each part at a fixed spot. Buttons replace what was there
 * before. The title labels are made on first use and then only change their text.
 */
#include "app/Reader/ZTBookNavBar.h"

#include "platform/graphics/ImageLibrary.h"

namespace {

// Shared by the title and the detail title: white text on a clear background with a black shadow,
// centred.
std::shared_ptr<ui::Label> makeBarLabel(const ui::Rect& frame, const ui::Font& font) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setTextColor(ui::Color::white());
    label->setShadowColor(ui::Color::black());
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

}  // namespace

ZTBookNavBar::ZTBookNavBar() : View() {
    // Made with the bar's frame of this moment, which is empty; the image view
    // is never resized, as every owner places the bar afterwards.
    bgImgV_ = std::make_shared<ui::ImageView>(frame());
    addSubview(bgImgV_);
    setBgImage(graphics::ImageLibrary::imageNamed("navBarBg.png"));
}

void ZTBookNavBar::setBgImage(graphics::ImagePtr image) {
    bgImgV_->setImage(std::move(image));
}

void ZTBookNavBar::placeButton(std::shared_ptr<ui::Button>& slot,
                               std::shared_ptr<ui::Button> button, ui::Point center) {
    // The old button is removed from the bar first, so replacing a button never leaves two on the
    // same side.
    if (slot) slot->removeFromSuperview();
    slot = std::move(button);
    if (!slot) return;
    slot->setCenter(center);
    addSubview(slot);
}

void ZTBookNavBar::setLeftButton(std::shared_ptr<ui::Button> button) {
    // The buttons share the same height: y 19, with the left one centred at x 35 and the right one
    // at x 285.
    placeButton(leftButton_, std::move(button), {35, 19});
}

void ZTBookNavBar::setRightButton(std::shared_ptr<ui::Button> button) {
    placeButton(rightButton_, std::move(button), {285, 19});
}

void ZTBookNavBar::setTitle(const std::string& title) {
    // Made on the first call; later calls only change the text.
    if (!title_) {
        title_ = makeBarLabel({60, 11, 708, 18}, ui::Font::boldSystemFont(16));
        addSubview(title_);
    }
    title_->setText(title);
}

void ZTBookNavBar::setDetailTitle(const std::string& detailTitle) {
    if (!detailTitle_) {
        // When the detail title first appears, the title moves up to y 4 to make room. A title
        // made after the detail title stays at y 11, so set the title first.
        if (title_) {
            ui::Rect f = title_->frame();
            f.origin.y = 4;
            title_->setFrame(f);
        }
        detailTitle_ = makeBarLabel({60, 23, 200, 14}, ui::Font::systemFont(12));
        addSubview(detailTitle_);
    }
    detailTitle_->setText(detailTitle);
}
