#pragma once
// The shelf's row layer: one row view per row in the window, each framed at
// its row rectangle, with an upper row always in front of the one below it
// (a row's plank reaches down over the next row). Rows that leave the window
// wait in pools by reuse identifier. Main thread only.

#include <map>
#include <string>
#include <vector>

#include "platform/ui/View.h"

class PBBookShelfView;

class PBCellContainerView : public ui::View {
  public:
    explicit PBCellContainerView(const ui::Rect& frame = {});

    void setParentBookShelfView(PBBookShelfView* shelf) { parentBookShelfView_ = shelf; }
    // Empties the window into the pools.
    void reloadData();
    // Brings the window of rows up to date with the visible rectangle (in
    // this layer's coordinates).
    void layoutForVisibleRect(const ui::Rect& visibleRect);
    ui::ViewPtr dequeueReuseableCellViewWithIdentifier(const std::string& identifier);

    int firstVisibleRow() const { return firstVisibleRow_; }
    int lastVisibleRow() const { return lastVisibleRow_; }
    const std::vector<ui::ViewPtr>& visibleCells() const { return visibleCells_; }
    ui::Rect rowRect(int row) const;
    std::string typeName() const override { return "PBCellContainerView"; }

  private:
    void addRow(int row, bool atTop);
    void removeRow(bool atTop);
    void enqueue(const ui::ViewPtr& view);

    PBBookShelfView* parentBookShelfView_ = nullptr;
    int firstVisibleRow_ = -1;
    int lastVisibleRow_ = -1;
    std::vector<ui::ViewPtr> visibleCells_;
    std::map<std::string, std::vector<ui::ViewPtr>> reuseableCells_;
};
