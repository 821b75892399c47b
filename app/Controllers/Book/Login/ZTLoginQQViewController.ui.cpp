// The Tencent Weibo screen's interface: a web view as large as a form sheet
// below its navigation bar.

#include "app/Controllers/Book/Login/ZTLoginQQViewController.h"

#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationBar.h"

ZT_INTERFACE_BUILDER(ZTLoginQQViewController) {
    auto* screen = dynamic_cast<ZTLoginQQViewController*>(owner);
    const ui::Rect frame{0, 0, ui::ViewController::kFormSheetWidth,
                         ui::ViewController::kFormSheetHeight - ui::NavigationBar::kHeight};
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(ui::Color::white());
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    auto web = std::make_shared<ui::WebView>(frame);
    web->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view->addSubview(web);
    if (screen) screen->setWebView(web);
    return view;
}
