// The sign-in screen's interface: a plain table as large as a form sheet
// below its navigation bar.

#include "app/Controllers/Book/Login/ZTLoginTableViewController.h"

#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationBar.h"

ZT_INTERFACE_BUILDER(ZTLoginTableViewController) {
    const ui::Float height = ui::ViewController::kFormSheetHeight - ui::NavigationBar::kHeight;
    auto table = std::make_shared<ui::TableView>(
        ui::Rect{0, 0, ui::ViewController::kFormSheetWidth, height}, ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    return table;
}
