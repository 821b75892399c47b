#pragma once
// What a table view asks its data source and tells its delegate. Rows can
// be edited (swiped to delete) only where the data source says so: the
// default answers no, as a table whose data source commits no edits offers none.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

class TableView;

class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView& tableView) { return 1; }
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                                 const IndexPath& path) = 0;
    virtual std::string titleForHeaderInSection(TableView& tableView, int section) { return {}; }
    virtual bool canEditRowAtIndexPath(TableView& tableView, const IndexPath& path) {
        return false;
    }
    virtual void commitEditingStyle(TableView& tableView, TableViewCellEditingStyle style,
                                    const IndexPath& path) {}
};

class TableViewDelegate : public virtual ScrollViewDelegate {
  public:
    // Nothing: the table's row height.
    virtual std::optional<Float> heightForRowAtIndexPath(TableView& tableView,
                                                         const IndexPath& path) {
        return std::nullopt;
    }
    virtual std::optional<Float> heightForHeaderInSection(TableView& tableView, int section) {
        return std::nullopt;
    }
    virtual ViewPtr viewForHeaderInSection(TableView& tableView, int section) { return nullptr; }
    virtual void willDisplayCell(TableView& tableView, TableViewCell& cell, const IndexPath& path) {
    }
    // The row to select instead, or nothing to select none.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView& tableView,
                                                              const IndexPath& path) {
        return path;
    }
    virtual void didSelectRowAtIndexPath(TableView& tableView, const IndexPath& path) {}
    virtual void didDeselectRowAtIndexPath(TableView& tableView, const IndexPath& path) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView& tableView,
                                                                    const IndexPath& path) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButton(TableView& tableView,
                                                         const IndexPath& path) {
        return "删除";
    }
    virtual void willBeginEditingRowAtIndexPath(TableView& tableView, const IndexPath& path) {}
    virtual void didEndEditingRowAtIndexPath(TableView& tableView, const IndexPath& path) {}
};

}  // namespace ui
