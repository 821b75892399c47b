#pragma once
// The shelf: books as covers standing on plank rows, several to a row, in a
// vertically scrolling view driven by a data source. Two layers of the
// content's size lie one over the other: the rows behind
// (PBCellContainerView) and the book views in front
// (PBBookViewContainerView). Only the rows in the window hold views; views
// that leave it wait in pools until the data source dequeues them again.
// A long press on a book picks it up for dragging (see the book layer).
// Main thread only.

#include <memory>
#include <set>
#include <vector>

#include "app/Controllers/Book/BookShelf/Private/PBBookShelfViewProtocols.h"
#include "platform/ui/ScrollView.h"

class PBCellContainerView;
class PBBookViewContainerView;

class PBBookShelfView : public ui::ScrollView {
  public:
    explicit PBBookShelfView(const ui::Rect& frame = {});
    ~PBBookShelfView() override;

    std::shared_ptr<PBBookShelfViewDataSource> dataSource() const { return dataSource_.lock(); }
    // A data source that moves no books turns drag and drop off for good.
    void setDataSource(std::weak_ptr<PBBookShelfViewDataSource> dataSource);
    void reloadData();
    // The next layout reloads both layers for the new row size.
    void oritationChangeReloadData() { orientationChangeFlag_ = 1; }

    ui::ViewPtr dequeueReuseableBookViewWithIdentifier(const std::string& identifier);
    ui::ViewPtr dequeueReuseableCellViewWithIdentifier(const std::string& identifier);
    // After the data source has dropped those books.
    void removeBookViewsAtIndexs(const std::set<int>& indexes, bool animate);
    // After the data source has added those books.
    void insertBookViewsAtIndexs(const std::set<int>& indexes, bool animate);
    void scrollToRow(int row, bool animate);
    void adjustContentOffset();

    const std::vector<ui::ViewPtr>& visibleBookViews() const;
    const std::vector<ui::ViewPtr>& visibleCells() const;
    // The visible view of a book index / a row, or null.
    ui::ViewPtr bookViewAtIndex(int index) const;
    ui::ViewPtr cellAtRow(int row) const;

    const ui::ViewPtr& headerView() const { return headerView_; }
    const ui::ViewPtr& aboveTopView() const { return aboveTopView_; }
    const ui::ViewPtr& belowBottomView() const { return belowBottomView_; }
    bool dragAndDropEnabled() const { return dragAndDropEnabled_; }
    bool scrollWhileDragingEnabled() const { return scrollWhileDragingEnabled_; }
    void setScrollWhileDragingEnabled(bool on) { scrollWhileDragingEnabled_ = on; }
    ui::Float cellHeight() const { return cellHeight_; }
    ui::Float cellMargin() const { return cellMargin_; }
    ui::Float cellMarginRight() const { return cellMarginRight_; }
    ui::Float bookViewBottomOffset() const { return bookViewBottomOffset_; }
    int numberOfBooksInCell() const { return numberOfBooksInCell_; }
    int numberOfCells() const { return numberOfCells_; }
    int minNumberOfCells() const { return minNumberOfCells_; }
    ui::Float contentSizeHeight() const { return contentSizeHeight_; }
    // The books the data source counts now (0 without one).
    int numberOfBooks();
    ui::Float headerHeight() const;

    const std::shared_ptr<PBBookViewContainerView>& bookViewContainerView() const {
        return bookViewContainerView_;
    }
    const std::shared_ptr<PBCellContainerView>& cellContainerView() const {
        return cellContainerView_;
    }
    // A removal animation is under way.
    bool isRemoving() const;
    // A book is picked up.
    bool isDragging() const;

    void resetContentSize();
    void layoutSubviews() override;
    void didMoveToSuperview() override;
    std::string typeName() const override { return "PBBookShelfView"; }

  private:
    void ensureLayers();

    std::weak_ptr<PBBookShelfViewDataSource> dataSource_;
    std::shared_ptr<PBBookViewContainerView> bookViewContainerView_;
    std::shared_ptr<PBCellContainerView> cellContainerView_;
    ui::ViewPtr headerView_;
    ui::ViewPtr aboveTopView_;
    ui::ViewPtr belowBottomView_;
    bool dragAndDropEnabled_ = true;
    bool scrollWhileDragingEnabled_ = true;
    ui::Float cellHeight_ = 0;
    ui::Float cellMargin_ = 0;
    ui::Float cellMarginRight_ = 0;
    ui::Float bookViewBottomOffset_ = 0;
    int numberOfBooksInCell_ = 1;
    int numberOfCells_ = 0;
    int minNumberOfCells_ = 0;
    ui::Float contentSizeHeight_ = 0;
    int orientationChangeFlag_ = 0;
};
