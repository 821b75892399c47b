// The store home's interface: the title bar over the content view that
// holds the grid (made in code).

#include "app/Store/ZTBookStoreViewController.h"

#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_INTERFACE_BUILDER(ZTBookStoreViewController) {
    auto* screen = dynamic_cast<ZTBookStoreViewController*>(owner);
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 768, 1004});
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    ZTBookStoreViewController::InterfaceViews parts;
    // Starts at 43, just below the title bar.
    parts.contentView = std::make_shared<ui::View>(ui::Rect{0, 43, 768, 930});
    view->addSubview(parts.contentView);
    parts.titleBar = ZTStoreTitleBar::make(768, "书城", false);
    view->addSubview(parts.titleBar.bar);
    // An owner that is not a ZTBookStoreViewController gets the view with its shelf button unwired
    // and the parts never handed over.
    if (!screen) return view;
    // Down to the concrete controller and then up to the base that declares didLocalShelfPressed,
    // so the button targets the controller's own shared pointer.
    auto self = std::static_pointer_cast<ZTStoreListViewController>(
        std::static_pointer_cast<ZTBookStoreViewController>(screen->shared_from_this()));
    parts.titleBar.shelfButton->addTarget(self, &ZTStoreListViewController::didLocalShelfPressed,
                                          ui::TouchUpInside);
    screen->setInterfaceViews(std::move(parts));
    return view;
}
