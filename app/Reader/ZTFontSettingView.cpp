/*
 * Loads the font panel from its registered interface, puts its box under the button that opened
 * it, and turns a tap on either font button into a value of 0 or 1 for the delegate.
 */
#include "app/Reader/ZTFontSettingView.h"

#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_DECLARE_INTERFACE(ZTFontSettingView)

std::shared_ptr<ZTFontSettingView> ZTFontSettingView::loadFromInterface(ui::Responder* owner) {
    ZT_LINK_INTERFACE(ZTFontSettingView);
    return ui::InterfaceBuilderRegistry::shared().load<ZTFontSettingView>("ZTFontSettingView",
                                                                          owner);
}

void ZTFontSettingView::setPosition(const ui::Rect& buttonFrame) {
    // The point handed to moveBox is the button's horizontal centre, 49 points below its bottom
    // edge; a button at {100, 20, 40, 30} gives (120, 99).
    moveBox(buttonFrame.x() + buttonFrame.width() / 2, buttonFrame.y() + buttonFrame.height() + 49);
}

void ZTFontSettingView::didChangeFontValue(ui::Control& sender) {
    auto self = shared();
    // Any sender other than the small button, the large one included, counts as asking for larger
    // text.
    const float value = &sender == smallFontButton_.get() ? 0.0f : 1.0f;
    if (auto d = delegate()) d->settingViewDidChangeFontValue(*this, value);
}
