#include "app/Reader/ZTSettingPanel.h"

void ZTSettingPanel::moveBox(ui::Float centerX, ui::Float y) {
    if (!bkView_) return;
    ui::Rect f = bkView_->frame();
    f.origin = {centerX - f.width() / 2, y};
    bkView_->setFrame(f);
}

void ZTSettingPanel::touchesBegan(const ui::Touches& touches, const ui::Event& event) {
    for (const auto& touch : touches) {
        if (touch->view().get() != this) continue;
        // The panel may be released by its delegate while it is told.
        auto self = shared();
        if (auto delegate = delegate_.lock()) delegate->dismissFontLightSettingView(*this);
        return;
    }
    View::touchesBegan(touches, event);
}
