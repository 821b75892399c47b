// The registration screen's interface: a table as large as a form sheet
// below its navigation bar, and a header with the round picture button in
// the middle.

#include "app/Controllers/Book/Login/ZTRegistreZentavoController.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"

namespace {

// The header fits its parts: the picture spans 20 to 130, and the caption starts at 130 + 8 = 138
// and ends at 158, leaving 12 points below.
constexpr ui::Float kHeaderHeight = 170;
constexpr ui::Float kPictureSide = 110;
constexpr ui::Float kPictureTop = 20;

}  // namespace

// Builds the whole view for any owner. The picture's action and the outlets are attached only when
// the owner is a registration screen.
ZT_INTERFACE_BUILDER(ZTRegistreZentavoController) {
    auto* screen = dynamic_cast<ZTRegistreZentavoController*>(owner);
    const ui::Float width = ui::ViewController::kFormSheetWidth;
    // The navigation bar's height is subtracted because the screen sits inside a navigation
    // controller shown as a form sheet.
    const ui::Float height = ui::ViewController::kFormSheetHeight - ui::NavigationBar::kHeight;
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, width, height});
    view->setBackgroundColor(ui::Color::white());
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);

    auto table =
        std::make_shared<ui::TableView>(ui::Rect{0, 0, width, height}, ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view->addSubview(table);

    // The header is not added to the view here; it reaches the screen only through setHeaderView.
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, width, kHeaderHeight});
    header->setBackgroundColor(ui::Color::clear());
    auto picture = std::make_shared<ui::Button>(
        ui::ButtonType::Custom,
        ui::Rect{(width - kPictureSide) / 2, kPictureTop, kPictureSide, kPictureSide});
    picture->setImage(graphics::ImageLibrary::imageNamed("default_avatar.png"),
                      ui::ControlStateNormal);
    header->addSubview(picture);
    auto caption =
        std::make_shared<ui::Label>(ui::Rect{0, kPictureTop + kPictureSide + 8, width, 20});
    caption->setText("点击选择头像");
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setFont(graphics::Font::systemFont(14));
    caption->setTextColor(ui::Color::gray());
    caption->setBackgroundColor(ui::Color::clear());
    header->addSubview(caption);

    // Any other owner gets the bare view, with no action on the picture and no outlets set.
    if (!screen) return view;
    // shared_from_this needs the screen to be held by a shared_ptr already when its interface is
    // built.
    auto self = std::static_pointer_cast<ZTRegistreZentavoController>(screen->shared_from_this());
    picture->addTarget(self, &ZTRegistreZentavoController::_didChooseAvatarImageButtonPressed,
                       ui::TouchUpInside);
    screen->setChooseAvatarButton(picture);
    screen->setHeaderView(header);
    screen->setTableView(table);
    return view;
}
