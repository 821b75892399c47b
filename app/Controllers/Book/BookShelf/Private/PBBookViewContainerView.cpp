/*
 * Front layer of the shelf, holding the book views for the rows in the window and running the
 * long-press drag, the auto-scroll and the remove and insert animations. visibleBookViews_ lists
 * the views of rows firstVisibleRow_ to lastVisibleRow_ in index order, so a book's place in it is
 * its slot counted from the window's first slot; lookups, drag moves and animations all index it
 * that way. Views that leave the window go to per-identifier pools. Drag state is set by pickUp,
 * carried along by each reorder and cleared by drop's completion or by reloadData.
 */
#include "app/Controllers/Book/BookShelf/Private/PBBookViewContainerView.h"

#include <algorithm>
#include <cmath>

#include "app/Controllers/Book/BookShelf/Private/PBBookShelfView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Animator.h"

namespace {

// Animations lay out subviews and keep taking touches, so the finger can go on dragging while
// books slide.
constexpr unsigned kDragOptions = ui::AnimationLayoutSubviews | ui::AllowUserInteraction;

int floorToInt(ui::Float value) {
    // Floors rather than truncates, so a point 10 above row 0 with 250-high rows is row -1, not
    // row 0.
    return static_cast<int>(std::floor(value));
}

bool isOdd(int value) {
    return value % 2 != 0;
}

}  // namespace

PBBookViewContainerView::PBBookViewContainerView(const ui::Rect& frame) : View(frame) {}

PBBookViewContainerView::~PBBookViewContainerView() {
    stopScrollTimer();
}

void PBBookViewContainerView::installLongPress() {
    auto self = std::static_pointer_cast<PBBookViewContainerView>(shared());
    // Needs the layer to be owned by a shared pointer; a second call adds nothing.
    if (!self || longPress_) return;
    longPress_ = std::make_shared<ui::LongPressGestureRecognizer>();
    longPress_->addTarget(self, &PBBookViewContainerView::handleLongPress);
    addGestureRecognizer(longPress_);
}

// --- Geometry ---

int PBBookViewContainerView::numberOfBooks() const {
    return parentBookShelfView_ ? parentBookShelfView_->numberOfBooks() : 0;
}

int PBBookViewContainerView::booksPerRow() const {
    return parentBookShelfView_ ? std::max(1, parentBookShelfView_->numberOfBooksInCell()) : 1;
}

ui::Float PBBookViewContainerView::rowHeight() const {
    return parentBookShelfView_ ? parentBookShelfView_->cellHeight() : 0;
}

ui::Rect PBBookViewContainerView::bookViewRect(const BookViewPostion& position) const {
    const auto* shelf = parentBookShelfView_;
    if (!shelf) return {};
    // Odd rows start at the right margin and even rows at the left. Example: bottom offset 230,
    // 250-high rows, 140 by 180 books, 30 spacing and right margin 87 put row 1, col 2 at x 87 + 2
    // × 170 = 427 and y 230 + 250 − 180 = 300, so a book's bottom lies the bottom offset below its
    // row's top.
    const ui::Float left = isOdd(position.row) ? shelf->cellMarginRight() : shelf->cellMargin();
    return {left + position.col * (bookViewWidth_ + bookViewSpacingWidth_),
            shelf->bookViewBottomOffset() + rowHeight() * position.row - bookViewHeight_,
            bookViewWidth_, bookViewHeight_};
}

BookViewPostion PBBookViewContainerView::bookViewPostionAtPoint(const ui::Point& point) const {
    const auto* shelf = parentBookShelfView_;
    const ui::Float height = std::trunc(rowHeight());
    if (!shelf || height <= 0) return {};
    BookViewPostion position;
    // The index may fall below 0 or past the book count, and a point in the gap right of a book
    // maps to that book's column; callers check with isPositionVisible or the slot rect.
    position.row = floorToInt(point.y / height);
    const ui::Float left = isOdd(position.row) ? shelf->cellMarginRight() : shelf->cellMargin();
    const ui::Float step = bookViewWidth_ + bookViewSpacingWidth_;
    position.col = step > 0 ? floorToInt((point.x - left) / step) : 0;
    position.index = position.row * booksPerRow() + position.col;
    return position;
}

