// The cover page's interface: a plain page of the screen's size.

#include "app/Application/ZTCoverPageViewController.h"

#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/Screen.h"

ZT_INTERFACE_BUILDER(ZTCoverPageViewController) {
    auto view = std::make_shared<ui::View>(ui::Screen::main().bounds());
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view->setBackgroundColor(ui::Color::white());
    return view;
}
