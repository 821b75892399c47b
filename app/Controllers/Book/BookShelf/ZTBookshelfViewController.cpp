/*
 * Runs the local bookshelf screen: it holds a copy of the shelf manager's book list, serves as the
 * shelf view's data source for book views, row views and moves, and handles edit mode, deletion
 * and reordering. viewDidLoad wires the data source, the edit and delete notifications and the tap
 * and long-press recognizers before the first reloadData; viewWillAppear and rotation reset the
 * frame, re-read the list where needed and reload. Deleting and moving change books_ first and
 * then write the whole list back to the manager, so the stored order follows the screen. Cover
 * images are cached by path in a map that is emptied when it fills.
 */
#include "app/Controllers/Book/BookShelf/ZTBookshelfViewController.h"

#include <algorithm>
#include <charconv>

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Application/Shell/ZTTabBarController.h"
#include "app/Books/ZTBookshelfManager.h"
#include "app/Books/ZTEPub.h"
#include "app/Controllers/Book/BookShelf/BookShelfCellView.h"
#include "app/Controllers/Book/BookShelf/Private/NSMutableArrayRearrange.h"
#include "app/Controllers/Book/BookShelf/Private/PBBookViewContainerView.h"
#include "app/Reader/ZTBookReadC.h"
#include "app/Supports/DocumentsFolder.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

ZT_DECLARE_INTERFACE(ZTBookshelfViewController)

namespace {

namespace files = foundation::files;

// The same title goes to the navigation item and, through showTitle, to the shell's title label.
constexpr const char* kTitle = "本地书架";
constexpr const char* kBookViewIdentifier = "bookView";
constexpr const char* kCellIdentifier = "cell";
// Once 64 covers are cached, coverImage empties the whole cache before loading the next one.
constexpr std::size_t kCoverCacheSize = 64;

// The path itself when it names something strictly inside Documents; a
// book's paths come from the stored shelf list, so neither an empty path, a
// path that climbs out, nor Documents itself is ever removed.
std::optional<std::string> insideDocuments(const std::string& path) {
    const std::string documents = documentsFolderPath();
    // Example: Documents at "/D" gives the prefix "/D/"; "/D/books/x" passes "books/x" to
    // confinedPath, while "/D/" and "/E/x" are rejected here.
    const std::string prefix = documents + "/";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return files::confinedPath(documents, std::string_view(path).substr(prefix.size()));
}

void removeInsideDocuments(const std::string& path) {
    // Only an item that exists is removed; a rejected path is left alone.
    if (auto inside = insideDocuments(path); inside && files::fileExists(*inside)) {
        files::removeItem(*inside);
    }
}

// A string counts only when from_chars consumes all of it: "12" gives 12, while "12a", " 12" and
// "" give nothing; a number is cut to int.
std::optional<int> intFrom(const foundation::Value& value) {
    if (const std::string* string = value.string()) {
        const std::string& text = *string;
        int number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return number;
    }
    if (value.isNumber()) return static_cast<int>(value.intValue());
    return std::nullopt;
}

}  // namespace

ZTBookshelfViewController::ZTBookshelfViewController()
    : ViewController("ZTBookshelfViewController") {
    ZT_LINK_INTERFACE(ZTBookshelfViewController);
    navigationItem().setTitle(kTitle);
    // The fixed frames are in points for a 768-wide screen; the flexible width lets the bottom
    // view follow later width changes.
    belowBottomView_ = std::make_shared<BelowBottomView>(ui::Rect{0, 864, 768, 816});
    belowBottomView_->setAutoresizingMask(ui::FlexibleWidth);
    shelfView_ = std::make_shared<PBBookShelfView>();
    // The head background sits above the shelf's top edge, reaching 48 points into it (-768 +
    // 816), behind every other subview of the shelf.
    headBackgroundView_ = std::make_shared<HeadBackgroundView>(ui::Rect{0, -768, 768, 816});
    shelfView_->addSubview(headBackgroundView_);
    shelfView_->sendSubviewToBack(headBackgroundView_.get());
}

ZTBookshelfViewController::~ZTBookshelfViewController() {
    // Observers and delayed performs are dropped and the data source cleared, so nothing calls
    // back into this controller after it is gone.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    foundation::RunLoop::main().cancelPerformRequests(this);
    shelfView_->setDataSource({});
    if (animationTimer_) animationTimer_->invalidate();
}

std::shared_ptr<ZTBookshelfViewController> ZTBookshelfViewController::self() {
    // Needs the controller to be owned by a shared_ptr; shared_from_this throws otherwise.
    return std::static_pointer_cast<ZTBookshelfViewController>(shared_from_this());
}