bool PBBookViewContainerView::isPositionVisible(const BookViewPostion& position) const {
    return firstVisibleRow_ >= 0 && position.row >= firstVisibleRow_ &&
           position.row <= lastVisibleRow_ && position.index >= 0 &&
           position.index < numberOfBooks();
}

int PBBookViewContainerView::placeOfPosition(const BookViewPostion& position) const {
    // Holds because every row in the window but the last is full; with 4 a row and first row 2,
    // row 3 col 1 is place 5.
    return position.col + booksPerRow() * (position.row - firstVisibleRow_);
}

ui::ViewPtr PBBookViewContainerView::bookViewAtPoint(const ui::Point& point) const {
    const BookViewPostion position = bookViewPostionAtPoint(point);
    // Found by the slot grid, not the views' frames, so where a dragged or sliding view stands
    // does not matter.
    if (!isPositionVisible(position)) return nullptr;
    const int place = placeOfPosition(position);
    if (place < 0 || place >= static_cast<int>(visibleBookViews_.size())) return nullptr;
    return visibleBookViews_[place];
}

ui::Rect PBBookViewContainerView::bookViewRectAtPoint(const ui::Point& point) const {
    const ui::Rect rect = bookViewRect(bookViewPostionAtPoint(point));
    return rect.contains(point) ? rect : ui::Rect{};
}

ui::ViewPtr PBBookViewContainerView::visibleBookViewAtIndex(int index) const {
    const int place = index - firstIndexShown();
    if (firstVisibleRow_ < 0 || place < 0 || place >= static_cast<int>(visibleBookViews_.size()))
        return nullptr;
    return visibleBookViews_[place];
}

void PBBookViewContainerView::checkVisibleBookViewsValid() const {
    if (visibleBookViews_.empty()) return;
    const int firstTag = visibleBookViews_.front()->tag();
    for (std::size_t place = 0; place < visibleBookViews_.size(); ++place) {
        if (visibleBookViews_[place]->tag() != firstTag + static_cast<int>(place))
            foundation::logError("$$$$$$ checkVisibleBookViewsValid error");
    }
}

// --- The window of book views ---

void PBBookViewContainerView::enqueue(const ui::ViewPtr& view) {
    // Always taken off screen; only views with a non-empty reuse identifier are kept, and each
    // only once.
    view->removeFromSuperview();
    auto* reusable = dynamic_cast<PBReusableView*>(view.get());
    if (!reusable || reusable->reuseIdentifier().empty()) return;
    auto& pool = reuseableBookViews_[reusable->reuseIdentifier()];
    if (std::find(pool.begin(), pool.end(), view) == pool.end()) pool.push_back(view);
}

ui::ViewPtr PBBookViewContainerView::dequeueReuseableBookViewWithIdentifier(
    const std::string& identifier) {
    auto it = reuseableBookViews_.find(identifier);
    if (it == reuseableBookViews_.end() || it->second.empty()) return nullptr;
    auto view = it->second.back();
    it->second.pop_back();
    // A pooled view keeps the scale of an animation that was cut short.
    view->setTransform(ui::AffineTransform());
    return view;
}

void PBBookViewContainerView::clearWindow(bool pool) {
    for (auto& view : visibleBookViews_) {
        // The dragged view is never pooled here, as it may still be under the finger.
        if (pool && view != dragView_) {
            enqueue(view);
        } else {
            view->removeFromSuperview();
        }
    }
    visibleBookViews_.clear();
    // -1 marks no window, so the next layout builds it from scratch.
    firstVisibleRow_ = lastVisibleRow_ = -1;
}

