/*
 * Lays cells out page by page in a paging scroll view and keeps cells only around the current
 * page. reloadData clears every cell, sizes the content to the page count and loads pages 0 and 1.
 * As the user scrolls, the view's own delegate callbacks run trackPage, which moves the current
 * page through setCurrentPage; that loads the pages beside it and unloads the pages two away. A
 * single-tap recognizer finds the loaded cell under the touch and reports its index to the
 * collection delegate.
 */
#include "app/Store/ZTCollectionView.h"

#include <algorithm>
#include <cmath>

ZTCollectionView::ZTCollectionView(const ui::Rect& frame) : ui::ScrollView(frame) {
    setPagingEnabled(true);
    setScrollEnabled(true);
    tap_ = std::make_shared<ui::TapGestureRecognizer>();
    tap_->setNumberOfTapsRequired(1);
    tap_->setNumberOfTouchesRequired(1);
    // Touches still reach the cells, so a tap does not cancel their own handling.
    tap_->setCancelsTouchesInView(false);
    tap_->addAction([this](ui::GestureRecognizer& g) { handleSingleTap(g); });
    addGestureRecognizer(tap_);
}

std::shared_ptr<ZTCollectionView> ZTCollectionView::create(const ui::Rect& frame) {
    auto view = std::make_shared<ZTCollectionView>(frame);
    view->wireDelegate();
    return view;
}

void ZTCollectionView::wireDelegate() {
    // An existing delegate is left in place, so wiring happens at most once.
    if (delegate()) return;
    auto self = std::static_pointer_cast<ZTCollectionView>(shared_from_this());
    setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
}

ui::Rect ZTCollectionView::cellFrameForIndex(std::uint32_t index) const {
    // Zero rows or columns count as 1, so the divisions below never divide by zero.
    const std::uint32_t r = std::max<std::uint32_t>(numberOfRows_, 1);
    const std::uint32_t c = std::max<std::uint32_t>(numberOfColumns_, 1);
    const std::uint32_t n = r * c;
    const std::uint32_t page = index / n, k = index % n;
    // Cells fill a page across first. Example: frame 768×262, 2 rows, 1 column: w =
    // (768-0-20-10)/2 = 369, h = (262-0-20-0)/1 = 242. Index 3 is page 1, k 1, across 1, down 0,
    // so x = 379 + 768 = 1147 and y = 0.
    const std::uint32_t across = k % r, down = k / r;
    const ui::Float W = frame().width(), H = frame().height();
    const ui::Float w = (W - kLeftMargin - kRightMargin - (r - 1) * kRowSpacing) / r;
    const ui::Float h = (H - kTopMargin - kBottomMargin - (c - 1) * kColumnSpacing) / c;
    return {kLeftMargin + across * (w + kRowSpacing) + page * W,
            kTopMargin + down * (h + kColumnSpacing), w, h};
}

void ZTCollectionView::reloadData() {
    wireDelegate();
    for (auto& cell : cellArray_)
        if (cell) cell->removeFromSuperview();
    cellArray_.clear();
    auto source = collectionDataSource();
    const std::uint32_t count = source ? source->numberOfItemsInCollectionView(*this) : 0;
    const std::uint32_t n = std::max<std::uint32_t>(cellsPerPage(), 1);
    // Rounded up: 5 items at 2 per page give 3 pages.
    pageCount_ = count / n + (count % n != 0 ? 1 : 0);
    setContentSize({frame().width() * pageCount_, frame().height()});
    setContentOffset({0, 0});
    // One null slot per item, so loadPage can fill slots by index.
    cellArray_.assign(count, nullptr);
    loadPage(0);
    // Pages past the last one give no range and are skipped, so 0 or 1 pages are fine.
    loadPage(1);
}

std::optional<std::pair<std::size_t, std::size_t>> ZTCollectionView::pageRange(int page) const {
    if (page < 0) return std::nullopt;
    const std::size_t n = cellsPerPage();
    const std::size_t first = n * static_cast<std::size_t>(page);
    const std::size_t end = std::min(n * (static_cast<std::size_t>(page) + 1), cellArray_.size());
    // end == 0 catches an empty list before end - 1 could wrap. Example: 2 per page and 5 items:
    // page 2 gives (4, 4), and page 3 gives first 6 > 4, so nothing.
    if (end == 0 || end - 1 < first) return std::nullopt;
    return std::pair{first, end - 1};
}

