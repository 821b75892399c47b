/*
 * Loads the brightness panel from its interface, puts its box under its button, dresses the slider
 * with its track and thumb images, enables only the theme button for the other mode, and passes
 * slider changes and theme taps on to the delegate.
 */
#include "app/Reader/ZTLightSettingView.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_DECLARE_INTERFACE(ZTLightSettingView)

std::shared_ptr<ZTLightSettingView> ZTLightSettingView::loadFromInterface(ui::Responder* owner) {
    ZT_LINK_INTERFACE(ZTLightSettingView);
    return ui::InterfaceBuilderRegistry::shared().load<ZTLightSettingView>("ZTLightSettingView",
                                                                           owner);
}

void ZTLightSettingView::setPosition(const ui::Rect& buttonFrame) {
    // The same point as the font panel uses, moved 60 points left: a button at x 300 that is 40
    // wide gives x 260.
    moveBox(buttonFrame.x() + buttonFrame.width() / 2 - 60,
            buttonFrame.y() + buttonFrame.height() + 49);
}

void ZTLightSettingView::setLightValue(float value) {
    // Does nothing while no slider is attached.
    if (lightSlider_) lightSlider_->setValue(value);
}

void ZTLightSettingView::changeThumbImage() {
    if (!lightSlider_) return;
    using graphics::ImageLibrary;
    auto minimum = ImageLibrary::imageNamed("light_slide_min.png");
    // Only the minimum track image is made stretchable, and only when it was found; a missing
    // image stays null and is set as it is.
    if (minimum) minimum = minimum->stretchable(20, 0);
    auto maximum = ImageLibrary::imageNamed("light_slide_max.png");
    auto thumb = ImageLibrary::imageNamed("lighthumb.png");
    // Normal and highlighted states get the same images, so the slider looks the same while it is
    // dragged.
    for (unsigned state : {ui::ControlStateNormal, ui::ControlStateHighlighted}) {
        lightSlider_->setMinimumTrackImage(minimum, state);
        lightSlider_->setMaximumTrackImage(maximum, state);
        lightSlider_->setThumbImage(thumb, state);
    }
}

void ZTLightSettingView::setNightMode(bool night) {
    // The button of the current mode is disabled: in night mode only the day button can be tapped,
    // in day mode only the night button.
    if (dayModeButton_) dayModeButton_->setEnabled(night);
    if (nightModeButton_) nightModeButton_->setEnabled(!night);
}

void ZTLightSettingView::didChangeLightValue(ui::Control& slider) {
    auto self = shared();
    // Only a slider's value is forwarded; any other sender is ignored.
    const auto* s = dynamic_cast<ui::Slider*>(&slider);
    if (!s) return;
    if (auto d = delegate()) d->settingViewDidChangeLightValue(*this, s->value());
}

// Either theme button only asks the delegate to close the panel; this method switches no mode
// itself.
void ZTLightSettingView::didChangeTheme(ui::Control& /*sender*/) {
    auto self = shared();
    if (auto d = delegate()) d->dismissFontLightSettingView(*this);
}
