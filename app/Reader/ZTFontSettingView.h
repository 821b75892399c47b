#pragma once
// The reader's font panel: a button for smaller and one for larger text.
// Made from its interface file "ZTFontSettingView".

#include <memory>

#include "app/Reader/ZTSettingPanel.h"
#include "platform/ui/Button.h"

class ZTFontSettingView : public ZTSettingPanel {
  public:
    using ZTSettingPanel::ZTSettingPanel;

    // The first object of the interface file, with `owner` as its owner.
    static std::shared_ptr<ZTFontSettingView> loadFromInterface(ui::Responder* owner);

    const std::shared_ptr<ui::Button>& smallFontButton() const { return smallFontButton_; }
    void setSmallFontButton(std::shared_ptr<ui::Button> b) { smallFontButton_ = std::move(b); }
    const std::shared_ptr<ui::Button>& largeFontButton() const { return largeFontButton_; }
    void setLargeFontButton(std::shared_ptr<ui::Button> b) { largeFontButton_ = std::move(b); }

    void setPosition(const ui::Rect& buttonFrame) override;
    // Action of both font buttons.
    void didChangeFontValue(ui::Control& sender);

    std::string typeName() const override { return "ZTFontSettingView"; }

  private:
    std::shared_ptr<ui::Button> smallFontButton_;
    std::shared_ptr<ui::Button> largeFontButton_;
};