void ZTCollectionView::loadPage(int page) {
    auto range = pageRange(page);
    if (!range) return;
    auto source = collectionDataSource();
    for (std::size_t i = range->first; i <= range->second; ++i) {
        ui::Rect frame;
        // A loaded slot keeps its frame but gets a fresh cell from the data source, so loading a
        // page twice refreshes it.
        if (auto& old = cellArray_[i]) {
            frame = old->frame();
            old->removeFromSuperview();
        } else {
            frame = cellFrameForIndex(static_cast<std::uint32_t>(i));
        }
        auto cell =
            source ? source->collectionViewCellForItemAtIndex(*this, static_cast<std::uint32_t>(i))
                   : nullptr;
        // A null cell from the data source leaves the slot empty.
        if (cell) {
            cell->setFrame(frame);
            addSubview(cell);
        }
        cellArray_[i] = cell;
    }
}

void ZTCollectionView::unloadPage(int page) {
    auto range = pageRange(page);
    if (!range) return;
    for (std::size_t i = range->first; i <= range->second; ++i) {
        if (cellArray_[i]) cellArray_[i]->removeFromSuperview();
        cellArray_[i] = nullptr;
    }
}

void ZTCollectionView::setCurrentPage(std::uint32_t page) {
    if (page == currentPage_ || page > pageCount_) return;
    // The offset recorded here is what trackPage compares against to tell which way the user is
    // scrolling.
    lastScrollOffset_ = contentOffset().x;
    currentPage_ = page;
    const int p = static_cast<int>(page);
    loadPage(p);
    loadPage(p - 1);
    loadPage(p + 1);
    // Together with the loads above, at most three pages hold cells; at page 0 the call for page
    // -1 does nothing.
    unloadPage(p - 2);
    unloadPage(p + 2);
}

void ZTCollectionView::scrollToPage(int page) {
    if (page < 0 || page >= static_cast<int>(pageCount_) || page == static_cast<int>(currentPage_))
        return;
    setContentOffset({frame().width() * page, 0}, true);
}

void ZTCollectionView::trackPage() {
    const ui::Float W = frame().width();
    if (W <= 0) return;
    ui::Float x = contentOffset().x;
    // Example: width 768, last offset 0, moving right: x 389 becomes 384, which rounds to page 1,
    // while x 388 becomes 383 and stays on page 0.
    if (x < lastScrollOffset_)
        x += kPageSwitchBias;
    else if (x > lastScrollOffset_)
        x -= kPageSwitchBias;
    // A negative page (overscroll to the left) wraps to a huge unsigned
    // number, which setCurrentPage ignores.
    const auto page = static_cast<std::int32_t>(std::lround(x / W));
    if (static_cast<std::uint32_t>(page) != currentPage_)
        setCurrentPage(static_cast<std::uint32_t>(page));
}

void ZTCollectionView::scrollViewDidScroll(ui::ScrollView&) {
    trackPage();
}

void ZTCollectionView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    trackPage();
    setScrollEnabled(true);
}

std::optional<std::uint32_t> ZTCollectionView::indexOfCellAtPoint(const ui::Point& point) const {
    for (std::size_t i = 0; i < cellArray_.size(); ++i) {
        const auto& cell = cellArray_[i];
        if (cell && cell->frame().contains(point)) return static_cast<std::uint32_t>(i);
    }
    return std::nullopt;
}

void ZTCollectionView::handleSingleTap(ui::GestureRecognizer& recognizer) {
    // Only a finished tap selects.
    if (recognizer.state() != ui::GestureState::Ended) return;
    auto source = collectionDataSource();
    if (!source || source->numberOfItemsInCollectionView(*this) == 0) return;
    // Cell frames include their page's x offset, so the point is looked up in the view's own
    // coordinates.
    auto index = indexOfCellAtPoint(recognizer.locationInView(this));
    if (!index) return;
    if (auto d = collectionDelegate()) d->collectionViewDidSelectItemAtIndex(*this, *index);
}

ui::ViewPtr ZTCollectionView::cellAtIndex(std::uint32_t index) const {
    // Indexes past the item count give null as well.
    return index < cellArray_.size() ? cellArray_[index] : nullptr;
}

std::size_t ZTCollectionView::numberOfLoadedCells() const {
    return std::count_if(cellArray_.begin(), cellArray_.end(),
                         [](const ui::ViewPtr& cell) { return cell != nullptr; });
}
