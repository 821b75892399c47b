// The bookshelf screen: layout in both orientations, edit mode, delete,
// reorder by drag and drop, opening and closing the reader, auto-open.

#include <gtest/gtest.h>

#include "app/Books/ZTBookshelfManager.h"
#include "app/Controllers/Book/BookShelf/BookShelfCellView.h"
#include "app/Reader/ZTBookReadC.h"
#include "app/Supports/DocumentsFolder.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ScrollView.h"
#include "tests/app/Controllers/Book/BookShelf/ShelfFixture.h"

namespace shelftest {
namespace {

namespace fs = std::filesystem;
using Shelf = ZTBookshelfViewController;

// Portrait fits 4 books a row with a gap of 20/3, and landscape fits 5 with a gap of 31. In both,
// a row spans 628 + 20 = 648 or 904 points from its first book's left edge. Even rows start at 20
// and leave 120 on the right; odd rows start at 120 and leave 20.
TEST_F(ShelfTest, BooksStandOnPlankRowsInBothOrientations) {
    struct Case {
        ui::InterfaceOrientation orientation;
        ui::Rect shelfFrame;
        int perRow;
        ui::Float spacing;
        const char* screenshot;
    } cases[] = {
        {ui::InterfaceOrientation::Portrait, {0, 0, 768, 956}, 4, 20.0 / 3, "shelf-portrait"},
        {ui::InterfaceOrientation::LandscapeLeft, {0, 0, 1024, 700}, 5, 31, "shelf-landscape"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenshot);
        putPlainBooks(9);
        launch(c.orientation);
        const auto& shelfView = *shelf->shelfView();
        EXPECT_EQ(shelfView.frame(), c.shelfFrame);
        EXPECT_EQ(shelfView.numberOfBooksInCell(), c.perRow);
        EXPECT_EQ(shelf->headBackgroundView()->frame(),
                  ui::Rect(0, -768, c.shelfFrame.width(), 816));
        // This checks the first and last book of row 0 and the second book of row 1. In portrait,
        // index 5 is row 1, column 1: x = 120 + 158.67 = 278.67, y = 67 + 272 = 339.
        for (int index : {0, c.perRow - 1, c.perRow + 1}) {
            const int row = index / c.perRow, col = index % c.perRow;
            const ui::Float left = row % 2 == 0 ? 20 : 120;
            auto* view = bookView(index);
            ASSERT_NE(view, nullptr) << index;
            const ui::Rect frame = view->frame();
            // A near comparison is used because 20/3 has no exact binary value.
            EXPECT_NEAR(frame.x(), left + col * (152 + c.spacing), 1e-9) << index;
            EXPECT_EQ(frame.y(), 67 + 272 * row) << index;
            EXPECT_EQ(frame.size, (ui::Size{152, 169}));
        }
        // Even rows: plank from the left edge; odd rows: from x 87. The plank's
        // top is where the books stand.
        for (int row : {0, 1}) {
            auto* cell = dynamic_cast<BookShelfCellView*>(shelfView.cellAtRow(row).get());
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->frame(), ui::Rect(0, 272 * row, c.shelfFrame.width(), 272));
            const bool even = row % 2 == 0;
            // Even rows are left-ordered (plank at 0, shelfRight.png). Odd rows are not (plank at
            // 87, shelfLeft.png). This matches the row view's own test.
            EXPECT_EQ(cell->shelfImageView()->frame(),
                      ui::Rect(even ? 0 : 87, 236, c.shelfFrame.width() - 87, 128));
            EXPECT_EQ(
                cell->shelfImageView()->image(),
                graphics::ImageLibrary::imageNamed(even ? "shelfRight.png" : "shelfLeft.png"));
        }
        screenshot(c.screenshot);
    }
}

TEST_F(ShelfTest, RotationLaysTheShelfOutAgain) {
    putPlainBooks(9);
    launch();
    // The rotation is not animated, so the new layout can be checked at once.
    host->rotate(ui::InterfaceOrientation::LandscapeRight, false);
    EXPECT_EQ(shelf->shelfView()->frame(), ui::Rect(0, 0, 1024, 700));
    EXPECT_EQ(shelf->shelfView()->numberOfBooksInCell(), 5);
    // With 5 books a row, index 5 opens row 1, an odd row, so it starts at x 120.
    EXPECT_EQ(bookView(5)->frame().origin, (ui::Point{120, 67 + 272}));
}

// The turns trace from offset 0. Down 2 gives 2 steps; up 1 gives 1 step. Down 1000 clamps to the
// end, and a further half step down stays there. Up 3 gives end minus 3 steps, and up 1000 clamps
// to 0.
TEST_F(ShelfTest, TheWheelScrollsTheShelfByItsStepsAndStopsAtItsEnds) {
    putPlainBooks(40);
    launch();
    // The side bar slides away by itself.
    host->advance(ZTSlideViewController::kHideDelay + ZTSlideViewController::kSlideDuration);
    const auto& shelfView = *shelf->shelfView();
    const ui::Float end = shelfView.maximumContentOffset().y;
    ASSERT_GT(end, 1000);
    const ui::Float step = ui::ScrollView::kWheelStep;
    const ui::Point over = centreOf(*bookView(1));
    const struct {
        ui::Float steps;  // positive: turned away, up the shelf
        ui::Float offset;
    } turns[] = {{-2, 2 * step}, {1, step},           {-1000, end},
                 {-0.5, end},    {3, end - 3 * step}, {1000, 0}};
    for (const auto& t : turns) {
        // scrollWheel reports whether the shelf took the turn. A sideways turn is expected to
        // report false.
        EXPECT_TRUE(host->scrollWheel(over, {0, t.steps}));
        // Past an end the shelf gives only as a pulled finger would.
        if (t.offset == end && t.steps < 0) {
            EXPECT_GT(shelfView.contentOffset().y, end);
        }
        // One second lets any overshoot past an end settle back before the offset is read.
        host->advance(1);
        EXPECT_EQ(shelfView.contentOffset().y, t.offset) << t.steps;
    }
    // A turn sideways moves nothing: the shelf only scrolls up and down.
    EXPECT_FALSE(host->scrollWheel(over, {2, 0}));
    EXPECT_EQ(shelfView.contentOffset(), (ui::Point{0, 0}));
}

// A long press picks up book 0; the finger then rests over the given slots in turn.
void dragBook(ShelfTest& t, host::HeadlessHost& host, ui::Point from,
              const std::vector<ui::Point>& stops) {
    // Holding for 0.6 s before moving turns the touch into a long press.
    host.touchesDown({from});
    host.advance(0.6);
    for (const auto& stop : stops) {
        host.touchesMove({stop});
        // 0.4 s at each stop gives the shelf time to shift the other books toward the slot under
        // the finger.
        host.advance(0.4);
    }
    // With no stops, the finger lifts where it went down, which is a long press alone and enters
    // edit mode.
    host.touchesUp({stops.empty() ? from : stops.back()});
    host.advance(0.5);
}

// Book 0 is dropped via slot 1 into slot 3, so books 1 to 3 each move up one place. The result is
// 1, 2, 3, 0, 4, 5, and a fresh manager read from disk has to see the same.
TEST_F(ShelfTest, DragAndDropReordersAndTheOrderSurvivesARestart) {
    putPlainBooks(6);
    launch();
    const ui::Point start = centreOf(*bookView(0));
    const ui::Point slot1 = centreOf(*bookView(1));
    const ui::Point slot3 = centreOf(*bookView(3));
    auto* dragged = bookView(0);
    dragBook(*this, *host, start, {slot1, slot3});
    EXPECT_TRUE(shelf->editMode());
    EXPECT_EQ(shelfNames(), (std::vector<std::string>{"书1", "书2", "书3", "书0", "书4", "书5"}));
    // The views know the books they now show.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bookView(i)->index(), i);
    // The dragged view itself ends in slot 3, with no transform left over from the drag.
    EXPECT_EQ(bookView(3), dragged);
    EXPECT_EQ(dragged->transform(), ui::AffineTransform());
    EXPECT_FALSE(shelf->shelfView()->isDragging());
    // Written at once.
    EXPECT_EQ(ZTBookshelfManager().localBookList()[3]->name(), "书0");

    // Relaunching acts as a restart: the order must come back from disk.
    launch();
    EXPECT_EQ(shelfNames(), (std::vector<std::string>{"书1", "书2", "书3", "书0", "书4", "书5"}));
    EXPECT_EQ(shelf->books()[3]->name(), "书0");
}

TEST_F(ShelfTest, EditModeIsLeftByATapAndATapOnABookOpensNothing) {
    putPlainBooks(3);
    launch();
    dragBook(*this, *host, centreOf(*bookView(1)), {});
    ASSERT_TRUE(shelf->editMode());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(bookView(i)->isEdited());
    // In portrait, the point (400, 800) lies on a plank row with no book, since only 3 books stand
    // on row 0.
    host->tap({400, 800});  // an empty plank
    EXPECT_FALSE(shelf->editMode());
    EXPECT_FALSE(bookView(0)->isEdited());

    dragBook(*this, *host, centreOf(*bookView(1)), {});
    ASSERT_TRUE(shelf->editMode());
    // In edit mode, a tap on a book only leaves edit mode. No cover zoom starts and no reader
    // opens.
    host->tap(centreOf(*bookView(2)));
    EXPECT_FALSE(shelf->editMode());
    EXPECT_EQ(shelf->animationView(), nullptr);
    EXPECT_EQ(shelf->currentReadC(), nullptr);

    // A long press on an empty plank is no way into edit mode.
    host->longPress({400, 800});
    EXPECT_FALSE(shelf->editMode());
}

// Books imported from the bundle each get a folder of their own. Deleting a book removes that
// folder and its shelf entry, but the EPUB in the bundle stays.
TEST_F(ShelfTest, DeleteInEditModeRemovesTheBookAndItsFolderOnly) {
    addBundleBook("a.epub", sampleEpub("甲"));
    addBundleBook("b.epub", sampleEpub("乙"));
    addBundleBook("c.epub", sampleEpub("丙"));
    launch();
    ASSERT_EQ(shelfNames().size(), 3u);
    const auto doomed = ZTBookshelfManager::sharedManager().localBookList()[1];
    ASSERT_TRUE(fs::is_directory(doomed->bookRootPath()));
    dragBook(*this, *host, centreOf(*bookView(1)), {});
    ASSERT_TRUE(shelf->editMode());
    host->tap(centreOf(*bookView(1)->deleteBtn()));
    EXPECT_EQ(shelfNames(), (std::vector<std::string>{"甲", "丙"}));
    EXPECT_EQ(ZTBookshelfManager().getBookCount(), 2);
    EXPECT_FALSE(fs::exists(doomed->bookRootPath()));
    EXPECT_TRUE(fs::exists(doomed->epubPath()));  // the bundle's own file stays
    EXPECT_TRUE(shelf->editMode());
    // After the shrink animation ends, the remaining views are re-indexed and stay in edit mode.
    advance(1);
    ASSERT_EQ(shelf->shelfView()->visibleBookViews().size(), 2u);
    EXPECT_EQ(bookView(1)->index(), 1);
    EXPECT_TRUE(bookView(1)->isEdited());
}

TEST_F(ShelfTest, DeletingNeverLeavesDocumentsAndIgnoresASecondDeleteMidAnimation) {
    putPlainBooks(4);
    launch();
    const fs::path documents = documentsFolderPath();
    const fs::path outside = fs::path(sandbox.home()) / "outside";
    fs::create_directories(outside);
    fs::create_directories(documents / "bookInfo");
    testsupport::writeFile(documents / "bookInfo" / "x.epub", "epub");
    auto& books = ZTBookshelfManager::sharedManager().localBookList();
    // Book roots are pointed outside Documents, outside it again through "..", at Documents
    // itself, and at an empty path. Every one of these directories has to survive the deletes.
    books[0]->setBookRootPath(outside.string());
    books[1]->setBookRootPath((documents / ".." / "outside").string());
    books[2]->setBookRootPath(documents.string());
    books[2]->setEpubPath((documents / "bookInfo" / "x.epub").string());
    books[3]->setBookRootPath("");
    // initBooks reloads the controller's books after their paths change.
    shelf->initBooks();

    auto remove = [](int index) {
        foundation::NotificationCenter::defaultCenter().post(
            kBookShelfDeleteNotifcation, nullptr,
            foundation::Dictionary{{"viewindex", foundation::Value(std::to_string(index))}});
    };
    remove(0);
    // The first delete's shrink animation is still running, so this second post is expected to do
    // nothing.
    remove(0);  // still shrinking: ignored
    EXPECT_EQ(shelfNames(), (std::vector<std::string>{"书1", "书2", "书3"}));
    advance(1);
    remove(0);
    advance(1);
    remove(0);
    advance(1);
    remove(0);
    advance(1);
    // Index 7 is past the end of an already empty shelf.
    remove(7);  // no such book
    EXPECT_TRUE(shelfNames().empty());
    EXPECT_TRUE(fs::is_directory(outside));
    EXPECT_TRUE(fs::is_directory(documents));
    // Book 2's EPUB path lies inside Documents, and that file is expected to be removed.
    EXPECT_FALSE(fs::exists(documents / "bookInfo" / "x.epub"));
    // The only book gone: empty planks.
    EXPECT_EQ(shelf->shelfView()->visibleCells().size(), 4u);
}

// Waits until the reader is on screen; the reader, or null.
std::shared_ptr<ZTBookReadC> waitForReader(
    ShelfTest& t, ui::NavigationController& navigation,
    const std::function<bool(const std::function<bool()>&)>& run) {
    // The wait's result is ignored. The caller learns of a timeout through the null return.
    run([&] {
        return dynamic_cast<ZTBookReadC*>(navigation.topViewController().get()) != nullptr;
    });
    return std::dynamic_pointer_cast<ZTBookReadC>(navigation.topViewController());
}

TEST_F(ShelfTest, ATapOpensTheReaderWithTheCoverZoomAndBackClosesIt) {
    addBundleBook("a.epub", sampleEpub("甲", 4));
    launch();
    auto* view = bookView(0);
    // seen is the book view's rectangle in the shell view's coordinates, which is where the flying
    // cover lives.
    const ui::Rect seen = view->convertRectTo(view->bounds(), shell->view().get());
    host->tap(centreOf(*view));
    ASSERT_NE(shelf->animationView(), nullptr);
    EXPECT_EQ(shelf->fromImgFrame(), seen);
    EXPECT_EQ(shelf->animationView()->superview(), shell->view().get());
    // The zoom first overshoots the 768 by 1024 screen by 10 on each side, then shrinks to fit it.
    EXPECT_EQ(shelf->animationView()->frame(), ui::Rect(-10, -10, 788, 1044)) << "the zoom";
    // Touches on the shelf are blocked until the reader is on screen.
    EXPECT_FALSE(shelf->view()->isUserInteractionEnabled());
    advance(0.55);
    ASSERT_NE(shelf->animationView(), nullptr);
    EXPECT_EQ(shelf->animationView()->frame(), ui::Rect(0, 0, 768, 1024)) << "then the shrink";
    auto reader = waitForReader(*this, *navigation, [&](auto done) { return runUntil(done); });
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(shelf->view()->isUserInteractionEnabled());
    advance(1.5);
    EXPECT_EQ(reader->view()->alpha(), 1);
    // The reader lies under the status bar; the shell below it.
    EXPECT_EQ(reader->view()->convertRectTo(reader->view()->bounds(), nullptr),
              ui::Rect(0, 0, 768, 1024));
    // The reader covers the whole window, while the shell below it stays 20 down.
    EXPECT_EQ(shell->view()->frame().y(), 20);
    screenshot("reader-from-shelf");

    // A leftward swipe turns the page, so the saved read position moves off 0.
    host->swipe({600, 500}, {150, 500});
    advance(1);
    const ZTBookPoint read = reader->book()->lastTimePoint();
    EXPECT_GT(read.page + read.chapter, 0);
    reader->onBack();
    EXPECT_EQ(navigation->topViewController(), shell);
    EXPECT_EQ(shelf->currentReadC(), nullptr);
    // onBack sends the cover straight back to where the book view stood. It is removed 0.6 s
    // later.
    EXPECT_EQ(shelf->animationView()->frame(), seen);
    advance(0.6);
    EXPECT_EQ(shelf->animationView(), nullptr);
    EXPECT_EQ(shelf->animationBgView()->superview(), nullptr);
    // The position read reaches the disk with the shelf list.
    EXPECT_EQ(ZTBookshelfManager().localBookList()[0]->lastTimePoint().page, read.page);
    EXPECT_EQ(ZTBookshelfManager().localBookList()[0]->lastTimePoint().chapter, read.chapter);
}

TEST_F(ShelfTest, ABookThatFailsToOpenLeavesTheShelfAsItWas) {
    addBundleBook("a.epub", sampleEpub("甲"));
    launch();
    // Removing the book's folder makes the open fail.
    fs::remove_all(ZTBookshelfManager::sharedManager().localBookList()[0]->bookRootPath());
    host->tap(centreOf(*bookView(0)));
    // currentReadC returns to null once the failed open has been handled.
    ASSERT_TRUE(runUntil([&] { return shelf->currentReadC() == nullptr; }));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), shell);
    EXPECT_TRUE(shelf->view()->isUserInteractionEnabled());
    EXPECT_EQ(shelf->animationView(), nullptr);
    EXPECT_EQ(shelf->animationBgView()->superview(), nullptr);
    EXPECT_EQ(shelf->animationBgView()->alpha(), 0);
}

