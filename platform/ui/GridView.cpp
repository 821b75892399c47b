/*
 * Lays items out in rows of equal slots on a scroll view and keeps cells only for the items in the
 * rows on screen. reloadData recycles every cell, has measure ask the data source for the item
 * count and slot size, rebuilds the column separators and calls tile. tile turns the bounds into a
 * range of item indices, recycles cells outside it and asks the data source for the missing ones.
 * layoutSubviews reloads on first layout or on a width change, and scrolling tiles through
 * contentOffsetDidChange. One optional selected index is shared by tap handling, select, deselect
 * and tile.
 */
#include "platform/ui/GridView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/Animator.h"

namespace ui {

GridView::GridView(const Rect& frame) : ScrollView(frame) {
    // Bouncing lets the grid be dragged even when its content is shorter than the view, and the
    // tap recognizer leaves touches to the cells as well.
    setAlwaysBounceVertical(true);
    tap_ = std::make_shared<TapGestureRecognizer>();
    tap_->setCancelsTouchesInView(false);
    tap_->addAction([this](GestureRecognizer& g) { handleTap(g); });
    addGestureRecognizer(tap_);
}

void GridView::setDelegate(std::weak_ptr<GridViewDelegate> delegate) {
    delegate_ = delegate;
    // The scroll view gets the same object as a weak pointer; a delegate that has already expired
    // leaves it empty.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

void GridView::setGridHeaderView(ViewPtr view) {
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = std::move(view);
    if (headerView_) addSubview(headerView_);
    // Before the first reload nothing is measured yet. The header's height shifts every row, so
    // visible cells are dropped and tiled again.
    if (loaded_) {
        measure();
        for (auto& [i, cell] : visible_) recycle(cell);
        visible_.clear();
        tile();
    }
}

void GridView::setGridFooterView(ViewPtr view) {
    if (footerView_) footerView_->removeFromSuperview();
    footerView_ = std::move(view);
    if (footerView_) addSubview(footerView_);
    // The footer sits below the rows, so the cells keep their places and only the content size and
    // frames change.
    if (loaded_) measure();
}

// Returns null for an unknown identifier or an empty pool, and the data source then makes a new
// cell; pooled cells come back last in, first out, with selection and highlight cleared.
std::shared_ptr<GridViewCell> GridView::dequeueReusableCell(const std::string& identifier) {
    auto it = reusePool_.find(identifier);
    if (it == reusePool_.end() || it->second.empty()) return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

void GridView::recycle(const std::shared_ptr<GridViewCell>& cell) {
    cell->removeFromSuperview();
    // A cell without an identifier is taken off screen and not pooled.
    if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
}

void GridView::measure() {
    auto ds = dataSource();
    // Without a data source the grid has no items and an empty slot size.
    count_ = ds ? ds->numberOfItemsInGridView(*this) : 0;
    cellSize_ = ds ? ds->portraitGridCellSizeForGridView(*this) : Size{};
    const Float columnsWidth = bounds().width() - leftPadding_ - rightPadding_;
    // Columns are the whole slots that fit, at least one: a width of 320 and a slot of 96 give
    // floor(3.33) = 3.
    perRow_ = cellSize_.width > 0 ? static_cast<std::size_t>(std::max<Float>(
                                        1, std::floor(columnsWidth / cellSize_.width)))
                                  : 1;
    // The columns share the whole width, as the separators between them do,
    // so no separator runs through a cell of the next column.
    columnWidth_ = std::max(cellSize_.width, columnsWidth / static_cast<Float>(perRow_));
    // Rows round up: 10 items at 3 per row take 4 rows.
    const std::size_t rows = (count_ + perRow_ - 1) / perRow_;
    const Float headerH = headerView_ ? headerView_->frame().height() : 0;
    const Float footerH = footerView_ ? footerView_->frame().height() : 0;
    // The content width is recorded so that layoutSubviews can notice a width change.
    setContentSize({bounds().width(), headerH + rows * cellSize_.height + footerH});
    placeHeaderAndFooter();
}

void GridView::placeHeaderAndFooter() {
    const Float width = bounds().width();
    const Float headerH = headerView_ ? headerView_->frame().height() : 0;
    if (headerView_) headerView_->setFrame({0, 0, width, headerH});
    if (footerView_) {
        const std::size_t rows = (count_ + perRow_ - 1) / perRow_;
        footerView_->setFrame(
            {0, headerH + rows * cellSize_.height, width, footerView_->frame().height()});
    }
}

// With 3 per row, index 7 is row 2, column 1: x is leftPadding_ plus one column width, y is the
// header height plus two slot heights.
Rect GridView::rectForItemAtIndex(std::size_t index) const {
    const Float headerH = headerView_ ? headerView_->frame().height() : 0;
    const std::size_t row = index / perRow_, column = index % perRow_;
    return {leftPadding_ + column * columnWidth_, headerH + row * cellSize_.height, columnWidth_,
            cellSize_.height};
}

void GridView::rebuildSeparators() {
    for (auto& s : separators_) s->removeFromSuperview();
    separators_.clear();
    // One line goes between each pair of adjacent columns, so a single column or an empty grid has
    // none.
    if (perRow_ < 2 || count_ == 0) return;
    // A column with more items gets a longer line: 7 items at 3 per row give 2 full rows and 1
    // extra item, so the first line spans 3 rows and the second 2.
    const std::size_t fullRows = count_ / perRow_, partial = count_ % perRow_;
    const Float top = (headerView_ ? headerView_->frame().height() : 0) + kSeparatorTop;
    const Float step = bounds().width() / perRow_;
    auto pattern = graphics::ImageLibrary::imageNamed("vDivideLine.png");
    // Fewer items than columns means fewer lines, and each line kept then spans at least one row.
    for (std::size_t i = 0; i < perRow_ - 1 && i < count_; ++i) {
        const std::size_t rows = fullRows + (i < partial ? 1 : 0);
        auto line = std::make_shared<View>(Rect(leftPadding_ + step * (i + 1), top, 1,
                                                cellSize_.height * rows - kSeparatorShortening));
        // Without the image the line is drawn light gray.
        if (pattern)
            line->setBackgroundPattern(pattern);
        else
            line->setBackgroundColor(Color::fromWhite(0.8));
        // Separators let taps through to the cells below.
        line->setUserInteractionEnabled(false);
        addSubview(line);
        separators_.push_back(line);
    }
}

void GridView::reloadData() {
    // Old cells are recycled before measuring, and the selection is cleared, since indices may now
    // name other items; loaded_ must be set before tile, which otherwise shows nothing.
    for (auto& [i, cell] : visible_) recycle(cell);
    visible_.clear();
    selected_.reset();
    loaded_ = true;
    measure();
    rebuildSeparators();
    tile();
}

void GridView::tile() {
    // Not loaded, no items or zero slot height: every cell goes, and the divisions below never see
    // a zero height.
    if (!loaded_ || count_ == 0 || cellSize_.height <= 0) {
        for (auto& [i, cell] : visible_) recycle(cell);
        visible_.clear();
        return;
    }
    const Rect visible = bounds();
    const Float headerH = headerView_ ? headerView_->frame().height() : 0;
    // Header 100, slot height 128, 3 per row, bounds 300 to 780: firstY 200 gives row 1 and index
    // 3; lastY 680 rounds up to 6 rows, so end is 18 or the item count.
    const Float firstY = std::max<Float>(0, visible.minY() - headerH);
    const std::size_t firstRow = static_cast<std::size_t>(firstY / cellSize_.height);
    const std::size_t first = firstRow * perRow_;
    // When only the header is on screen lastY is not positive and no cells are shown.
    const Float lastY = visible.maxY() - headerH;
    const std::size_t end =
        lastY <= 0
            ? 0
            : std::min(count_,
                       (static_cast<std::size_t>(std::ceil(lastY / cellSize_.height))) * perRow_);
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (it->first < first || it->first >= end) {
            recycle(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    auto ds = dataSource();
    // Without a data source the cells already in range stay and none are added.
    if (!ds) return;
    for (std::size_t i = first; i < end; ++i) {
        if (visible_.count(i)) continue;
        auto cell = ds->cellForItemAtIndex(*this, i);
        // A missing cell leaves its slot empty; the next tile asks for it again.
        if (!cell) {
            foundation::logWarning("ui: grid view data source gave no cell for %zu", i);
            continue;
        }
        const Rect slot = rectForItemAtIndex(i);
        // A cell with its own size is centred in the slot and floored to whole points (a 96 wide
        // cell in a 106.67 wide slot starts 5 points in); an empty size fills the slot.
        Size s = cell->frame().size;
        if (s.isEmpty()) s = slot.size;
        // Placing without animation keeps a reused cell from sliding over from its old frame.
        Animator::performWithoutAnimation([&] {
            cell->setFrame({std::floor(slot.x() + (slot.width() - s.width) / 2),
                            std::floor(slot.y() + (slot.height() - s.height) / 2), s.width,
                            s.height});
        });
        cell->setSelected(selected_ == i, false);
        // Index 0 puts cells under the header, footer and separators.
        insertSubview(cell, 0);
        visible_[i] = cell;
        if (auto d = gridDelegate()) d->willDisplayCell(*this, *cell, i);
    }
}

void GridView::layoutSubviews() {
    if (!loaded_) {
        reloadData();
        return;
    }
    // A new width can change the number of columns, so the grid reloads in full, which also clears
    // the selection.
    if (contentSize().width != bounds().width()) {
        reloadData();
        return;
    }
    placeHeaderAndFooter();
    tile();
}

std::shared_ptr<GridViewCell> GridView::cellForItemAtIndex(std::size_t index) const {
    auto it = visible_.find(index);
    return it == visible_.end() ? nullptr : it->second;
}

// Inverse of rectForItemAtIndex: with 3 columns of 106.67 and a header of 100, the point (250,
// 300) is column 2, row 1, index 5.
std::optional<std::size_t> GridView::indexForItemAtPoint(const Point& point) const {
    const Float headerH = headerView_ ? headerView_->frame().height() : 0;
    if (cellSize_.width <= 0 || cellSize_.height <= 0) return std::nullopt;
    const Float x = point.x - leftPadding_, y = point.y - headerH;
    if (x < 0 || y < 0) return std::nullopt;
    const auto column = static_cast<std::size_t>(x / columnWidth_);
    const auto row = static_cast<std::size_t>(y / cellSize_.height);
    // Points in the right padding fall past the last column and hit nothing.
    if (column >= perRow_) return std::nullopt;
    const std::size_t index = row * perRow_ + column;
    // Points past the last item, as in a short last row, hit nothing.
    return index < count_ ? std::optional(index) : std::nullopt;
}

std::vector<std::size_t> GridView::visibleCellIndices() const {
    std::vector<std::size_t> out;
    // The map keeps the indices in ascending order.
    for (auto& [i, cell] : visible_) out.push_back(i);
    return out;
}

void GridView::selectItemAtIndex(std::size_t index, bool animated,
                                 GridViewScrollPosition position) {
    // The delegate is not told here; an item off screen gets its selected look when tile makes its
    // cell.
    if (selected_ && *selected_ != index) deselectItemAtIndex(*selected_, animated);
    selected_ = index;
    if (auto cell = cellForItemAtIndex(index)) cell->setSelected(true, animated);
    if (position != GridViewScrollPosition::None) scrollToItemAtIndex(index, position, animated);
}

void GridView::deselectItemAtIndex(std::size_t index, bool animated) {
    // The selection is only cleared when it is this index, but a visible cell at the index is
    // unselected either way.
    if (selected_ == index) selected_.reset();
    if (auto cell = cellForItemAtIndex(index)) cell->setSelected(false, animated);
}

void GridView::scrollToItemAtIndex(std::size_t index, GridViewScrollPosition position,
                                   bool animated) {
    const Rect r = rectForItemAtIndex(index);
    const Float h = bounds().height();
    Float y = contentOffset().y;
    // Middle with a row at 356, 128 high, in a 480 high view gives 420 - 240 = 180. None scrolls
    // the least distance that shows the whole item, and not at all if it is already shown.
    if (position == GridViewScrollPosition::Top)
        y = r.minY();
    else if (position == GridViewScrollPosition::Middle)
        y = r.midY() - h / 2;
    else if (position == GridViewScrollPosition::Bottom)
        y = r.maxY() - h;
    else if (r.minY() < y)
        y = r.minY();
    else if (r.maxY() > y + h)
        y = r.maxY() - h;
    // Clamping keeps the first and last rows from scrolling past the content's edges.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

void GridView::handleTap(GestureRecognizer& tap) {
    // Only a finished tap selects.
    if (tap.state() != GestureState::Ended) return;
    auto index = indexForItemAtPoint(tap.locationInView(this));
    if (!index) return;
    auto d = gridDelegate();
    // The delegate may move the selection to another item or return nothing to cancel it.
    auto target = d ? d->willSelectItemAtIndex(*this, *index) : index;
    if (!target) return;
    // The old item is deselected and reported before the new one is selected.
    if (selected_ && *selected_ != *target) {
        const std::size_t old = *selected_;
        deselectItemAtIndex(old, false);
        if (d) d->didDeselectItemAtIndex(*this, old);
    }
    // No scroll position is given, so the grid does not move.
    selectItemAtIndex(*target, false);
    if (d) d->didSelectItemAtIndex(*this, *target);
}

}  // namespace ui
