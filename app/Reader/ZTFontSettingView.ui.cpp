// The font panel's interface: a box with a smaller-text and a larger-text
// button, inside an area as large as the screen in either orientation, so
// that a touch anywhere around the box reaches the panel.

#include "app/Reader/ZTFontSettingView.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

namespace {

std::shared_ptr<ui::Button> fontButton(const ui::Rect& frame, const std::string& title,
                                       double size) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::RoundedRect, frame);
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitleColor(RGBColor(62, 71, 78), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::boldSystemFont(size));
    return button;
}

}  // namespace

ZT_INTERFACE_BUILDER(ZTFontSettingView) {
    auto panel = std::make_shared<ZTFontSettingView>(ui::Rect{0, 0, 1024, 1024});
    panel->setBackgroundColor(ui::Color::clear());
    auto box = std::make_shared<ui::View>(ui::Rect{0, 0, 200, 64});
    box->setBackgroundColor(RGBColor(62, 71, 78).withAlpha(0.92));
    auto smaller = fontButton({12, 12, 82, 40}, "A-", 15);
    auto larger = fontButton({106, 12, 82, 40}, "A+", 20);
    box->addSubview(smaller);
    box->addSubview(larger);
    panel->addSubview(box);
    panel->setBkView(box);
    panel->setSmallFontButton(smaller);
    panel->setLargeFontButton(larger);
    smaller->addTarget(panel, &ZTFontSettingView::didChangeFontValue, ui::TouchUpInside);
    larger->addTarget(panel, &ZTFontSettingView::didChangeFontValue, ui::TouchUpInside);
    return panel;
}
