#pragma once
// What the font and brightness panels share: a visible box (`bkView`)
// inside an area that belongs to the panel, placed under the tool button
// that opened it; a touch on the area around the box asks to close it.

#include <memory>

#include "app/Reader/ZTFontLightSettingViewDelegate.h"
#include "platform/ui/View.h"

class ZTSettingPanel : public ui::View {
  public:
    using ui::View::View;

    const std::shared_ptr<ui::View>& bkView() const { return bkView_; }
    void setBkView(std::shared_ptr<ui::View> view) { bkView_ = std::move(view); }
    std::shared_ptr<ZTFontLightSettingViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZTFontLightSettingViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // `buttonFrame` is the tool button's frame in the reader bar.
    virtual void setPosition(const ui::Rect& buttonFrame) = 0;

    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;

  protected:
    // Moves the box keeping its size: centred on x, `y` from the top.
    void moveBox(ui::Float centerX, ui::Float y);

  private:
    std::shared_ptr<ui::View> bkView_;
    std::weak_ptr<ZTFontLightSettingViewDelegate> delegate_;
};