void PBBookViewContainerView::reloadData() {
    auto* shelf = parentBookShelfView_;
    auto source = shelf ? shelf->dataSource() : nullptr;
    if (source) {
        const int perRow = std::max(1, source->numberOFBooksInCellOfBookShelfView(*shelf));
        bookViewWidth_ = source->bookViewWidthOfBookShelfView(*shelf);
        bookViewHeight_ = source->bookViewHeightOfBookShelfView(*shelf);
        // Spreads the books evenly between the margins: 768 − 40 − 40 − 4 × 150 = 88 over 3 gaps
        // gives 29.33. One book per row has no gaps.
        bookViewSpacingWidth_ =
            perRow == 1
                ? 0
                : (shelf->frame().width() - source->cellMarginOfBookShelfView(*shelf) -
                   source->cellMarginRightOfBookShelfView(*shelf) - perRow * bookViewWidth_) /
                      (perRow - 1);
    }
    stopScrollTimer();
    // A drag in progress is dropped at once: its scale is reset and it goes to the pool before the
    // window is emptied.
    if (dragView_) {
        dragView_->setTransform(ui::AffineTransform());
        enqueue(dragView_);
    }
    clearWindow(true);
    for (auto& view : tempVisibleBookViewCollector_) view->removeFromSuperview();
    tempVisibleBookViewCollector_.clear();
    isDragViewPickedUp_ = false;
    isDragViewRemovedFromVisibleBookViews_ = false;
    isBooksMoving_ = false;
    dragView_.reset();
    isRemoving_ = false;
    indexsOfBookViewToBeRemoved_.clear();
    indexsOfBookViewNotShown_.clear();
}

ui::ViewPtr PBBookViewContainerView::placeBookView(int index) {
    // Without animation, so a view from the pool jumps to its slot instead of sliding from its old
    // one.
    ui::AnimationsDisabledScope noAnimation;
    auto source = parentBookShelfView_->dataSource();
    ui::ViewPtr view = source->bookShelfViewBookViewAtIndex(*parentBookShelfView_, index);
    if (isDragViewPickedUp_ && index == pickUpPosition_.index) {
        // The dragged view stands for its slot; the one just handed out waits in the pool.
        if (view && view != dragView_) enqueue(view);
        isDragViewRemovedFromVisibleBookViews_ = false;
        return dragView_;
    }
    // A blank view stands in for a null one, so the window keeps one view per book.
    if (!view) view = std::make_shared<ui::View>();
    const int row = index / booksPerRow();
    view->setFrame(bookViewRect({row, index - row * booksPerRow(), index}));
    // During a removal, slots that are being removed or that a sliding book will fill get a frame
    // but stay off screen.
    if (!indexsOfBookViewToBeRemoved_.contains(index) && !indexsOfBookViewNotShown_.contains(index))
        addSubview(view);
    return view;
}

void PBBookViewContainerView::addRow(int row, bool atTop) {
    const int perRow = booksPerRow();
    const int books = numberOfBooks();
    std::vector<ui::ViewPtr> placed;
    for (int col = 0; col < perRow; ++col) {
        const int index = row * perRow + col;
        if (index < books) placed.push_back(placeBookView(index));
    }
    // Rows added during a removal go to a separate list, which the removal's finish takes off
    // screen along with the window.
    auto& list = isRemoving_ ? tempVisibleBookViewCollector_ : visibleBookViews_;
    list.insert(atTop ? list.begin() : list.end(), placed.begin(), placed.end());
}

void PBBookViewContainerView::takeOutOfWindow(const ui::ViewPtr& view) {
    if (isDragViewPickedUp_ && view == dragView_) {
        // It stays on screen under the finger.
        isDragViewRemovedFromVisibleBookViews_ = true;
        return;
    }
    enqueue(view);
}

