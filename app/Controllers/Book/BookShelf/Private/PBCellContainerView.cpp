/*
 * Keeps a window of row views that matches the visible rectangle, asking the shelf's data source
 * for each row view and handing rows that leave back to pools keyed by reuse identifier.
 * layoutForVisibleRect works out the wanted first and last row, then trims and extends the current
 * window at both ends, so rows already shown are neither rebuilt nor moved. visibleCells_ holds
 * the rows in top-to-bottom order, which removeRow relies on when it takes from either end.
 * reloadData empties the window, so the next layout adds every row afresh.
 */
#include "app/Controllers/Book/BookShelf/Private/PBCellContainerView.h"

#include <algorithm>
#include <cmath>

#include "app/Controllers/Book/BookShelf/Private/PBBookShelfView.h"
#include "platform/ui/Animator.h"

PBCellContainerView::PBCellContainerView(const ui::Rect& frame) : View(frame) {}

ui::Rect PBCellContainerView::rowRect(int row) const {
    // With no shelf the height is zero, so every row rectangle collapses to zero height at y 0.
    const ui::Float height = parentBookShelfView_ ? parentBookShelfView_->cellHeight() : 0;
    return {0, height * row, bounds().width(), height};
}

void PBCellContainerView::enqueue(const ui::ViewPtr& view) {
    view->removeFromSuperview();
    auto* reusable = dynamic_cast<PBReusableView*>(view.get());
    // A view with no reuse identifier is only taken off the layer; the find check keeps one view
    // from sitting twice in a pool.
    if (!reusable || reusable->reuseIdentifier().empty()) return;
    auto& pool = reuseableCells_[reusable->reuseIdentifier()];
    if (std::find(pool.begin(), pool.end(), view) == pool.end()) pool.push_back(view);
}

ui::ViewPtr PBCellContainerView::dequeueReuseableCellViewWithIdentifier(
    const std::string& identifier) {
    auto it = reuseableCells_.find(identifier);
    // A null result tells the data source to build a new view; the pool hands back the view
    // enqueued last.
    if (it == reuseableCells_.end() || it->second.empty()) return nullptr;
    auto view = it->second.back();
    it->second.pop_back();
    return view;
}

void PBCellContainerView::reloadData() {
    // The value -1 marks the window empty, so the next layout adds rows first to last instead of
    // diffing.
    firstVisibleRow_ = lastVisibleRow_ = -1;
    for (auto& cell : visibleCells_) enqueue(cell);
    visibleCells_.clear();
}

void PBCellContainerView::addRow(int row, bool atTop) {
    auto source = parentBookShelfView_ ? parentBookShelfView_->dataSource() : nullptr;
    if (!source) return;
    auto cell = source->bookShelfViewCellForRow(*parentBookShelfView_, row);
    if (!cell) return;
    ui::Animator::performWithoutAnimation([&] {
        cell->setAnchorPoint({0, 0});
        cell->setFrame(rowRect(row));
    });
    // A row's plank hangs into the row below it, so an upper row stays in front.
    if (atTop) {
        addSubview(cell);
        visibleCells_.insert(visibleCells_.begin(), cell);
    } else {
        insertSubview(cell, 0);
        visibleCells_.push_back(cell);
    }
}

void PBCellContainerView::removeRow(bool atTop) {
    if (visibleCells_.empty()) return;
    auto it = atTop ? visibleCells_.begin() : visibleCells_.end() - 1;
    auto cell = *it;
    visibleCells_.erase(it);
    enqueue(cell);
}

void PBCellContainerView::layoutForVisibleRect(const ui::Rect& visibleRect) {
    auto* shelf = parentBookShelfView_;
    auto source = shelf ? shelf->dataSource() : nullptr;
    const ui::Float height = shelf ? std::trunc(shelf->cellHeight()) : 0;
    if (!source || height <= 0) return;
    const ui::Float shadow = source->cellShadowHeightOfBookShelfView(*shelf);
    // Example: 10 books at 4 per row give (10 + 3) / 4 = 3 book rows; the max with 1 keeps the
    // division off zero.
    const int perRow = std::max(1, shelf->numberOfBooksInCell());
    const int bookRows = (shelf->numberOfBooks() + perRow - 1) / perRow;
    const int screenRows = static_cast<int>(std::ceil(shelf->bounds().height() / height));
    // The shadow is subtracted so a row whose shadow still reaches into view stays: y 250, shadow
    // 30, height 200 gives floor(220 / 200) = row 1.
    const int first = std::max(
        static_cast<int>(std::floor(std::max<ui::Float>(visibleRect.y() - shadow, 0) / height)), 0);
    // The window may run past the last book row up to as many rows as fill the shelf's height, so
    // empty rows are shown below the books.
    const int last = std::min(std::max(bookRows, screenRows) - 1,
                              static_cast<int>(std::floor(visibleRect.maxY() / height)));
    if (last < first) {
        reloadData();
        return;
    }
    if (firstVisibleRow_ < 0) {
        for (int row = first; row <= last; ++row) addRow(row, false);
    } else {
        // Steps: drop rows below the new last (from the bottom), add rows above the old first
        // (upward, at the top), drop rows above the new first (from the top), add rows below the
        // old last. Old 2..5 to new 4..7 removes rows 2 and 3 from the top, then adds 6 and 7 at
        // the bottom; old 2..5 to new 8..10 removes all four from the top, then adds 8 to 10.
        const int f0 = firstVisibleRow_, l0 = lastVisibleRow_;
        for (int row = l0; row >= std::max(last + 1, f0); --row) removeRow(false);
        for (int row = std::min(f0 - 1, last); row >= first; --row) addRow(row, true);
        for (int row = f0; row <= std::min({first - 1, l0, last}); ++row) removeRow(true);
        for (int row = std::max(l0 + 1, first); row <= last; ++row) addRow(row, false);
    }
    firstVisibleRow_ = first;
    lastVisibleRow_ = last;
}
