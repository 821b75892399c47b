/*
 * Runs the scrolling shelf. reloadData fetches the edge views and row geometry from the data
 * source, resetContentSize turns the book count into a content height and layer frames, and each
 * layout hands both layers the visible part of the content in their own coordinates. Geometry is
 * cached and reread only on reload, while the book count is asked afresh each time. The layers
 * reach back through a raw parent pointer that the destructor clears.
 */
#include "app/Controllers/Book/BookShelf/Private/PBBookShelfView.h"

#include <algorithm>
#include <cmath>

#include "app/Controllers/Book/BookShelf/Private/PBBookViewContainerView.h"
#include "app/Controllers/Book/BookShelf/Private/PBCellContainerView.h"

namespace {

// Rounds up and gives 0 for a zero or negative divisor; 7 books at 3 a row give 3 rows.
int ceilDiv(ui::Float value, ui::Float by) {
    return by > 0 ? static_cast<int>(std::ceil(value / by)) : 0;
}

}  // namespace

PBBookShelfView::PBBookShelfView(const ui::Rect& frame) : ScrollView(frame) {
    const ui::Rect layerFrame{0, 0, frame.width(), 0};
    cellContainerView_ = std::make_shared<PBCellContainerView>(layerFrame);
    cellContainerView_->setParentBookShelfView(this);
    bookViewContainerView_ = std::make_shared<PBBookViewContainerView>(layerFrame);
    bookViewContainerView_->setParentBookShelfView(this);
    // Rows go in before books, so books draw over the planks.
    addSubview(cellContainerView_);
    addSubview(bookViewContainerView_);
}

PBBookShelfView::~PBBookShelfView() {
    // The layers are shared pointers handed out by getters and check their parent for null, so the
    // timer is stopped and both back pointers are cut before the shelf goes.
    bookViewContainerView_->stopScrollTimer();
    bookViewContainerView_->setParentBookShelfView(nullptr);
    cellContainerView_->setParentBookShelfView(nullptr);
}

void PBBookShelfView::ensureLayers() {
    // The recognizer needs the layer's shared pointer, which its
    // constructor does not have yet.
    if (!bookViewContainerView_->longPressRecognizer()) bookViewContainerView_->installLongPress();
}

void PBBookShelfView::setDataSource(std::weak_ptr<PBBookShelfViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    auto source = dataSource_.lock();
    // A null or expired source leaves the flag as it was.
    if (source && !source->respondsToMoveBook()) dragAndDropEnabled_ = false;
}

int PBBookShelfView::numberOfBooks() {
    auto source = dataSource();
    return source ? std::max(0, source->numberOfBooksInBookShelfView(*this)) : 0;
}

ui::Float PBBookShelfView::headerHeight() const {
    return headerView_ ? headerView_->frame().height() : 0;
}

bool PBBookShelfView::isRemoving() const {
    return bookViewContainerView_->isRemoving();
}

bool PBBookShelfView::isDragging() const {
    return bookViewContainerView_->isDragViewPickedUp();
}

void PBBookShelfView::reloadData() {
    ensureLayers();
    // The old edge views are dropped first, so a source that now returns null leaves none behind.
    for (auto* old : {&headerView_, &aboveTopView_, &belowBottomView_}) {
        if (*old) (*old)->removeFromSuperview();
        old->reset();
    }
    auto source = dataSource();
    if (source) {
        headerView_ = source->headerViewOfBookShelfView(*this);
        aboveTopView_ = source->aboveTopViewOfBookShelfView(*this);
        belowBottomView_ = source->belowBottomViewOfBookShelfView(*this);
        cellHeight_ = source->cellHeightOfBookShelfView(*this);
        cellMargin_ = source->cellMarginOfBookShelfView(*this);
        cellMarginRight_ = source->cellMarginRightOfBookShelfView(*this);
        bookViewBottomOffset_ = source->bookViewBottomOffsetOfBookShelfView(*this);
    }
    if (headerView_) addSubview(headerView_);
    if (aboveTopView_) insertSubview(aboveTopView_, 0);
    if (belowBottomView_) insertSubview(belowBottomView_, 0);
    cellContainerView_->reloadData();
    bookViewContainerView_->reloadData();
    resetContentSize();
    // An offset equal to the header height scrolls the header just out of view, with the first row
    // at the top.
    setContentOffset({0, headerHeight()});
    setNeedsLayout();
}