void PBBookViewContainerView::removeRow(int row, bool atTop) {
    // A row holds perRow books except the last; 10 books at 4 a row leave 2 in row 2.
    const int inRow = std::clamp(numberOfBooks() - row * booksPerRow(), 0, booksPerRow());
    for (int i = 0; i < inRow && !visibleBookViews_.empty(); ++i) {
        auto it = atTop ? visibleBookViews_.begin() : visibleBookViews_.end() - 1;
        auto view = *it;
        visibleBookViews_.erase(it);
        takeOutOfWindow(view);
    }
}

void PBBookViewContainerView::layoutForVisibleRect(const ui::Rect& visibleRect) {
    visibleRect_ = visibleRect;
    auto source = parentBookShelfView_ ? parentBookShelfView_->dataSource() : nullptr;
    const ui::Float height = std::trunc(rowHeight());
    if (!source || height <= 0) return;
    const int perRow = booksPerRow();
    // Example: 250-high rows, 10 books at 4 a row and a window from 300 to 1300 give rows 1 to 2,
    // as row 2 is the last with books.
    const int first = std::max(floorToInt(visibleRect.y() / height), 0);
    const int last = std::min((numberOfBooks() + perRow - 1) / perRow - 1,
                              floorToInt(visibleRect.maxY() / height));
    if (last < first) {
        clearWindow(true);
        return;
    }
    if (firstVisibleRow_ < 0) {
        for (int row = first; row <= last; ++row) addRow(row, false);
    } else {
        // For each edge only the shrinking or the growing loop can run. Rows leaving at the bottom
        // are popped from the back and at the top from the front, and rows above are added
        // bottom-up at the front so the list stays in index order. When the ranges do not overlap,
        // every old row is dropped and every new one added.
        const int f0 = firstVisibleRow_, l0 = lastVisibleRow_;
        for (int row = l0; row >= std::max(last + 1, f0); --row) removeRow(row, false);
        for (int row = std::min(f0 - 1, last); row >= first; --row) addRow(row, true);
        for (int row = f0; row <= std::min({first - 1, l0, last}); ++row) removeRow(row, true);
        for (int row = std::max(l0 + 1, first); row <= last; ++row) addRow(row, false);
    }
    firstVisibleRow_ = first;
    lastVisibleRow_ = last;
}

// --- The drag ---

void PBBookViewContainerView::handleLongPress(ui::GestureRecognizer& recognizer) {
    const ui::Point point = recognizer.locationInView(this);
    switch (recognizer.state()) {
        case ui::GestureState::Began: {
            const bool onBook =
                std::any_of(visibleBookViews_.begin(), visibleBookViews_.end(),
                            [&](const ui::ViewPtr& view) { return view->frame().contains(point); });
            // Only a touch on a visible book's frame starts a drag, and only while drag and drop
            // is on.
            if (onBook && parentBookShelfView_ && parentBookShelfView_->dragAndDropEnabled())
                pickUp(point);
            break;
        }
        case ui::GestureState::Changed:
            if (isDragViewPickedUp_) {
                dragView_->setCenter(point);
                moveBooksIfNecessary();
                scrollIfNecessary();
            }
            break;
        default:
            // Every other state, such as an ended or cancelled press, drops the book and stops the
            // auto-scroll.
            if (isDragViewPickedUp_) drop();
            stopScrollTimer();
            break;
    }
}