ui::InterfaceOrientation ZTBookshelfViewController::shellOrientation() const {
    // Without a shell the shelf lays out for portrait.
    auto shell = slideController();
    return shell ? shell->interfaceOrientation() : ui::InterfaceOrientation::Portrait;
}

void ZTBookshelfViewController::showTitle() {
    if (auto shell = slideController(); shell && shell->titleLabel())
        shell->titleLabel()->setText(kTitle);
}

// --- The screen ---

void ZTBookshelfViewController::registerAlertPresenter() {
    // The presenter is global to ZTEPub and is replaced on each viewDidLoad; the alert has no
    // delegate, so its button only dismisses it.
    ZTEPub::setAlertPresenter(
        [](const std::string& title, const std::string& message, const std::string& button) {
            auto alert = std::make_shared<ui::AlertView>(
                title, message, std::weak_ptr<ui::AlertViewDelegate>{}, button);
            alert->show();
        });
}

// The reader lies under the status bar: the navigation controller the
// reader is pushed on spans the whole screen, and lays the shell out below
// the status bar.
void ZTBookshelfViewController::layOutNavigationFullScreen() {
    auto* nav = readerNavigation();
    // The full-screen flag makes this run once per navigation controller; later calls return here.
    if (!nav || nav->wantsFullScreenLayout()) return;
    nav->setWantsFullScreenLayout(true);
    auto navView = nav->viewIfLoaded();
    auto* window = navView ? navView->window() : nullptr;
    // Only a navigation view placed directly on its window is stretched to the window's bounds.
    if (!window || navView->superview() != window) return;
    navView->setFrame(window->bounds());
    if (auto top = nav->topViewController(); top && top->isViewLoaded())
        top->viewIfLoaded()->setFrame(nav->contentFrameFor(*top));
}

void ZTBookshelfViewController::viewDidLoad() {
    registerAlertPresenter();
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    layOutNavigationFullScreen();
    // Observers, recognizers and the shelf all get the shared pointer, so self() must work by now.
    auto me = self();
    shelfView_->setDataSource(me);
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(me, kBookShelfEditNotifcation, nullptr,
                       &ZTBookshelfViewController::enterEditStatus);
    center.addObserver(me, kBookShelfDeleteNotifcation, nullptr,
                       &ZTBookshelfViewController::deleteBookViewHandler);
    // Edit mode is off before the first book views are built, since bookShelfViewBookViewAtIndex
    // copies editMode_ into each.
    editMode_ = false;
    initBooks();
    view()->addSubview(shelfView_);
    tapRecognizer_ = std::make_shared<ui::TapGestureRecognizer>();
    tapRecognizer_->setNumberOfTapsRequired(1);
    tapRecognizer_->setNumberOfTouchesRequired(1);
    tapRecognizer_->setDelegate(me);
    tapRecognizer_->addTarget(me, &ZTBookshelfViewController::handleSingleTap);
    view()->addGestureRecognizer(tapRecognizer_);
    longPressRecognizer_ = std::make_shared<ui::LongPressGestureRecognizer>();
    longPressRecognizer_->setDelegate(me);
    longPressRecognizer_->addTarget(me, &ZTBookshelfViewController::handleLongPressed);
    view()->addGestureRecognizer(longPressRecognizer_);
    // The animation background starts fully transparent and is not added to any view here.
    animationBgView_ = std::make_shared<ui::View>(ui::Rect{0, 0, 1024, 1024});
    animationBgView_->setBackgroundPattern(graphics::ImageLibrary::imageNamed("animation_bg2.png"));
    animationBgView_->setAlpha(0);
    // The frame is set before reloadData because the books per row depend on orientation and the
    // visible rows on the frame.
    resetShelfFrame();
    shelfView_->reloadData();
    showTitle();
    loadDefaultBooks();
}

void ZTBookshelfViewController::refreshShelf() {
    resetShelfFrame();
    initBooks();
    shelfView_->reloadData();
    showTitle();
}

void ZTBookshelfViewController::viewWillAppear(bool animated) {
    // The list is re-read and the shelf reloaded before the base class learns that the view will
    // appear.
    refreshShelf();
    ViewController::viewWillAppear(animated);
    if (autoOpenIndex_ >= 0) {
        std::weak_ptr<ZTBookshelfViewController> weak = self();
        // The block holds only a weak pointer, so a controller released during the delay opens
        // nothing.
        foundation::RunLoop::main().performAfterDelay(this, kAutoOpenDelay, [weak] {
            if (auto shelf = weak.lock()) shelf->autoOpenBook();
        });
    }
}

