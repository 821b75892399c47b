#pragma once
// A controller whose view is a table it is the data source and delegate
// of. The table loads its rows when the view first appears, and the
// selection is cleared each time the view will appear.

#include <memory>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {

class TableViewController : public ViewController,
                            public TableViewDataSource,
                            public TableViewDelegate {
  public:
    explicit TableViewController(TableViewStyle style = TableViewStyle::Plain,
                                 std::string nibName = {});

    // Loads the view when needed.
    std::shared_ptr<TableView> tableView();
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool on) { clearsSelection_ = on; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(TableView& tableView, int section) override { return 0; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                         const IndexPath& path) override {
        return nullptr;
    }

  private:
    TableViewStyle style_;
    std::shared_ptr<TableView> table_;
    bool clearsSelection_ = true;
};

}  // namespace ui