void PBBookViewContainerView::pickUp(const ui::Point& point) {
    // The edit notification goes out before the slot checks below, so it is sent even when no book
    // ends up picked up.
    foundation::NotificationCenter::defaultCenter().post(kBookShelfEditNotifcation,
                                                         static_cast<const void*>(this));
    const BookViewPostion position = bookViewPostionAtPoint(point);
    const ui::Rect rect = bookViewRect(position);
    if (!rect.contains(point) || !isPositionVisible(position)) return;
    const int place = placeOfPosition(position);
    if (place < 0 || place >= static_cast<int>(visibleBookViews_.size())) return;
    dragView_ = visibleBookViews_[place];
    bringSubviewToFront(dragView_.get());
    ui::Animator::animate(kPickUpDuration, 0, kDragOptions, [&] {
        dragView_->setTransform(ui::AffineTransform::makeScale(kPickUpScale, kPickUpScale));
        dragView_->setCenter(point);
    });
    // pickUpPosition_ is the slot the dragged book now stands for and pickUpRect_ the home it
    // returns to on drop; both follow each reorder.
    pickUpPosition_ = position;
    pickUpRect_ = rect;
    isDragViewPickedUp_ = true;
    isDragViewRemovedFromVisibleBookViews_ = false;
}

void PBBookViewContainerView::drop() {
    auto self = std::static_pointer_cast<PBBookViewContainerView>(shared());
    auto view = dragView_;
    // The home is read at drop time, so it is the last slot the book was moved to.
    const ui::Point home{pickUpRect_.midX(), pickUpRect_.midY()};
    ui::Animator::animate(
        kDropDuration, 0, kDragOptions,
        [&] {
            view->setTransform(ui::AffineTransform());
            view->setCenter(home);
        },
        [weak = std::weak_ptr<PBBookViewContainerView>(self), view](bool) {
            auto layer = weak.lock();
            // A reload in between has already let go of the book.
            if (!layer || layer->dragView_ != view) return;
            layer->isDragViewPickedUp_ = false;
            // A book dragged out of the window was not pooled when its row left, so it is pooled
            // and taken off screen now that it has landed.
            if (layer->isDragViewRemovedFromVisibleBookViews_) {
                layer->isDragViewRemovedFromVisibleBookViews_ = false;
                layer->enqueue(view);
            }
            layer->dragView_.reset();
        });
}

void PBBookViewContainerView::moveBooksIfNecessary() {
    if (!dragView_) return;
    bringSubviewToFront(dragView_.get());
    const ui::Point center = dragView_->center();
    const BookViewPostion position = bookViewPostionAtPoint(center);
    const ui::Rect rect = bookViewRect(position);
    // Reorders only when the book's centre is inside a different, visible slot in a real column;
    // the column check keeps the right margin from reading as the next row's first slot.
    if (!rect.contains(center) || !isPositionVisible(position) || rect == pickUpRect_ ||
        position.col < 0 || position.col >= booksPerRow())
        return;
    animateBookViewToBookViewPostion(position, rect);
}

