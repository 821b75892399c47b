// The scrolling shelf view with a data source of plain views: the window of
// rows and its reuse pools, removal and insertion, dragging and auto-scroll.

#include <gtest/gtest.h>

#include <set>

#include "app/Controllers/Book/BookShelf/Private/PBBookShelfView.h"
#include "app/Controllers/Book/BookShelf/Private/PBBookViewContainerView.h"
#include "app/Controllers/Book/BookShelf/Private/PBCellContainerView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"
#include "tests/support/UiFixture.h"

namespace {

// Plain views that also carry the book and row interfaces the shelf works with, and add no
// behaviour of their own.
class PlainBook : public ui::View, public PBBookView {};
class PlainRow : public ui::View, public PBBookShelfCell {};

// Books 0 … n-1, four to a row; every view it hands out is counted.
class Source : public PBBookShelfViewDataSource {
  public:
    // The book count is books.size(), so each test edits books before telling the shelf to remove
    // or insert, which keeps the two counts in step.
    int numberOfBooksInBookShelfView(PBBookShelfView&) override {
        return static_cast<int>(books.size());
    }
    int numberOFBooksInCellOfBookShelfView(PBBookShelfView&) override { return perRow; }
    // A view is made only when the pool is empty, so madeBooks measures reuse. The tag is the
    // book's value, not its index, so shownTags shows which book landed where.
    ui::ViewPtr bookShelfViewBookViewAtIndex(PBBookShelfView& shelf, int index) override {
        auto view = shelf.dequeueReuseableBookViewWithIdentifier("book");
        if (!view) {
            auto made = std::make_shared<PlainBook>();
            made->setReuseIdentifier("book");
            view = made;
            ++madeBooks;
        }
        view->setTag(books[index]);
        return view;
    }
    ui::ViewPtr bookShelfViewCellForRow(PBBookShelfView& shelf, int row) override {
        auto view = shelf.dequeueReuseableCellViewWithIdentifier("row");
        if (!view) {
            auto made = std::make_shared<PlainRow>();
            made->setReuseIdentifier("row");
            view = made;
            ++madeRows;
        }
        // Rows are tagged with their row number, which the stacking check relies on.
        view->setTag(row);
        return view;
    }
    ui::ViewPtr aboveTopViewOfBookShelfView(PBBookShelfView&) override { return nullptr; }
    ui::ViewPtr belowBottomViewOfBookShelfView(PBBookShelfView&) override { return below; }
    ui::ViewPtr headerViewOfBookShelfView(PBBookShelfView&) override { return nullptr; }
    // Geometry shared by every test: rows are 272 tall, books 152 wide, and the first book starts
    // at the 20-point left margin.
    ui::Float cellHeightOfBookShelfView(PBBookShelfView&) override { return 272; }
    ui::Float cellMarginOfBookShelfView(PBBookShelfView&) override { return 20; }
    ui::Float cellMarginRightOfBookShelfView(PBBookShelfView&) override { return 120; }
    ui::Float bookViewHeightOfBookShelfView(PBBookShelfView&) override { return 169; }
    ui::Float bookViewWidthOfBookShelfView(PBBookShelfView&) override { return 152; }
    ui::Float bookViewBottomOffsetOfBookShelfView(PBBookShelfView&) override { return 236; }
    ui::Float cellShadowHeightOfBookShelfView(PBBookShelfView&) override { return 55; }
    bool respondsToMoveBook() const override { return movable; }
    // Applies each move to books as well, so the data agrees with the views, and records it so
    // tests can check the chain of moves.
    void bookShelfViewMoveBookFromIndex(PBBookShelfView&, int from, int to) override {
        moves.emplace_back(from, to);
        const int book = books[from];
        books.erase(books.begin() + from);
        books.insert(books.begin() + to, book);
    }

