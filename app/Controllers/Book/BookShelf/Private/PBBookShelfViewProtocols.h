#pragma once
// What the scrolling shelf view asks of the code that uses it: the data
// source (counts, geometry, the book views and the row views, and the move
// of a dragged book), the empty delegate protocol, and the one property the
// book views and the row views carry so that they can be reused.

#include <memory>
#include <string>

#include "platform/ui/View.h"

class PBBookShelfView;

// Book views and row views that answer a non-empty identifier are pooled
// under it when they leave the window.
class PBReusableView {
  public:
    virtual ~PBReusableView() = default;
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

  private:
    std::string reuseIdentifier_;
};

class PBBookView : public PBReusableView {};
class PBBookShelfCell : public PBReusableView {};

class PBBookShelfViewDataSource {
  public:
    virtual ~PBBookShelfViewDataSource() = default;
    virtual int numberOfBooksInBookShelfView(PBBookShelfView& shelf) = 0;
    virtual int numberOFBooksInCellOfBookShelfView(PBBookShelfView& shelf) = 0;
    virtual ui::ViewPtr bookShelfViewBookViewAtIndex(PBBookShelfView& shelf, int index) = 0;
    virtual ui::ViewPtr bookShelfViewCellForRow(PBBookShelfView& shelf, int row) = 0;
    virtual ui::ViewPtr aboveTopViewOfBookShelfView(PBBookShelfView& shelf) = 0;
    virtual ui::ViewPtr belowBottomViewOfBookShelfView(PBBookShelfView& shelf) = 0;
    virtual ui::ViewPtr headerViewOfBookShelfView(PBBookShelfView& shelf) = 0;
    virtual ui::Float cellHeightOfBookShelfView(PBBookShelfView& shelf) = 0;
    virtual ui::Float cellMarginOfBookShelfView(PBBookShelfView& shelf) = 0;
    virtual ui::Float cellMarginRightOfBookShelfView(PBBookShelfView& shelf) = 0;
    virtual ui::Float bookViewHeightOfBookShelfView(PBBookShelfView& shelf) = 0;
    virtual ui::Float bookViewWidthOfBookShelfView(PBBookShelfView& shelf) = 0;
    virtual ui::Float bookViewBottomOffsetOfBookShelfView(PBBookShelfView& shelf) = 0;
    virtual ui::Float cellShadowHeightOfBookShelfView(PBBookShelfView& shelf) = 0;

    // Optional: a data source that moves books answers true and moves its
    // own element when told; without it the shelf offers no drag and drop.
    virtual bool respondsToMoveBook() const { return false; }
    virtual void bookShelfViewMoveBookFromIndex(PBBookShelfView& shelf, int fromIndex,
                                                int toIndex) {}
};

class PBBookShelfViewDelegate {
  public:
    virtual ~PBBookShelfViewDelegate() = default;
};

// The place of a book slot (the spelling is the shelf's own).
struct BookViewPostion {
    int row = 0;
    int col = 0;
    int index = 0;
    friend bool operator==(const BookViewPostion&, const BookViewPostion&) = default;
};

inline constexpr const char* kBookShelfEditNotifcation = "kBookShelfEditNotifcation";
