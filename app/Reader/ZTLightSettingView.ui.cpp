// The brightness panel's interface: a box with the brightness slider (0 to
// 1, the stored brightness) and the day and night buttons, which are wired
// to the theme action, inside an area as large as the screen.

#include "app/Reader/ZTLightSettingView.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

namespace {

std::shared_ptr<ui::Button> themeButton(const ui::Rect& frame, const std::string& title) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::RoundedRect, frame);
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitleColor(RGBColor(62, 71, 78), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::boldSystemFont(15));
    return button;
}

}  // namespace

ZT_INTERFACE_BUILDER(ZTLightSettingView) {
    auto panel = std::make_shared<ZTLightSettingView>(ui::Rect{0, 0, 1024, 1024});
    panel->setBackgroundColor(ui::Color::clear());
    auto box = std::make_shared<ui::View>(ui::Rect{0, 0, 300, 104});
    box->setBackgroundColor(RGBColor(62, 71, 78).withAlpha(0.92));
    auto slider = std::make_shared<ui::Slider>(ui::Rect{20, 12, 260, 30});
    slider->setMinimumValue(0);
    slider->setMaximumValue(1);
    auto day = themeButton({20, 54, 120, 38}, "日间");
    auto night = themeButton({160, 54, 120, 38}, "夜间");
    box->addSubview(slider);
    box->addSubview(day);
    box->addSubview(night);
    panel->addSubview(box);
    panel->setBkView(box);
    panel->setLightSlider(slider);
    panel->setDayModeButton(day);
    panel->setNightModeButton(night);
    slider->addTarget(panel, &ZTLightSettingView::didChangeLightValue, ui::ValueChanged);
    day->addTarget(panel, &ZTLightSettingView::didChangeTheme, ui::TouchUpInside);
    night->addTarget(panel, &ZTLightSettingView::didChangeTheme, ui::TouchUpInside);
    panel->changeThumbImage();
    return panel;
}
