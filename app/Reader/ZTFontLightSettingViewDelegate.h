#pragma once
// What the font and brightness panels tell the reader. Every call is
// optional: a delegate that answers none leaves the panels inert.

#include "platform/ui/View.h"

class ZTFontLightSettingViewDelegate {
  public:
    virtual ~ZTFontLightSettingViewDelegate() = default;
    // 0.0 asks for smaller text, 1.0 for larger.
    virtual void settingViewDidChangeFontValue(ui::View& panel, float value) {}
    // The brightness slider's value.
    virtual void settingViewDidChangeLightValue(ui::View& panel, float value) {}
    // The panel asks to be closed.
    virtual void dismissFontLightSettingView(ui::View& panel) {}
};
