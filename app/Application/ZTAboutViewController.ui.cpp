// The about page's interface: the logo centred near the top of the form
// sheet, the version under it, a short line on the application, and the
// update-check button at the bottom.

#include "app/Application/ZTAboutViewController.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

namespace {

// The form sheet's design size; the view stretches with the sheet.
constexpr ui::Float kWidth = 540;
constexpr ui::Float kHeight = 576;
constexpr ui::Float kLogoSide = 120;

}  // namespace

ZT_INTERFACE_BUILDER(ZTAboutViewController) {
    auto* about = dynamic_cast<ZTAboutViewController*>(owner);
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, kWidth, kHeight});
    view->setBackgroundColor(RGBColor(246, 243, 236));
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);

    // x = (540 − 120) / 2 = 210 and y = 96, so the logo ends at 216, above the version label at
    // 236.
    auto logo = std::make_shared<ui::ImageView>(
        ui::Rect{(kWidth - kLogoSide) / 2, 96, kLogoSide, kLogoSide});
    logo->setImage(graphics::ImageLibrary::imageNamed("onlylogo.png"));
    logo->setBackgroundColor(RGBColor(255, 255, 255));
    logo->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Flexible side margins keep the logo centred when the sheet's width changes.
    logo->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin);
    view->addSubview(logo);

    // Left without text here; it spans the whole width and centres what it is given.
    auto version = std::make_shared<ui::Label>(ui::Rect{0, 236, kWidth, 32});
    version->setTextAlignment(ui::TextAlignment::Center);
    version->setFont(graphics::Font::boldSystemFont(20));
    version->setTextColor(RGBColor(62, 71, 78));
    version->setBackgroundColor(ui::Color::clear());
    version->setAutoresizingMask(ui::FlexibleWidth);
    view->addSubview(version);

    // Inset 40 on each side, so the note is 460 wide.
    auto note = std::make_shared<ui::Label>(ui::Rect{40, 276, kWidth - 80, 48});
    note->setText("在书架上读书，在书城里找书。");
    note->setTextAlignment(ui::TextAlignment::Center);
    note->setFont(graphics::Font::systemFont(15));
    note->setTextColor(RGBColor(120, 120, 120));
    note->setBackgroundColor(ui::Color::clear());
    note->setAutoresizingMask(ui::FlexibleWidth);
    view->addSubview(note);

    auto check = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    // x = (540 − 220) / 2 = 160 and y = 576 − 140 = 436. The flexible top margin keeps the button
    // at the bottom of the sheet.
    check->setFrame(ui::Rect{(kWidth - 220) / 2, kHeight - 140, 220, 44});
    check->setTitle("检查更新", ui::ControlStateNormal);
    check->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin |
                               ui::FlexibleTopMargin);
    view->addSubview(check);

    // An owner that is not an about page gets the view with no outlets or action.
    if (!about) return view;
    auto self = std::static_pointer_cast<ZTAboutViewController>(about->shared_from_this());
    about->setLogoImageView(logo);
    about->setLblVersion(version);
    // The button holds the page through the shared pointer taken above.
    check->addTarget(self, &ZTAboutViewController::checkVersionUpdate, ui::TouchUpInside);
    return view;
}
