// The categories screen's interface: the title bar, the frame behind the
// two category tables, the tables and the book grid.

#include "app/Store/ZTClassificationViewController.h"

#include "platform/ui/InterfaceBuilderRegistry.h"

// Builds the category screen's view at portrait size, and hands the parts to the controller only
// when the owner is a ZTClassificationViewController.
ZT_INTERFACE_BUILDER(ZTClassificationViewController) {
    auto* screen = dynamic_cast<ZTClassificationViewController*>(owner);
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 768, 1004});
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    ZTClassificationViewController::InterfaceViews parts;
    parts.classBorderView = std::make_shared<ui::View>(ui::Rect{0, 43, 326, 882});
    parts.mainTable = std::make_shared<ui::TableView>(ui::Rect{0, 43, 161, 882});
    parts.secondaryTable = std::make_shared<ui::TableView>(ui::Rect{162, 43, 154, 882});
    parts.grid = std::make_shared<ui::GridView>(ui::Rect{320, 43, 448, 911});
    // Added in this order, so the border view lies beneath both tables and the grid; the title bar
    // is added after them, on top.
    for (const ui::ViewPtr& part : std::initializer_list<ui::ViewPtr>{
             parts.classBorderView, parts.mainTable, parts.secondaryTable, parts.grid})
        view->addSubview(part);
    parts.titleBar = ZTStoreTitleBar::make(768, "分类", false);
    view->addSubview(parts.titleBar.bar);
    // Any other owner gets the bare view, with its parts neither wired nor handed over.
    if (!screen) return view;
    auto self =
        std::static_pointer_cast<ZTClassificationViewController>(screen->shared_from_this());
    // Both tables point back to the same controller, which is why its callbacks tell them apart by
    // pointer.
    for (const auto& table : {parts.mainTable, parts.secondaryTable}) {
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    }
    parts.titleBar.shelfButton->addTarget(std::static_pointer_cast<ZTStoreListViewController>(self),
                                          &ZTStoreListViewController::didLocalShelfPressed,
                                          ui::TouchUpInside);
    // Handed over only after wiring; the controller installs them in viewDidLoad.
    screen->setInterfaceViews(std::move(parts));
    return view;
}
