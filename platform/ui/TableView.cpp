/*
 * Lays out rows from a data source in a vertical scroll view and recycles cells by reuse
 * identifier. measure asks the data source and delegate for sections, headers and row heights, and
 * caches each row's top and height in sections_. tile then keeps visible_ in step with the rows
 * overlapping bounds(), recycling cells that scrolled off and asking for new ones. reloadData runs
 * both from scratch, and the first layoutSubviews triggers it. Selection is a single optional
 * index path, kept apart from the cells so it outlives their recycling.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/ui/Animator.h"

namespace ui {

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    setBackgroundColor(style == TableViewStyle::Grouped ? Color::fromRGB255(215, 217, 223)
                                                        : Color::white());
    setAlwaysBounceVertical(true);
    tap_ = std::make_shared<TapGestureRecognizer>();
    // Not cancelling touches lets cells still receive the touches that make up a tap.
    tap_->setCancelsTouchesInView(false);
    tap_->addAction([this](GestureRecognizer& g) { handleTap(g); });
    addGestureRecognizer(tap_);
    swipe_ = std::make_shared<SwipeGestureRecognizer>();
    swipe_->setDirection(SwipeDirectionLeft | SwipeDirectionRight);
    swipe_->addAction([this](GestureRecognizer& g) { handleSwipe(g); });
    addGestureRecognizer(swipe_);
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    delegate_ = delegate;
    // The same object also serves as the scroll view delegate; if it has already expired, the
    // scroll view gets none.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    // Only on-screen cells are updated here; tile applies the style to each newly shown cell.
    for (auto& [path, cell] : visible_)
        cell->setSeparator(style != TableViewCellSeparatorStyle::None, separatorColor_);
}

void TableView::setTableHeaderView(ViewPtr view) {
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = std::move(view);
    if (headerView_) addSubview(headerView_);
    if (loaded_) reloadData();
}

void TableView::setTableFooterView(ViewPtr view) {
    if (footerView_) footerView_->removeFromSuperview();
    footerView_ = std::move(view);
    if (footerView_) addSubview(footerView_);
    if (loaded_) reloadData();
}

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(sections_[section].rowHeights.size());
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto it = reusePool_.find(identifier);
    if (it == reusePool_.end() || it->second.empty()) return nullptr;
    // The pool is used last-in first-out. prepareForReuse runs before the cell is handed back, and
    // nullptr means the caller must make a new cell.
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    // A cell with an empty identifier is only removed, not pooled.
    if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::measure() {
    for (auto& s : sections_) {
        if (s.headerView) s.headerView->removeFromSuperview();
    }
    sections_.clear();
    auto ds = dataSource();
    auto d = tableDelegate();
    const Float width = bounds().width();
    // Worked layout: a 40-point table header, one section with delegate header height 20, and rows
    // of 44 and 60 give row tops of 60 and 104. The content height is then 164 before any footer.
    Float y = headerView_ ? headerView_->frame().height() : 0;
    if (headerView_) headerView_->setFrame({0, 0, width, headerView_->frame().height()});
    const int count = ds ? ds->numberOfSectionsInTableView(*this) : 0;
    for (int s = 0; s < count; ++s) {
        Section section;
        const std::string title = ds->titleForHeaderInSection(*this, s);
        auto headerHeight = d ? d->heightForHeaderInSection(*this, s) : std::nullopt;
        // Without a delegate height, a header takes kDefaultHeaderHeight only if the section has a
        // title. A height with no view and no title leaves blank space.
        section.headerHeight = headerHeight.value_or(title.empty() ? 0 : kDefaultHeaderHeight);
        if (section.headerHeight > 0) {
            section.headerView = d ? d->viewForHeaderInSection(*this, s) : nullptr;
            if (!section.headerView && !title.empty()) {
                auto label = std::make_shared<Label>();
                label->setText(title);
                label->setFont(graphics::Font::boldSystemFont(16));
                label->setBackgroundColor(Color::fromRGB255(160, 170, 180));
                label->setTextColor(Color::white());
                section.headerView = label;
            }
            if (section.headerView) {
                section.headerView->setFrame({0, y, width, section.headerHeight});
                addSubview(section.headerView);
            }
        }
        y += section.headerHeight;
        // Negative row counts count as zero; rows without a delegate height use rowHeight_.
        const int rows = std::max(0, ds->numberOfRowsInSection(*this, s));
        for (int r = 0; r < rows; ++r) {
            auto h = d ? d->heightForRowAtIndexPath(*this, {s, r}) : std::nullopt;
            section.rowTops.push_back(y);
            section.rowHeights.push_back(h.value_or(rowHeight_));
            y += section.rowHeights.back();
        }
        sections_.push_back(std::move(section));
    }
    if (footerView_) {
        footerView_->setFrame({0, y, width, footerView_->frame().height()});
        y += footerView_->frame().height();
    }
    // Content width follows the current bounds width, which layoutSubviews compares against to
    // detect a resize.
    setContentSize({width, y});
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& path) const {
    if (path.section < 0 || path.section >= numberOfSections()) return {};
    const auto& s = sections_[path.section];
    // Out-of-range paths give an empty rect, which scrollToRowAtIndexPath treats as nothing to do.
    if (path.row < 0 || path.row >= static_cast<int>(s.rowHeights.size())) return {};
    return {0, s.rowTops[path.row], bounds().width(), s.rowHeights[path.row]};
}

void TableView::placeCell(TableViewCell& cell, const IndexPath& path) {
    cell.setFrame(rectForRowAtIndexPath(path));
}

void TableView::tile() {
    if (!loaded_) return;
    const Rect visible = bounds();
    std::map<IndexPath, std::shared_ptr<TableViewCell>> keep;
    std::vector<IndexPath> wanted;
    for (int s = 0; s < numberOfSections(); ++s) {
        const auto& sec = sections_[s];
        for (int r = 0; r < static_cast<int>(sec.rowHeights.size()); ++r) {
            // A row is wanted when it overlaps the visible bounds; a row ending exactly at the top
            // edge is not. Row tops only increase within a section, so the first row starting at
            // or below the bottom edge ends that section's scan.
            if (sec.rowTops[r] + sec.rowHeights[r] <= visible.minY()) continue;
            if (sec.rowTops[r] >= visible.maxY()) break;
            wanted.push_back({s, r});
        }
    }
    // Cells still wanted stay in place; the rest go back to the pool.
    for (auto& [path, cell] : visible_) {
        if (std::find(wanted.begin(), wanted.end(), path) != wanted.end())
            keep[path] = cell;
        else
            recycle(cell);
    }
    visible_ = std::move(keep);
    auto ds = dataSource();
    if (!ds) return;
    for (const auto& path : wanted) {
        if (visible_.count(path)) continue;
        auto cell = ds->cellForRowAtIndexPath(*this, path);
        // A missing cell is logged and its row left blank; the next tile asks for it again.
        if (!cell) {
            foundation::logWarning("ui: table view data source gave no cell for %d/%d",
                                   path.section, path.row);
            continue;
        }
        // Placed without animation so the cell appears at its row at once.
        Animator::performWithoutAnimation([&] { placeCell(*cell, path); });
        cell->setSeparator(separatorStyle_ != TableViewCellSeparatorStyle::None, separatorColor_);
        cell->setSelected(selected_ == path, false);
        std::weak_ptr<TableViewCell> weakCell = cell;
        // The callbacks hold the cell weakly and look up its path when fired. They therefore act
        // on the row the cell shows at that moment, and do nothing once it is off screen.
        cell->setOnDeleteConfirmed([this, weakCell] {
            auto c = weakCell.lock();
            if (auto p = c ? indexPathForCell(c.get()) : std::nullopt) commitDelete(*p);
        });
        cell->setOnEditingControl([this, weakCell] {
            auto c = weakCell.lock();
            if (auto p = c ? indexPathForCell(c.get()) : std::nullopt) showDeleteConfirmation(*p);
        });
        cell->setEditingControlShown(editing_ && ds->canEditRowAtIndexPath(*this, path));
        cell->setEditing(editing_, false);
        // Index 0 puts cells behind the headers and the header and footer views already added.
        insertSubview(cell, 0);
        visible_[path] = cell;
        if (auto d = tableDelegate()) d->willDisplayCell(*this, *cell, path);
    }
}

void TableView::reloadData() {
    for (auto& [path, cell] : visible_) recycle(cell);
    visible_.clear();
    // Reloading drops the selection and any delete confirmation, since the same paths may now name
    // other rows.
    selected_.reset();
    confirming_.reset();
    loaded_ = true;
    measure();
    tile();
}

void TableView::layoutSubviews() {
    if (!loaded_) {
        reloadData();
        return;
    }
    // Row rects depend on width, so a width change re-measures and moves the kept cells before
    // tiling.
    if (contentSize().width != bounds().width()) {
        measure();
        for (auto& [path, cell] : visible_) placeCell(*cell, path);
    }
    tile();
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& path) const {
    auto it = visible_.find(path);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (auto& [path, c] : visible_) {
        if (c.get() == cell) return path;
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const Point& point) const {
    for (int s = 0; s < numberOfSections(); ++s) {
        const auto& sec = sections_[s];
        for (int r = 0; r < static_cast<int>(sec.rowHeights.size()); ++r) {
            // Hit testing is half-open, in content coordinates: a point on a row's bottom edge
            // belongs to the next row, and points in headers or footers give nullopt.
            if (point.y >= sec.rowTops[r] && point.y < sec.rowTops[r] + sec.rowHeights[r])
                return IndexPath{s, r};
        }
    }
    return std::nullopt;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (auto& [path, cell] : visible_) out.push_back(path);
    return out;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& [path, cell] : visible_) out.push_back(cell);
    return out;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position,
                                       bool animated) {
    const Rect row = rectForRowAtIndexPath(path);
    if (row.isEmpty()) return;
    const Float h = bounds().height();
    Float y = contentOffset().y;
    // For a view 400 high and a row spanning 500 to 544: Top gives 500, Middle gives 522 - 200 =
    // 322, and Bottom gives 144. None scrolls only when the row is partly hidden, just far enough
    // to show its hidden edge.
    switch (position) {
        case TableViewScrollPosition::Top:
            y = row.minY();
            break;
        case TableViewScrollPosition::Middle:
            y = row.midY() - h / 2;
            break;
        case TableViewScrollPosition::Bottom:
            y = row.maxY() - h;
            break;
        case TableViewScrollPosition::None:
            if (row.minY() < y)
                y = row.minY();
            else if (row.maxY() > y + h)
                y = row.maxY() - h;
            break;
    }
    const Float maxY = maximumContentOffset().y, minY = minimumContentOffset().y;
    // The offset is clamped to the scroll limits, so rows near either end may not reach the
    // requested spot.
    setContentOffset({contentOffset().x, std::clamp(y, minY, maxY)}, animated);
}

void TableView::selectRowAtIndexPath(const IndexPath& path, bool animated,
                                     TableViewScrollPosition position) {
    // Programmatic selection sends no delegate calls. The cell is marked only if it is on screen;
    // tile marks it when it appears.
    if (selected_ && *selected_ != path) deselectRowAtIndexPath(*selected_, animated);
    selected_ = path;
    if (auto cell = cellForRowAtIndexPath(path)) cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(path, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated) {
    // The stored selection is cleared only when it is this path.
    if (selected_ == path) selected_.reset();
    if (auto cell = cellForRowAtIndexPath(path)) cell->setSelected(false, animated);
}

void TableView::selectFromUser(const IndexPath& path) {
    auto d = tableDelegate();
    // The delegate may redirect the selection to another path or cancel it with nullopt; with no
    // delegate, the tapped path is used.
    auto target = d ? d->willSelectRowAtIndexPath(*this, path) : std::optional<IndexPath>(path);
    if (!target) return;
    if (selected_ && *selected_ != *target) {
        const IndexPath old = *selected_;
        deselectRowAtIndexPath(old, false);
        if (d) d->didDeselectRowAtIndexPath(*this, old);
    }
    selectRowAtIndexPath(*target, false);
    if (d) d->didSelectRowAtIndexPath(*this, *target);
}

void TableView::handleTap(GestureRecognizer& tap) {
    if (tap.state() != GestureState::Ended) return;
    if (confirming_) {
        // A tap while a delete confirmation is showing only dismisses it.
        showDeleteConfirmation(std::nullopt);
        return;
    }
    // Taps select nothing when selection is off, or while editing unless selection during editing
    // is allowed.
    if (!allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_)) return;
    if (auto path = indexPathForRowAtPoint(tap.locationInView(this))) selectFromUser(*path);
}

}  // namespace ui
