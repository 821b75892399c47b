// The book-list screen's interface: the title bar with its back and shelf
// buttons over the book grid.

#include "app/Store/ZTBookListBooksViewController.h"

#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/Screen.h"

ZT_INTERFACE_BUILDER(ZTBookListBooksViewController) {
    auto* screen = dynamic_cast<ZTBookListBooksViewController*>(owner);
    // The root view and the grid use the portrait sizes; updateLayout resizes them for the current
    // orientation.
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 768, 1004});
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    auto grid = std::make_shared<ui::GridView>(ui::Rect{0, 43, 768, 930});
    view->addSubview(grid);
    auto bar = ZTStoreTitleBar::make(768, "书单", true);
    view->addSubview(bar.bar);
    // Without a ZTBookListBooksViewController owner the view comes back with its buttons unwired
    // and nothing handed over.
    if (!screen) return view;
    auto self = std::static_pointer_cast<ZTBookListBooksViewController>(screen->shared_from_this());
    bar.backButton->addTarget(self, &ZTBookListBooksViewController::didBack, ui::TouchUpInside);
    bar.shelfButton->addTarget(std::static_pointer_cast<ZTStoreListViewController>(self),
                               &ZTStoreListViewController::didLocalShelfPressed, ui::TouchUpInside);
    // The grid only becomes the list grid later, in viewDidLoad.
    screen->setInterfaceViews(std::move(bar), grid);
    return view;
}