void PBBookViewContainerView::animateBookViewToBookViewPostion(const BookViewPostion& position,
                                                               const ui::Rect& rect) {
    // One move at a time: while books slide, further moves are ignored until the completion clears
    // the flag.
    if (isBooksMoving_ || visibleBookViews_.empty()) return;
    const bool wasRemoved = isDragViewRemovedFromVisibleBookViews_;
    isDragViewRemovedFromVisibleBookViews_ = false;
    // The old place may lie outside the window if its row has scrolled away; the clamps below then
    // take the view at the window's edge.
    const int from = placeOfPosition(pickUpPosition_);
    const int to = placeOfPosition(position);
    const int count = static_cast<int>(visibleBookViews_.size());
    const int fromIndex = pickUpPosition_.index;
    ui::ViewPtr anchor;
    auto self = std::static_pointer_cast<PBBookViewContainerView>(shared());
    ui::Animator::animate(
        kMoveDuration, 0, kDragOptions,
        [&] {
            isBooksMoving_ = true;
            // Moving forward, the books between the old and the new slot step back one. From place
            // 1 to 3, the books at 2 and 3 move to 1 and 2, the view at 1 leaves the list, and the
            // dragged view goes in at 3. Moving back, the books from the new slot up to the old
            // one step forward instead.
            if (fromIndex < position.index) {
                const int anchorPlace = std::clamp(std::max(from, 0), 0, count - 1);
                anchor = visibleBookViews_[anchorPlace];
                for (int p = from < 0 ? 0 : from + 1; p <= std::min(to, count - 1); ++p)
                    moveBookView(*visibleBookViews_[p], -1);
                visibleBookViews_.erase(visibleBookViews_.begin() + anchorPlace);
            } else {
                const int anchorPlace = std::clamp(std::min(from, count - 1), 0, count - 1);
                anchor = visibleBookViews_[anchorPlace];
                for (int p = std::max(to, 0); p <= std::min(from - 1, count - 1); ++p)
                    moveBookView(*visibleBookViews_[p], +1);
                visibleBookViews_.erase(visibleBookViews_.begin() + anchorPlace);
            }
            const int insertAt = std::clamp(to, 0, static_cast<int>(visibleBookViews_.size()));
            visibleBookViews_.insert(visibleBookViews_.begin() + insertAt, dragView_);
            auto* shelf = parentBookShelfView_;
            auto source = shelf ? shelf->dataSource() : nullptr;
            // The source moves its own element in step, so its indexes keep matching the views.
            if (source && source->respondsToMoveBook())
                source->bookShelfViewMoveBookFromIndex(*shelf, fromIndex, position.index);
            pickUpPosition_ = position;
            pickUpRect_ = rect;
        },
        [weak = std::weak_ptr<PBBookViewContainerView>(self), anchor, wasRemoved](bool) {
            auto layer = weak.lock();
            if (!layer) return;
            layer->isBooksMoving_ = false;
            // It slid out of the window.
            if (wasRemoved && anchor && anchor != layer->dragView_) anchor->removeFromSuperview();
        });
}

void PBBookViewContainerView::moveBookView(ui::View& view, int steps) {
    const int perRow = booksPerRow();
    const ui::Point center = view.center();
    const BookViewPostion position = bookViewPostionAtPoint(center);
    // Walks the slot grid in reading order: with 4 a row, col 0 moved by -1 lands on col 3 of the
    // row above.
    const int rowDelta = floorToInt(static_cast<ui::Float>(position.col + steps) / perRow);
    const int newCol = ((position.col + steps) % perRow + perRow) % perRow;
    ui::Float shift = 0;
    // Crossing an odd number of rows changes the row's parity, so the view also shifts by the
    // right margin minus the left margin. The shift is added when leaving an even row and
    // subtracted when leaving an odd one.
    if (isOdd(rowDelta) && parentBookShelfView_) {
        const ui::Float margins = std::trunc(parentBookShelfView_->cellMarginRight() -
                                             parentBookShelfView_->cellMargin());
        shift = isOdd(position.row) ? -margins : margins;
    }
    view.setCenter(
        {center.x + (bookViewWidth_ + bookViewSpacingWidth_) * (newCol - position.col) + shift,
         center.y + rowHeight() * rowDelta});
}

// --- Auto-scroll ---

void PBBookViewContainerView::stopScrollTimer() {
    if (scrollTimer_) scrollTimer_->invalidate();
    scrollTimer_.reset();
}

void PBBookViewContainerView::scrollIfNecessary() {
    if (!parentBookShelfView_ || !parentBookShelfView_->scrollWhileDragingEnabled() || !dragView_)
        return;
    // Restarted on every finger move, so the speed follows the book's current depth in the band.
    stopScrollTimer();
    // Depth is the book centre's distance from the window's top; near the bottom, the distance
    // from the bottom is passed instead.
    const ui::Float depth = dragView_->center().y - visibleRect_.y();
    if (depth < kAutoScrollBand) {
        startScrollTimer(true, depth);
    } else if (depth > visibleRect_.height() - kAutoScrollBand) {
        startScrollTimer(false, visibleRect_.height() - depth);
    }
}

