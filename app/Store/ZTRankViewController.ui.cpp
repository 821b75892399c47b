// The rankings screen's interface: the title bar over the book grid (the
// tabs are made in code).

#include "app/Store/ZTRankViewController.h"

#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_INTERFACE_BUILDER(ZTRankViewController) {
    // Null for another owner: the view is built, but nothing is wired.
    auto* screen = dynamic_cast<ZTRankViewController*>(owner);
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 768, 1004});
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    auto grid = std::make_shared<ui::GridView>(ui::Rect{0, 43, 768, 930});
    view->addSubview(grid);
    auto bar = ZTStoreTitleBar::make(768, "排行榜", false);
    // The bar is added after the grid, so it is drawn above it.
    view->addSubview(bar.bar);
    if (!screen) return view;
    // Cast through the screen's own type to its store-list base, the class that the shelf button's
    // handler belongs to.
    auto self = std::static_pointer_cast<ZTStoreListViewController>(
        std::static_pointer_cast<ZTRankViewController>(screen->shared_from_this()));
    bar.shelfButton->addTarget(self, &ZTStoreListViewController::didLocalShelfPressed,
                               ui::TouchUpInside);
    screen->setInterfaceViews(std::move(bar), grid);
    return view;
}