    std::vector<int> books;
    int perRow = 4;
    bool movable = true;
    int madeBooks = 0;
    int madeRows = 0;
    // A 100-point view the shelf places below its last row.
    ui::ViewPtr below = std::make_shared<ui::View>(ui::Rect{0, 0, 768, 100});
    std::vector<std::pair<int, int>> moves;
};

class ShelfViewTest : public testsupport::UiTest {
  protected:
    // The headless host drives layout, timers and touches for the window.
    ShelfViewTest() {
        window = std::make_shared<ui::Window>();
        host = std::make_unique<host::HeadlessHost>(window);
    }
    ~ShelfViewTest() override {
        // Detaches the shelf from the window before the fixture is torn down.
        if (shelf) shelf->removeFromSuperview();
    }
    void show(int books, bool movable = true, int perRow = 4) {
        // Books start as 0 … n-1, so a tag equals the book's starting index.
        for (int i = 0; i < books; ++i) source->books.push_back(i);
        source->movable = movable;
        source->perRow = perRow;
        // A 768 × 956 shelf placed 20 points down, which is why window touch points add 20 to
        // content positions.
        shelf = std::make_shared<PBBookShelfView>(ui::Rect{0, 20, 768, 956});
        shelf->setDataSource(source);
        window->addSubview(shelf);
        host->runPending();
    }
    PBBookViewContainerView& layer() { return *shelf->bookViewContainerView(); }
    // Tags of the visible book views, in window order.
    std::vector<int> shownTags() {
        std::vector<int> tags;
        for (auto& v : shelf->visibleBookViews()) tags.push_back(v->tag());
        return tags;
    }
    ui::Point centreOfBook(int index) {
        auto view = shelf->bookViewAtIndex(index);
        // Converting to nullptr gives window coordinates, the space that touches use.
        const ui::Rect frame = view->convertRectTo(view->bounds(), nullptr);
        return {frame.midX(), frame.midY()};
    }
    void scrollTo(ui::Float y) {
        shelf->setContentOffset({0, y});
        host->runPending();
    }

    std::shared_ptr<ui::Window> window;
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<Source> source = std::make_shared<Source>();
    std::shared_ptr<PBBookShelfView> shelf;
};

TEST_F(ShelfViewTest, OnlyTheRowsInTheWindowHoldViewsAndLeaversAreReused) {
    // 200 books at four per row make 50 rows, so the content is 50 × 272 = 13600 tall, and the
    // view below starts there.
    show(200);
    EXPECT_EQ(shelf->contentSize().height, 272 * 50);
    EXPECT_EQ(shelf->belowBottomView()->frame().y(), 272 * 50);
    // Rows 0 … 3 are in the 956-point window.
    EXPECT_EQ(layer().firstVisibleRow(), 0);
    EXPECT_EQ(layer().lastVisibleRow(), 3);
    // Four rows of four books give 16 book views and one row view per row.
    EXPECT_EQ(shelf->visibleBookViews().size(), 16u);
    EXPECT_EQ(shelf->visibleCells().size(), 4u);
    // Scrolling 40 rows down and back in odd steps of 97 and 131. Without reuse, hundreds of views
    // would be made; the limits allow about six rows' worth, 6 × 4 = 24 books.
    for (ui::Float y = 0; y <= 272 * 40; y += 97) scrollTo(y);
    for (ui::Float y = 272 * 40; y >= 0; y -= 131) scrollTo(y);
    EXPECT_LE(source->madeBooks, 24);
    EXPECT_LE(source->madeRows, 6);
    // The window holds each book of its rows once, in order.
    scrollTo(272 * 7 + 100);
    EXPECT_EQ(layer().firstVisibleRow(), 7);
    std::vector<int> expected;
    for (int i = 7 * 4; i <= layer().lastVisibleRow() * 4 + 3; ++i) expected.push_back(i);
    EXPECT_EQ(shownTags(), expected);
    // The row layer keeps a row whose plank still hangs into view.
    EXPECT_EQ(shelf->cellContainerView()->firstVisibleRow(), 7);
    // 1934 lies 30 points below row 6's bottom at 1904, and 2004 lies 100 below it; the 55-point
    // shadow height falls between the two. Only at 1934 does the row layer keep row 6.
    scrollTo(272 * 7 + 30);
    EXPECT_EQ(shelf->cellContainerView()->firstVisibleRow(), 6);
    // Upper rows lie in front of the rows below them.
    const auto& rows = shelf->cellContainerView()->subviews();
    // Subviews run back to front, so falling tags mean each upper row is drawn over the row
    // beneath it.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i]->tag(), rows[i - 1]->tag());
}

TEST_F(ShelfViewTest, ShortShelfFillsTheViewWithEmptyPlanksAndOneBookPerRowHasNoSpacing) {
    // With no books, the shelf still shows enough rows to fill 956 points: three rows give 816 and
    // four give 1088, so it shows four.
    show(0, true, 1);
    EXPECT_EQ(shelf->minNumberOfCells(), 4);
    EXPECT_EQ(shelf->contentSize().height, 4 * 272);
    EXPECT_EQ(shelf->visibleCells().size(), 4u);
    EXPECT_TRUE(shelf->visibleBookViews().empty());
    // A single book per row leaves no gaps to spread space over.
    EXPECT_EQ(layer().bookViewSpacingWidth(), 0);
}

TEST_F(ShelfViewTest, RemovalShrinksTheBookAndSlidesTheOthersBack) {
    show(10);
    // The source loses the book first so its count matches what the shelf removes.
    source->books.erase(source->books.begin() + 1);
    shelf->removeBookViewsAtIndexs({1}, true);
    EXPECT_TRUE(shelf->isRemoving());
    auto removed = shelf->visibleBookViews()[1];
    // 0.16 s into the animation, the removed view has been scaled down to 0.001.
    host->advance(0.16);
    EXPECT_EQ(removed->transform(), ui::AffineTransform::makeScale(0.001, 0.001));
    // Book 4 (row 1, col 0) slides back to row 0, col 3.
    auto fourth = shelf->visibleBookViews()[4];
    // At 0.51 s in total, the removal has finished.
    host->advance(0.35);
    EXPECT_FALSE(shelf->isRemoving());
    host->runPending();
    EXPECT_EQ(shownTags(), (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8, 9}));
    // bookViewRect takes {row, column, index}, so index 3 sits in row 0, column 3.
    EXPECT_EQ(shelf->bookViewAtIndex(3)->frame(), layer().bookViewRect({0, 3, 3}));
    (void)fourth;