void ZTBookshelfViewController::autoOpenBook() {
    // Nothing opens while a reader is up; clearing the index before openBook makes any second
    // scheduled call a no-op.
    if (autoOpenIndex_ < 0 || currentReadC_) return;
    const int index = autoOpenIndex_;
    autoOpenIndex_ = -1;
    openBook(index, nullptr);
}

void ZTBookshelfViewController::initBooks() {
    const auto& list = ZTBookshelfManager::sharedManager().localBookList();
    // books_ is a copy: edits stay local until setBookList writes them back.
    books_.assign(list.begin(), list.end());
}

void ZTBookshelfViewController::resetShelfFrame() {
    const bool landscape = ui::isLandscape(shellOrientation());
    // Landscape gives a 1024 by 700 shelf, portrait 768 by 956.
    shelfView_->setFrame(landscape ? ui::Rect{0, 0, 1024, 700} : ui::Rect{0, 0, 768, 956});
    headBackgroundView_->setFrame({0, -768, shelfView_->frame().width(), 816});
}

void ZTBookshelfViewController::willRotateToInterfaceOrientation(
    ui::InterfaceOrientation orientation, double duration) {
    foundation::logDebug("shelf: will rotate to %d", static_cast<int>(orientation));
}

void ZTBookshelfViewController::willAnimateRotationToInterfaceOrientation(
    ui::InterfaceOrientation orientation, double duration) {
    resetShelfFrame();
    // The shelf reloads after its frame is reset, so the new width and the 4 or 5 books per row
    // agree.
    shelfView_->oritationChangeReloadData();
}

void ZTBookshelfViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    foundation::logDebug("shelf: did rotate from %d", static_cast<int>(from));
}

// --- Data source ---

int ZTBookshelfViewController::numberOfBooksInBookShelfView(PBBookShelfView&) {
    return static_cast<int>(books_.size());
}

int ZTBookshelfViewController::numberOFBooksInCellOfBookShelfView(PBBookShelfView&) {
    // Example: 10 books fill 2 rows in landscape and 3 in portrait.
    return ui::isLandscape(shellOrientation()) ? 5 : 4;
}

graphics::ImagePtr ZTBookshelfViewController::coverImage(const std::string& path) {
    if (auto it = covers_.find(path); it != covers_.end()) return it->second;
    if (covers_.size() >= kCoverCacheSize) covers_.clear();
    auto image = graphics::Image::fromFile(path);
    // A cover that fails to load is not cached, so the next request tries the file again.
    if (image) covers_[path] = image;
    return image;
}

ui::ViewPtr ZTBookshelfViewController::bookShelfViewBookViewAtIndex(PBBookShelfView& shelf,
                                                                    int index) {
    auto view = std::dynamic_pointer_cast<MyBookView>(
        shelf.dequeueReuseableBookViewWithIdentifier(kBookViewIdentifier));
    // The target is added only to a new view; a reused view keeps its one target, so a click fires
    // bookViewClicked once.
    if (!view) {
        view = std::make_shared<MyBookView>();
        view->setReuseIdentifier(kBookViewIdentifier);
        view->addTarget(self(), &ZTBookshelfViewController::bookViewClicked, ui::TouchUpInside);
    }
    view->setIndex(index);
    view->setEdited(editMode_);
    // An index outside books_ gets the view with only its index and edit flag set.
    if (index < 0 || index >= static_cast<int>(books_.size())) return view;
    const auto& book = books_[index];
    view->coverImageView()->setImage(coverImage(book->coverPath()));
    const auto found = book->coverPath().find("defaultcover.png");
    // The name shows only when "defaultcover.png" occurs in the cover path past its first
    // character, as in "dir/defaultcover.png"; a path starting with it hides the name.
    if (found != std::string::npos && found != 0) {
        view->lblBookName()->setAlpha(1);
        view->lblBookName()->setText(book->name());
    } else {
        view->lblBookName()->setAlpha(0);
    }
    view->setContentMode(ui::ContentMode::Bottom);
    return view;
}

ui::ViewPtr ZTBookshelfViewController::bookShelfViewCellForRow(PBBookShelfView& shelf, int row) {
    auto cell = std::dynamic_pointer_cast<BookShelfCellView>(
        shelf.dequeueReuseableCellViewWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = std::make_shared<BookShelfCellView>();
        cell->setReuseIdentifier(kCellIdentifier);
    }
    // Rows alternate: row 0 is left-ordered, row 1 not, row 2 again.
    cell->setIsLeftOrder(row % 2 == 0);
    return cell;
}

// --- Edit mode, delete, reorder ---