// The deeper the book sits in the band, the faster the shelf runs, down to
// one point every half millisecond.
void PBBookViewContainerView::startScrollTimer(bool up, ui::Float depth) {
    // Example: 60 points inside the band gives 0.0075 / 10 = 0.00075 seconds. A book above the
    // window's top goes faster still, down to the floor.
    const double interval = std::max(0.0005, 0.0075 / ((kAutoScrollBand - depth) / 6));
    auto self = std::static_pointer_cast<PBBookViewContainerView>(shared());
    scrollTimer_ = foundation::RunLoop::main().scheduleTimer(
        interval, true,
        [weak = std::weak_ptr<PBBookViewContainerView>(self), up] {
            if (auto layer = weak.lock()) layer->dragScroll(up);
        },
        self);
}

void PBBookViewContainerView::dragScroll(bool up) {
    auto* shelf = parentBookShelfView_;
    if (!shelf || !dragView_) return;
    const ui::Point offset = shelf->contentOffset();
    const ui::Float height = visibleRect_.height();
    ui::Float step = 0;
    // Moves one point a tick and stops at the content's top or end. The top stop is offset 0, so
    // it can run up into the header.
    if (up && offset.y > 0) step = -1;
    if (!up && offset.y + height < shelf->contentSize().height) step = 1;
    if (step == 0) return;
    shelf->setContentOffset({offset.x, offset.y + step});
    const ui::Point center = dragView_->center();
    dragView_->setCenter({center.x, center.y + step});
    // The platform lays views out once per frame; the window of rows must
    // follow every step, as the moves below look at it.
    shelf->layoutIfNeeded();
    moveBooksIfNecessary();
}

// --- Removing and inserting ---

void PBBookViewContainerView::removeBookViewsAtIndexs(const std::set<int>& indexes, bool animate) {
    isRemoving_ = true;
    indexsOfBookViewToBeRemoved_ = indexes;
    // steps pairs each visible view with the slots it must slide back; it is shared so the delayed
    // slide can read it.
    auto steps = std::make_shared<std::vector<std::pair<ui::ViewPtr, int>>>();
    const int firstIndex = firstVisibleRow_ < 0 ? 0 : firstIndexShown();
    ui::Animator::animate(animate ? kRemoveShrinkDuration : 0, 0, kDragOptions, [&] {
        const int count = static_cast<int>(visibleBookViews_.size());
        int passed = 0;
        int next = 0;
        // Records views from next up to upTo with the current passed count and marks the slot each
        // lands on as not shown, so placeBookView adds no second view there.
        auto stepPlaces = [&](int upTo) {
            for (int p = next; p <= upTo && p < count; ++p) {
                steps->emplace_back(visibleBookViews_[p], -passed);
                indexsOfBookViewNotShown_.insert(firstIndex + p - passed);
            }
        };
        // Example: first index 0, six views, removing {1, 3}. Views 0 and 1 get step 0, views 2
        // and 3 step -1, and views 4 and 5 step -2, so 2 lands on 1, 4 on 2 and 5 on 3 while 1 and
        // 3 shrink away. Indexes above the window only add to passed; the first one past it ends
        // the loop.
        for (int index : indexes) {
            const int place = index - firstIndex;
            if (place < 0) {
                ++passed;
                continue;
            }
            if (place >= count) break;
            visibleBookViews_[place]->setTransform(ui::AffineTransform::makeScale(0.001, 0.001));
            stepPlaces(place);
            next = place + 1;
            ++passed;
        }
        stepPlaces(count - 1);
    });
    auto self = std::static_pointer_cast<PBBookViewContainerView>(shared());
    std::weak_ptr<PBBookViewContainerView> weak = self;
    // Empties the window without pooling, so the next layout asks the source afresh for every slot
    // under the new numbering.
    auto finish = [weak](bool) {
        auto layer = weak.lock();
        if (!layer) return;
        layer->indexsOfBookViewToBeRemoved_.clear();
        layer->indexsOfBookViewNotShown_.clear();
        layer->isRemoving_ = false;
        for (auto& view : layer->tempVisibleBookViewCollector_) view->removeFromSuperview();
        for (auto& view : layer->visibleBookViews_) view->removeFromSuperview();
        layer->tempVisibleBookViewCollector_.clear();
        layer->visibleBookViews_.clear();
        layer->firstVisibleRow_ = layer->lastVisibleRow_ = -1;
        if (layer->parentBookShelfView_) layer->parentBookShelfView_->setNeedsLayout();
    };
    foundation::RunLoop::main().performAfterDelay(
        self, animate ? kRemoveShrinkDuration + kRemoveSlideDelay : kRemoveSlideDelay,
        [weak, steps, animate, finish] {
            auto layer = weak.lock();
            // A reload during the shrink clears isRemoving_ and cancels the slide.
            if (!layer || !layer->isRemoving_) return;
            ui::Animator::animate(
                animate ? kRemoveSlideDuration : 0, 0, kDragOptions,
                [&] {
                    for (auto& [view, step] : *steps) layer->moveBookView(*view, step);
                },
                finish);
        });
}