TEST_F(ShelfTest, AutoOpenWaitsWhileAReaderIsOpen) {
    addBundleBook("a.epub", sampleEpub("甲"));
    addBundleBook("b.epub", sampleEpub("乙"));
    launch();
    host->tap(centreOf(*bookView(0)));
    auto first = waitForReader(*this, *navigation, [&](auto done) { return runUntil(done); });
    ASSERT_NE(first, nullptr);
    // While a reader is open, the auto-open request is kept, with its index unchanged, rather than
    // carried out.
    shelf->setAutoOpenIndex(1);
    shelf->autoOpenBook();
    advance(1);
    EXPECT_EQ(navigation->topViewController(), first);
    EXPECT_EQ(shelf->autoOpenIndex(), 1);

    first->onBack();
    first.reset();
    // Only 0.1 s has passed, so the first cover's return animation is still running.
    advance(0.1);
    EXPECT_EQ(navigation->topViewController(), shell);
    EXPECT_EQ(shelf->currentReadC(), nullptr);
    // Opened while the first cover is still flying back: that cover's end
    // must not take the new one away.
    advance(0.5);
    // The index is cleared to -1 once the deferred auto-open starts.
    EXPECT_EQ(shelf->autoOpenIndex(), -1);
    ASSERT_TRUE(runUntil([&] {
        auto* top = dynamic_cast<ZTBookReadC*>(navigation->topViewController().get());
        return top && top->book()->name() == "乙";
    }));
    EXPECT_EQ(shelf->autoOpenIndex(), -1);
    // Opened with no book view of its own: the cover starts from the visible view at its place.
    auto* second = bookView(1);
    EXPECT_EQ(shelf->fromImgFrame(), second->convertRectTo(second->bounds(), shell->view().get()));
}

TEST_F(ShelfTest, EpubAlertsShowAnAlertView) {
    launch();
    // An archive that opens but whose entries do not all unpack.
    std::string damaged = sampleEpub("坏");
    // Flipping bits in one byte a third of the way into the archive damages an entry while the
    // archive still opens.
    damaged[damaged.size() / 3] ^= 0x5a;
    addBundleBook("x.epub", damaged);
    // The returned book is not used; the test looks only for the error alert that appears.
    ZTBook::initWithBookPath((booksFolder() / "x.epub").string());
    advance(0.5);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->title(), "Error");
    // The alert is closed without animation so the shelf is left without it.
    ui::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, false);
}

}  // namespace
}  // namespace shelftest