void ZTBookshelfViewController::enterEditStatus(const foundation::Notification&) {
    editMode_ = true;
    // Only visible views change here; views built later take editMode_ from
    // bookShelfViewBookViewAtIndex.
    for (auto& view : shelfView_->visibleBookViews())
        if (auto* book = dynamic_cast<MyBookView*>(view.get())) book->setEdited(true);
}

void ZTBookshelfViewController::leaveEditStatus() {
    editMode_ = false;
    for (auto& view : shelfView_->visibleBookViews())
        if (auto* book = dynamic_cast<MyBookView*>(view.get())) book->setEdited(false);
}

void ZTBookshelfViewController::handleSingleTap(ui::GestureRecognizer& recognizer) {
    // The tap can only begin in edit mode, and it leaves that mode once the gesture ends.
    if (editMode_ && recognizer.state() == ui::GestureState::Ended) leaveEditStatus();
}

bool ZTBookshelfViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    const auto& layer = shelfView_->bookViewContainerView();
    if (&recognizer == tapRecognizer_.get()) {
        // A tap begins only in edit mode and never on a visible book's delete button, so that
        // button keeps its touch.
        if (!editMode_) return false;
        for (auto& view : shelfView_->visibleBookViews()) {
            auto* book = dynamic_cast<MyBookView*>(view.get());
            if (book && book->deleteBtn()->frame().contains(recognizer.locationInView(book)))
                return false;
        }
        return true;
    }
    if (&recognizer == longPressRecognizer_.get()) {
        // The press point is taken in the book layer's coordinates, where the book frames live, so
        // this recognizer never starts on a book.
        const ui::Point point = recognizer.locationInView(layer.get());
        return std::none_of(shelfView_->visibleBookViews().begin(),
                            shelfView_->visibleBookViews().end(),
                            [&](const ui::ViewPtr& view) { return view->frame().contains(point); });
    }
    // Any other recognizer with this delegate never begins.
    return false;
}

void ZTBookshelfViewController::deleteBookViewHandler(
    const foundation::Notification& notification) {
    // A book shrinking away still stands at its old index.
    if (shelfView_->isRemoving()) return;
    // The index may come as a decimal string or a number; anything missing, malformed or out of
    // range is ignored.
    auto index = intFrom(notification.userInfo.get("viewindex"));
    if (!index || *index < 0 || *index >= static_cast<int>(books_.size())) return;
    const auto book = books_[*index];
    // The book's files are removed first, then books_ shrinks before the shelf animates, so the
    // data source's count already matches when the shelf asks.
    removeInsideDocuments(book->bookRootPath());
    // A book of the bundle keeps its EPUB there; only a downloaded one goes.
    removeInsideDocuments(book->epubPath());
    books_.erase(books_.begin() + *index);
    shelfView_->removeBookViewsAtIndexs({*index}, true);
    // The shortened list is stored only after the shelf has been told.
    ZTBookshelfManager::sharedManager().setBookList(books_);
}

void ZTBookshelfViewController::bookShelfViewMoveBookFromIndex(PBBookShelfView& shelf,
                                                               int fromIndex, int toIndex) {
    const int count = static_cast<int>(books_.size());
    // A move with either index outside books_ changes nothing.
    if (fromIndex < 0 || fromIndex >= count || toIndex < 0 || toIndex >= count) return;
    NSMutableArrayRearrange::moveObjectFromIndex(books_, fromIndex, toIndex);
    ZTBookshelfManager::sharedManager().setBookList(books_);
    auto setIndex = [&](int at, int index) {
        if (auto* view = dynamic_cast<MyBookView*>(shelf.bookViewAtIndex(at).get()))
            view->setIndex(index);
    };
    // The shelf's views already stand at their new places but carry old indices. From 1 to 4: the
    // view at 4 becomes 4 and views 1 to 3, holding 2 to 4, drop by one; from 4 to 1: views 2 to
    // 4, holding 1 to 3, rise by one.
    setIndex(toIndex, toIndex);
    if (toIndex < fromIndex) {
        for (int i = toIndex + 1; i <= fromIndex; ++i) {
            if (auto* view = dynamic_cast<MyBookView*>(shelf.bookViewAtIndex(i).get()))
                view->setIndex(view->index() + 1);
        }
    } else {
        for (int i = fromIndex; i < toIndex; ++i) {
            if (auto* view = dynamic_cast<MyBookView*>(shelf.bookViewAtIndex(i).get()))
                view->setIndex(view->index() - 1);
        }
    }
}

std::shared_ptr<ZTTabBarController> ZTBookshelfViewController::makeTabController() {
    // A new store controller is built on each call; none is kept here.
    return ZTTabBarController::makeStore();
}
