#pragma once
// Rows in sections on a scroll view. Only the rows on screen have cells;
// a cell scrolled away goes to the reuse pool of its identifier, where
// dequeueReusableCell finds it again. A tap selects a row; a sideways swipe
// on an editable row shows its delete button, whose press asks the data
// source to commit the delete, which in turn calls deleteRows.
//
//   auto cell = table.dequeueReusableCell("Cell");
//   if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle,
//   "Cell");

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableViewProtocols.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

enum class TableViewStyle { Plain, Grouped };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewCellSeparatorStyle { None, SingleLine };

class TableView : public ScrollView {
  public:
    static constexpr Float kDefaultRowHeight = 44;
    static constexpr Float kDefaultHeaderHeight = 22;
    static constexpr double kRowAnimationDuration = 0.3;

    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);

    TableViewStyle style() const { return style_; }
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> source) {
        dataSource_ = std::move(source);
    }
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return delegate_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    Float rowHeight() const { return rowHeight_; }
    void setRowHeight(Float height) { rowHeight_ = height; }
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    void setSeparatorColor(const Color& color) { separatorColor_ = color; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool on) { allowsSelectionDuringEditing_ = on; }
    const ViewPtr& tableHeaderView() const { return headerView_; }
    void setTableHeaderView(ViewPtr view);
    const ViewPtr& tableFooterView() const { return footerView_; }
    void setTableFooterView(ViewPtr view);

    // Asks the data source again for everything and rebuilds the rows shown.
    void reloadData();
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRowsInSection(int section) const;

    // The cell of a row on screen, or null.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& path) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(const Point& point) const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    Rect rectForRowAtIndexPath(const IndexPath& path) const;
    void scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position,
                                bool animated);

    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(const IndexPath& path, bool animated,
                              TableViewScrollPosition position = TableViewScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath& path, bool animated);

    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);
    // Shows (or hides, with nothing) the delete button of a row, as a swipe does.
    void showDeleteConfirmation(std::optional<IndexPath> path);
    std::optional<IndexPath> deleteConfirmationRow() const { return confirming_; }

    // The data source has already removed (added) the rows from its data.
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                TableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                TableViewRowAnimation animation);

    void layoutSubviews() override;
    std::string typeName() const override { return "TableView"; }

  protected:
    void contentOffsetDidChange() override { tile(); }

  private:
    struct Section {
        Float headerHeight = 0;
        ViewPtr headerView;
        std::vector<Float> rowHeights;
        std::vector<Float> rowTops;
    };
    void measure();
    void tile();
    void placeCell(TableViewCell& cell, const IndexPath& path);
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    bool countsMatch(const std::map<int, int>& change);
    void animateRowsAfterChange(std::map<IndexPath, std::shared_ptr<TableViewCell>> moved);
    void handleTap(GestureRecognizer& tap);
    void handleSwipe(GestureRecognizer& swipe);
    void commitDelete(const IndexPath& path);
    void selectFromUser(const IndexPath& path);

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    Float rowHeight_ = kDefaultRowHeight;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::fromWhite(0.88);
    bool allowsSelection_ = true;
    bool allowsSelectionDuringEditing_ = false;
    bool editing_ = false;
    ViewPtr headerView_;
    ViewPtr footerView_;
    std::vector<Section> sections_;
    Float rowsTop_ = 0;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> confirming_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    std::shared_ptr<SwipeGestureRecognizer> swipe_;
    bool loaded_ = false;
};

}  // namespace ui
