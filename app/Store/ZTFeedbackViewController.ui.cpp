// The feedback screen's interface, for a form sheet under a navigation bar:
// the header image behind the whole sheet and the conversation table on it.

#include "app/Store/ZTFeedbackViewController.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_INTERFACE_BUILDER(ZTFeedbackViewController) {
    auto* screen = dynamic_cast<ZTFeedbackViewController*>(owner);
    const ui::Rect sheet{0, 0, ui::ViewController::kFormSheetWidth,
                         ui::ViewController::kFormSheetHeight - 44};
    auto view = std::make_shared<ui::View>(sheet);
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view->setBackgroundColor(RGBColor(239, 239, 239));
    auto header = std::make_shared<ui::ImageView>(sheet);
    header->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    auto table = std::make_shared<ui::TableView>(sheet, ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    table->setBackgroundColor(ui::Color::clear());
    view->addSubview(header);
    view->addSubview(table);
    if (!screen) return view;
    auto self = std::static_pointer_cast<ZTFeedbackViewController>(screen->shared_from_this());
    table->setDataSource(self);
    table->setDelegate(self);
    screen->feedbackTableView = table;
    screen->headerBackground = header;
    return view;
}