void PBBookShelfView::resetContentSize() {
    const ui::Float header = headerHeight();
    auto source = dataSource();
    numberOfBooksInCell_ =
        source ? std::max(1, source->numberOFBooksInCellOfBookShelfView(*this)) : 1;
    // Example: 10 books at 4 a row need 3 rows, but a 1004-high view with 250-high rows needs 5 to
    // be filled, so with a 50 header the content is 50 + 250 × 5 = 1300 high.
    numberOfCells_ = ceilDiv(numberOfBooks(), numberOfBooksInCell_);
    minNumberOfCells_ = ceilDiv(bounds().height(), cellHeight_);
    contentSizeHeight_ = header + cellHeight_ * std::max(numberOfCells_, minNumberOfCells_);
    const ui::Float width = frame().width();
    setContentSize({width, contentSizeHeight_});
    // The layers start under the header, so their y 0 is the top of row 0.
    const ui::Rect layers{0, header, width, contentSizeHeight_ - header};
    cellContainerView_->setFrame(layers);
    bookViewContainerView_->setFrame(layers);
    if (headerView_) headerView_->setFrame({0, 0, width, header});
    if (aboveTopView_) {
        const ui::Size size = aboveTopView_->frame().size;
        // The edge views keep their own size and sit just outside the content, above its top and
        // below its end, where pulling past either edge shows them.
        aboveTopView_->setFrame({0, -size.height, size.width, size.height});
    }
    if (belowBottomView_) {
        const ui::Size size = belowBottomView_->frame().size;
        belowBottomView_->setFrame({0, contentSizeHeight_, size.width, size.height});
    }
}

void PBBookShelfView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The orientation reload runs after the scroll view's own layout, so the new bounds set the
    // minimum row count.
    if (orientationChangeFlag_) {
        orientationChangeFlag_ = 0;
        cellContainerView_->reloadData();
        bookViewContainerView_->reloadData();
        resetContentSize();
    }
    const ui::Float header = headerHeight();
    const ui::Rect b = bounds();
    // Converts the window into layer coordinates by cutting off any header still on screen: with a
    // 50 header, a window at y 20 and 1000 high becomes y 0 and 970 high, and one at y 300 becomes
    // y 250.
    const ui::Rect visible{0, std::max<ui::Float>(b.y() - header, 0), b.width(),
                           b.height() - std::max<ui::Float>(header - b.y(), 0)};
    cellContainerView_->layoutForVisibleRect(visible);
    bookViewContainerView_->layoutForVisibleRect(visible);
}

void PBBookShelfView::didMoveToSuperview() {
    ScrollView::didMoveToSuperview();
    reloadData();
}

ui::ViewPtr PBBookShelfView::dequeueReuseableBookViewWithIdentifier(const std::string& identifier) {
    return bookViewContainerView_->dequeueReuseableBookViewWithIdentifier(identifier);
}

ui::ViewPtr PBBookShelfView::dequeueReuseableCellViewWithIdentifier(const std::string& identifier) {
    return cellContainerView_->dequeueReuseableCellViewWithIdentifier(identifier);
}

void PBBookShelfView::removeBookViewsAtIndexs(const std::set<int>& indexes, bool animate) {
    // The content is resized to the new count first. If the window then runs past the end it is
    // pulled back: an offset of 400 with a 1000 window and content shrunk to 1250 becomes 250.
    resetContentSize();
    const ui::Point offset = contentOffset();
    if (offset.y + bounds().height() > contentSize().height)
        setContentOffset({offset.x, contentSize().height - bounds().height()});
    bookViewContainerView_->removeBookViewsAtIndexs(indexes, animate);
}

void PBBookShelfView::insertBookViewsAtIndexs(const std::set<int>& indexes, bool animate) {
    resetContentSize();
    bookViewContainerView_->insertBookViewsAtIndexs(indexes, animate);
}

void PBBookShelfView::scrollToRow(int row, bool animate) {
    // Example: 250-high rows, 6 rows, no header, 1500 of content and a 1000 window put row 5 at
    // 1250, capped to 500.
    const int clamped = std::clamp(row, 0, std::max(0, numberOfCells_ - 1));
    const ui::Float y =
        std::min(headerHeight() + cellHeight_ * clamped, contentSizeHeight_ - bounds().height());
    setContentOffset({contentOffset().x, y}, animate);
}

void PBBookShelfView::adjustContentOffset() {
    const ui::Point offset = contentOffset();
    if (offset.y + bounds().height() > contentSizeHeight_)
        setContentOffset({offset.x, contentSizeHeight_ - bounds().height()});
}

const std::vector<ui::ViewPtr>& PBBookShelfView::visibleBookViews() const {
    return bookViewContainerView_->visibleBookViews();
}

const std::vector<ui::ViewPtr>& PBBookShelfView::visibleCells() const {
    return cellContainerView_->visibleCells();
}

ui::ViewPtr PBBookShelfView::bookViewAtIndex(int index) const {
    return bookViewContainerView_->visibleBookViewAtIndex(index);
}

ui::ViewPtr PBBookShelfView::cellAtRow(int row) const {
    const int first = cellContainerView_->firstVisibleRow();
    const auto& cells = cellContainerView_->visibleCells();
    // The cells follow firstVisibleRow in row order, so row 5 with first row 3 is cells[2].
    if (first < 0 || row < first || row - first >= static_cast<int>(cells.size())) return nullptr;
    return cells[row - first];
}
