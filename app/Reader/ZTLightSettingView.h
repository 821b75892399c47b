#pragma once
// The reader's brightness panel: a brightness slider and the day and night
// buttons. Made from its interface file "ZTLightSettingView".

#include <memory>

#include "app/Reader/ZTSettingPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

class ZTLightSettingView : public ZTSettingPanel {
  public:
    using ZTSettingPanel::ZTSettingPanel;

    static std::shared_ptr<ZTLightSettingView> loadFromInterface(ui::Responder* owner);

    const std::shared_ptr<ui::Slider>& lightSlider() const { return lightSlider_; }
    void setLightSlider(std::shared_ptr<ui::Slider> s) { lightSlider_ = std::move(s); }
    const std::shared_ptr<ui::Button>& dayModeButton() const { return dayModeButton_; }
    void setDayModeButton(std::shared_ptr<ui::Button> b) { dayModeButton_ = std::move(b); }
    const std::shared_ptr<ui::Button>& nightModeButton() const { return nightModeButton_; }
    void setNightModeButton(std::shared_ptr<ui::Button> b) { nightModeButton_ = std::move(b); }

    void setPosition(const ui::Rect& buttonFrame) override;
    // Sets the slider without telling anyone.
    void setLightValue(float value);
    void changeThumbImage();
    void setNightMode(bool night);

    // Actions: the slider's value change, and the theme buttons.
    void didChangeLightValue(ui::Control& slider);
    void didChangeTheme(ui::Control& sender);

    std::string typeName() const override { return "ZTLightSettingView"; }

  private:
    std::shared_ptr<ui::Slider> lightSlider_;
    std::shared_ptr<ui::Button> dayModeButton_;
    std::shared_ptr<ui::Button> nightModeButton_;
};