    // Without animation: the same steps with no duration.
    source->books.erase(source->books.begin());
    // Without animation, a short advance is enough for the removal to complete.
    shelf->removeBookViewsAtIndexs({0}, false);
    host->advance(0.02);
    host->runPending();
    EXPECT_EQ(shownTags(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ShelfViewTest, InsertionMakesRoomAndGrowsTheNewBook) {
    show(5);
    source->books.insert(source->books.begin() + 1, 99);
    // Book 99 enters at index 1. After a second, every view, the new one included, is back to the
    // identity transform, at full size.
    shelf->insertBookViewsAtIndexs({1}, true);
    host->advance(1);
    EXPECT_EQ(shownTags(), (std::vector<int>{0, 99, 1, 2, 3, 4}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(shelf->bookViewAtIndex(i)->transform(), ui::AffineTransform()) << i;
}

TEST_F(ShelfViewTest, ScrollToRowStopsAtTheEndOfTheContent) {
    show(40);
    // Row 2 starts at 2 × 272 = 544.
    shelf->scrollToRow(2, false);
    EXPECT_EQ(shelf->contentOffset().y, 544);
    // 40 books make 10 rows, 2720 points tall, so the largest offset is 2720 − 956 = 1764, and a
    // row past the end stops there.
    shelf->scrollToRow(99, false);
    EXPECT_EQ(shelf->contentOffset().y, 272 * 10 - 956);
    shelf->setContentOffset({0, 5000});
    // adjustContentOffset pulls an offset of 5000 back to the same limit of 1764.
    shelf->adjustContentOffset();
    EXPECT_EQ(shelf->contentOffset().y, 272 * 10 - 956);
}

TEST_F(ShelfViewTest, LongPressPicksUpOnlyABookAndAnnouncesEditMode) {
    show(6);
    int edits = 0;
    // The shared int is the observer object; the closure counts each edit-mode notification in
    // edits.
    auto counter = std::make_shared<int>(0);
    foundation::NotificationCenter::defaultCenter().addObserver(
        counter, kBookShelfEditNotifcation, nullptr,
        [&](int&, const foundation::Notification&) { ++edits; });
    // A window point to press and how many edit notifications that press must send.
    struct Case {
        const char* name;
        ui::Point at;
        int edits;
    } cases[] = {
        {"gap between books", {20 + 152 + 3, 20 + 150}, 0},
        {"empty plank", {600, 20 + 272 + 150}, 0},
        {"book", centreOfBook(2), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edits = 0;
        host->touchesDown({c.at});
        // A 0.6-second hold serves as the long press in these tests.
        host->advance(0.6);
        EXPECT_EQ(edits, c.edits);
        // The book is picked up exactly when edit mode is announced, and not on a gap or an empty
        // plank.
        EXPECT_EQ(layer().isDragViewPickedUp(), c.edits == 1);
        host->touchesUp({c.at});
        // After release and 0.5 s, nothing stays picked up in any case.
        host->advance(0.5);
        EXPECT_FALSE(layer().isDragViewPickedUp());
    }
    // A data source that moves nothing turns drag and drop off.
    auto fixed = std::make_shared<Source>();
    fixed->movable = false;
    // A source whose respondsToMoveBook is false turns drag and drop off as soon as it is set.
    shelf->setDataSource(fixed);
    EXPECT_FALSE(shelf->dragAndDropEnabled());
}

TEST_F(ShelfViewTest, DroppingWhereNoBookLiesReturnsTheBookAndStopsScrolling) {
    show(6);
    const ui::Point from = centreOfBook(0);
    host->touchesDown({from});
    host->advance(0.6);
    // Down to the empty lower rows, near the bottom edge: no book view there.
    host->touchesMove({{400, 20 + 956 - 10}});
    host->advance(0.05);
    host->touchesUp({{400, 20 + 956 - 10}});
    host->advance(0.5);
    EXPECT_FALSE(layer().isDragViewPickedUp());
    // Scrolling has stopped even though the finger was near the bottom edge.
    EXPECT_FALSE(layer().isScrolling());
    EXPECT_EQ(shownTags(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Book 0 is back at row 0, column 0, and the source heard of no move.
    EXPECT_EQ(shelf->bookViewAtIndex(0)->frame(), layer().bookViewRect({0, 0, 0}));
    EXPECT_TRUE(source->moves.empty());
}

TEST_F(ShelfViewTest, DraggingNearTheBottomScrollsWhileContentRemains) {
    show(40);
    const ui::Point from = centreOfBook(1);
    host->touchesDown({from});
    host->advance(0.6);
    // y = 971, 5 points above the bottom edge, held there for 3 s.
    host->touchesMove({{from.x, 20 + 956 - 5}});
    host->advance(3);
    EXPECT_TRUE(layer().isScrolling());
    const ui::Float end = 272 * 10 - 956;
    // Scrolling reaches the largest offset, 2720 − 956 = 1764, and goes no further, though it
    // still counts as scrolling while the finger stays down.
    EXPECT_EQ(shelf->contentOffset().y, end);
    // The book went along: it was moved to the rows the finger passed.
    ASSERT_FALSE(source->moves.empty());
    EXPECT_EQ(source->moves.front().first, 1);
    // Each move starts where the last one ended, so a single book travelled, step by step.
    for (std::size_t i = 1; i < source->moves.size(); ++i)
        EXPECT_EQ(source->moves[i].first, source->moves[i - 1].second);
    const int at = source->moves.back().second;
    host->touchesUp({{from.x, 20 + 956 - 5}});
    host->advance(0.5);
    EXPECT_FALSE(layer().isScrolling());
    // After the drop, book 1 sits at its final index in both the data and the views, with the
    // frame of row at / 4, column at % 4.
    EXPECT_EQ(source->books[at], 1);
    EXPECT_EQ(shelf->bookViewAtIndex(at)->tag(), 1);
    EXPECT_EQ(shelf->bookViewAtIndex(at)->frame(), layer().bookViewRect({at / 4, at % 4, at}));
}

TEST_F(ShelfViewTest, OrientationChangeReloadsWithTheNewRowKeepingTheOffset) {
    show(40);
    scrollTo(600);
    source->perRow = 5;
    // A wider frame with five books per row gives 40 / 5 = 8 rows, so the content is 8 × 272 =
    // 2176 tall.
    shelf->setFrame({0, 20, 1024, 700});
    shelf->oritationChangeReloadData();
    host->runPending();
    // The offset of 600 survives the reload instead of being reset.
    EXPECT_EQ(shelf->contentOffset().y, 600);
    // Width 1024 minus the 20 and 120 margins minus 5 × 152 for the books leaves 124 points,
    // spread over 4 gaps: 31 each.
    EXPECT_EQ(layer().bookViewSpacingWidth(), 31);
    EXPECT_EQ(shelf->contentSize().height, 272 * 8);
    // Offset 600 lies in row 2 (544 … 816), and with five per row that row starts with book 2 × 5
    // = 10.
    EXPECT_EQ(shelf->visibleBookViews().front()->tag(), 10);
}

}  // namespace