void PBBookViewContainerView::insertBookViewsAtIndexs(const std::set<int>& indexes, bool animate) {
    if (!parentBookShelfView_ || !parentBookShelfView_->dataSource()) return;
    const int firstIndex = firstVisibleRow_ < 0 ? 0 : firstIndexShown();
    auto self = std::static_pointer_cast<PBBookViewContainerView>(shared());
    std::weak_ptr<PBBookViewContainerView> weak = self;
    // Runs after the slide. Each inserted index whose row is in the window gets a fresh view from
    // the source, placed at its slot at almost zero scale and grown to full size.
    auto grow = [weak, indexes, animate](bool) {
        auto layer = weak.lock();
        if (!layer || !layer->parentBookShelfView_) return;
        auto* shelf = layer->parentBookShelfView_;
        auto source = shelf->dataSource();
        if (!source) return;
        const int perRow = layer->booksPerRow();
        auto added = std::make_shared<std::vector<ui::ViewPtr>>();
        for (int index : indexes) {
            const int row = index / perRow;
            if (layer->firstVisibleRow_ < 0 || row < layer->firstVisibleRow_ ||
                row > layer->lastVisibleRow_)
                continue;
            auto view = source->bookShelfViewBookViewAtIndex(*shelf, index);
            if (!view) continue;
            ui::Animator::performWithoutAnimation([&] {
                view->setFrame(layer->bookViewRect({row, index - row * perRow, index}));
                view->setTransform(ui::AffineTransform::makeScale(0.001, 0.001));
            });
            layer->addSubview(view);
            added->push_back(view);
        }
        ui::Animator::animate(
            animate ? kInsertGrowDuration : 0, 0, kDragOptions,
            [&] {
                for (auto& view : *added) view->setTransform(ui::AffineTransform());
            },
            [weak, added](bool) {
                auto layer = weak.lock();
                if (!layer) return;
                // The grown views are pooled and the window is emptied, so the next layout places
                // every book from the source again.
                for (auto& view : *added) layer->enqueue(view);
                layer->clearWindow(true);
                if (layer->parentBookShelfView_) layer->parentBookShelfView_->setNeedsLayout();
            });
    };
    ui::Animator::animate(
        animate ? kInsertSlideDuration : 0, 0, kDragOptions,
        [&] {
            for (std::size_t p = 0; p < visibleBookViews_.size(); ++p) {
                const int index = firstIndex + static_cast<int>(p);
                // Each view slides forward by the number of inserted indexes at or below its own
                // index.
                const int before =
                    static_cast<int>(std::distance(indexes.begin(), indexes.upper_bound(index)));
                if (before > 0) moveBookView(*visibleBookViews_[p], before);
            }
        },
        grow);
}
