// The user centre's interface: a top bar with its title, behind the book
// grid that the centre makes (the shell's own bar shows the title).

#include "app/Store/ZTPersonalCenterController.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_INTERFACE_BUILDER(ZTPersonalCenterController) {
    // Null when the builder runs for another owner; the view is then built the same way, but no
    // outlet is set (see the early return below).
    auto* centre = dynamic_cast<ZTPersonalCenterController*>(owner);
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 768, 958});
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view->setBackgroundColor(RGBColor(239, 239, 239));
    auto top = std::make_shared<ui::View>(ui::Rect{0, 0, 768, 53});
    // The bar image takes the bar's bounds, 768 by 53.
    auto image = std::make_shared<ui::ImageView>(top->bounds());
    image->setImage(graphics::ImageLibrary::imageNamed("navBarBg.png"));
    // Centred over the bar: 234 + 300 / 2 = 384, half of 768.
    auto title = std::make_shared<ui::Label>(ui::Rect{234, 8, 300, 30});
    title->setText("用户中心");
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setFont(graphics::Font::boldSystemFont(20));
    title->setTextColor(ui::Color::white());
    // Clear, so the bar image shows behind the title.
    title->setBackgroundColor(ui::Color::clear());
    top->addSubview(image);
    top->addSubview(title);
    view->addSubview(top);
    if (!centre) return view;
    centre->topBannerView = top;
    centre->topBannerImageView = image;
    centre->titleLabel = title;
    return view;
}
