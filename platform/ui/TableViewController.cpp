/*
 * Ties a controller to a table. Loading the view finds or makes the table and registers the
 * controller as both its data source and its delegate through weak pointers, so the table does not
 * keep the controller alive.
 */
#include "platform/ui/TableViewController.h"

#include "platform/ui/Screen.h"

namespace ui {

TableViewController::TableViewController(TableViewStyle style, std::string nibName)
    : ViewController(std::move(nibName)), style_(style) {}

std::shared_ptr<TableView> TableViewController::tableView() {
    view();
    return table_;
}

void TableViewController::loadView() {
    ViewController::loadView();
    // An interface file may give the table itself or a view holding one.
    table_ = std::dynamic_pointer_cast<TableView>(viewIfLoaded());
    if (!table_) {
        table_ = std::make_shared<TableView>(Screen::main().applicationFrame(), style_);
        table_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        setView(table_);
    }
    // shared_from_this requires that a shared_ptr already owns the controller when its view loads.
    auto self = std::dynamic_pointer_cast<TableViewController>(shared_from_this());
    table_->setDataSource(std::weak_ptr<TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<TableViewDelegate>(self));
}

void TableViewController::viewWillAppear(bool animated) {
    // Nothing is done if clearing is off or the view has not loaded.
    if (!clearsSelection_ || !table_) return;
    if (auto path = table_->indexPathForSelectedRow())
        table_->deselectRowAtIndexPath(*path, animated);
}

}  // namespace ui
