#pragma once
// The shelf's book layer: one book view per book in the window's rows, the
// long press that picks a book up and drags it to another place (the other
// books slide aside, the shelf scrolls by itself near its top and bottom
// edges, the data source hears of each move), and the animations that take
// removed books away and make room for inserted ones. Main thread only.
//
// A long press takes a book only when it begins on one; the later events
// of that gesture move or drop the book wherever the finger is, so a book
// is never left picked up (with the scroll timer running) because the
// finger ended its drag where no book view lies.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Controllers/Book/BookShelf/Private/PBBookShelfViewProtocols.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/View.h"

class PBBookShelfView;

class PBBookViewContainerView : public ui::View {
  public:
    static constexpr double kPickUpDuration = 0.15;
    static constexpr double kDropDuration = 0.3;
    static constexpr double kMoveDuration = 0.3;
    static constexpr double kRemoveShrinkDuration = 0.15;
    static constexpr double kRemoveSlideDelay = 0.01;
    static constexpr double kRemoveSlideDuration = 0.3;
    static constexpr double kInsertSlideDuration = 0.3;
    static constexpr double kInsertGrowDuration = 0.25;
    static constexpr ui::Float kPickUpScale = 1.2;
    static constexpr ui::Float kAutoScrollBand = 40;

    explicit PBBookViewContainerView(const ui::Rect& frame = {});
    ~PBBookViewContainerView() override;

    void setParentBookShelfView(PBBookShelfView* shelf) { parentBookShelfView_ = shelf; }
    // Puts the long-press recognizer on the layer (once it is shared).
    void installLongPress();
    // Recomputes the book geometry, empties the window into the pools and
    // clears every drag and removal flag.
    void reloadData();
    void layoutForVisibleRect(const ui::Rect& visibleRect);
    ui::ViewPtr dequeueReuseableBookViewWithIdentifier(const std::string& identifier);

    void removeBookViewsAtIndexs(const std::set<int>& indexes, bool animate);
    void insertBookViewsAtIndexs(const std::set<int>& indexes, bool animate);

    // --- Geometry ---
    ui::Rect bookViewRect(const BookViewPostion& position) const;
    BookViewPostion bookViewPostionAtPoint(const ui::Point& point) const;
    bool isPositionVisible(const BookViewPostion& position) const;
    // The place of a position in visibleBookViews (may lie outside it).
    int placeOfPosition(const BookViewPostion& position) const;
    // The visible view of the position under the point, gap included.
    ui::ViewPtr bookViewAtPoint(const ui::Point& point) const;
    // The slot under the point, or the zero rectangle in a gap.
    ui::Rect bookViewRectAtPoint(const ui::Point& point) const;
    ui::ViewPtr visibleBookViewAtIndex(int index) const;
    void shrinkAnimationToPoint(const ui::Point& point, ui::View& view) {}
    void checkVisibleBookViewsValid() const;

    // --- The drag ---
    void handleLongPress(ui::GestureRecognizer& recognizer);
    void moveBooksIfNecessary();
    void scrollIfNecessary();
    void dragScroll(bool up);
    void stopScrollTimer();

    int firstVisibleRow() const { return firstVisibleRow_; }
    int lastVisibleRow() const { return lastVisibleRow_; }
    const std::vector<ui::ViewPtr>& visibleBookViews() const { return visibleBookViews_; }
    const ui::Rect& visibleRect() const { return visibleRect_; }
    ui::Float bookViewWidth() const { return bookViewWidth_; }
    ui::Float bookViewHeight() const { return bookViewHeight_; }
    ui::Float bookViewSpacingWidth() const { return bookViewSpacingWidth_; }
    bool isDragViewPickedUp() const { return isDragViewPickedUp_; }
    const ui::ViewPtr& dragView() const { return dragView_; }
    const BookViewPostion& pickUpPosition() const { return pickUpPosition_; }
    bool isBooksMoving() const { return isBooksMoving_; }
    bool isRemoving() const { return isRemoving_; }
    bool isScrolling() const { return scrollTimer_ != nullptr; }
    const std::shared_ptr<ui::LongPressGestureRecognizer>& longPressRecognizer() const {
        return longPress_;
    }
    std::string typeName() const override { return "PBBookViewContainerView"; }

  private:
    int numberOfBooks() const;
    int booksPerRow() const;
    ui::Float rowHeight() const;
    int firstIndexShown() const { return firstVisibleRow_ * booksPerRow(); }
    void addRow(int row, bool atTop);
    void removeRow(int row, bool atTop);
    ui::ViewPtr placeBookView(int index);
    void takeOutOfWindow(const ui::ViewPtr& view);
    void enqueue(const ui::ViewPtr& view);
    void pickUp(const ui::Point& point);
    void drop();
    void animateBookViewToBookViewPostion(const BookViewPostion& position, const ui::Rect& rect);
    void moveBookView(ui::View& view, int steps);
    void startScrollTimer(bool up, ui::Float depth);
    void clearWindow(bool pool);

    PBBookShelfView* parentBookShelfView_ = nullptr;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPress_;
    ui::Rect visibleRect_;
    int firstVisibleRow_ = -1;
    int lastVisibleRow_ = -1;
    std::vector<ui::ViewPtr> visibleBookViews_;
    std::map<std::string, std::vector<ui::ViewPtr>> reuseableBookViews_;
    ui::Float bookViewWidth_ = 0;
    ui::Float bookViewHeight_ = 0;
    ui::Float bookViewSpacingWidth_ = 0;

    bool isDragViewPickedUp_ = false;
    ui::ViewPtr dragView_;
    BookViewPostion pickUpPosition_;
    ui::Rect pickUpRect_;
    bool isDragViewRemovedFromVisibleBookViews_ = false;
    bool isBooksMoving_ = false;
    foundation::TimerHandle scrollTimer_;

    bool isRemoving_ = false;
    std::set<int> indexsOfBookViewToBeRemoved_;
    std::set<int> indexsOfBookViewNotShown_;
    std::vector<ui::ViewPtr> tempVisibleBookViewCollector_;
};
