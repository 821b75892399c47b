// The shelf screen's interface: a plain view the size of the shell's
// content area; the shelf view is put into it when the screen loads.

#include "app/Controllers/Book/BookShelf/ZTBookshelfViewController.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_INTERFACE_BUILDER(ZTBookshelfViewController) {
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 768, 956});
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view->setBackgroundPattern(graphics::ImageLibrary::imageNamed("bg_tile.png"));
    return view;
}
