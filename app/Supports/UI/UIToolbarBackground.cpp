#include "app/Supports/UI/UIToolbarBackground.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/Toolbar.h"

namespace UIToolbarBackground {

void drawLayer(graphics::Painter& painter, const ui::Size& size) {
    auto image = graphics::ImageLibrary::imageNamed("DetailToolbar.png");
    if (!image) return;
    // The image is drawn upright with its bottom edge at the image's height,
    // as a flip about that line followed by a bottom-up image draw places it.
    const ui::Float imageHeight = image->size().height;
    painter.drawImage(*image, ui::Rect(0, imageHeight - size.height, size.width, size.height));
}

void install() {
    ui::Toolbar::setBackgroundDrawer(drawLayer);
}

}  // namespace UIToolbarBackground
