/*
 * Shows the books of the list given by setBookList as a grid, using the cache-first paging that
 * ZTStoreListViewController provides. The interface builder hands in the title bar and grid
 * through setInterfaceViews. viewDidLoad then installs that grid, subscribes to the book-list load
 * notifications and starts the cache-first load. The overridden hooks supply the cache read, the
 * first-page and next-page requests, and the filter that keeps only replies for this screen's
 * list.
 */
#include "app/Store/ZTBookListBooksViewController.h"

#include "app/DataProvider/ZTBookListsManager.h"
#include "app/DataProvider/ZTListNotifications.h"
#include "app/Store/ZTStoreNotifications.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationController.h"

ZT_DECLARE_INTERFACE(ZTBookListBooksViewController)

ZTStoreListViewController::ListLook ZTBookListBooksViewController::look() {
    // Cells of 320x100 sit in slots of 340x150, with the same tiled background that viewDidLoad
    // gives the grid.
    ListLook look;
    look.footer = FooterKind::GridFooter;
    look.repositionsFooter = true;
    look.overlay = OverlayLook::PlainText;
    look.cellSize = {320, 100};
    look.slotSize = {340, 150};
    look.cellBackgroundPattern = graphics::ImageLibrary::imageNamed("reader_bg_rect.png");
    return look;
}

ZTBookListBooksViewController::ZTBookListBooksViewController()
    : ZTStoreListViewController("ZTBookListBooksViewController", look()) {
    ZT_LINK_INTERFACE(ZTBookListBooksViewController);
}

void ZTBookListBooksViewController::setInterfaceViews(ZTStoreTitleBar titleBar,
                                                      std::shared_ptr<ui::GridView> grid) {
    titleBar_ = std::move(titleBar);
    // The grid waits here until viewDidLoad passes it to the base class. The move there leaves
    // pendingGrid_ null, so each grid handed in is installed once.
    pendingGrid_ = std::move(grid);
}

void ZTBookListBooksViewController::viewDidLoad() {
    ZTStoreListViewController::viewDidLoad();
    if (pendingGrid_) {
        pendingGrid_->setBackgroundPattern(
            graphics::ImageLibrary::imageNamed("reader_bg_rect.png"));
        setListGrid(std::move(pendingGrid_));
    }
    // Subscribing before the load starts means replies to the requests the load sends are heard.
    observeListNotifications({kBookListBooksLoadNotification, kBookListBooksLoadMoreNotification});
    aSynchLoadBookListHistoryData();
}

void ZTBookListBooksViewController::viewWillAppear(bool animated) {
    ZTStoreListViewController::viewWillAppear(animated);
    // Re-laying out on every appearance picks up a rotation that happened while the screen was
    // hidden.
    updateLayout(interfaceOrientation());
}

void ZTBookListBooksViewController::viewDidUnload() {
    ZTStoreListViewController::viewDidUnload();
    titleBar_ = {};
    // Releases the grid held by the base class as well as the title bar.
    dropListViews();
}

void ZTBookListBooksViewController::willAnimateRotationToInterfaceOrientation(
    ui::InterfaceOrientation orientation, double duration) {
    ZTStoreListViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    updateLayout(orientation);
}

void ZTBookListBooksViewController::updateLayout(ui::InterfaceOrientation orientation) {
    const bool portrait = ui::isPortrait(orientation);
    // Landscape gives a grid frame of {0, 43, 1024, 674} and portrait {0, 43, 768, 930}, leaving
    // the top 43 points to the title bar.
    const ui::Float width = portrait ? 768 : 1024;
    if (titleBar_.bar) titleBar_.layout(width);
    if (auto grid = listGrid()) {
        grid->setFrame({0, 43, width, portrait ? 930.0 : 674.0});
        // Reloads so the cells are placed again for the new width.
        reloadGrid();
    }
}

void ZTBookListBooksViewController::didBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void ZTBookListBooksViewController::updateTableView() {
    ZTBookListsManager::sharedManager().loadBookListBooks(bookList_, kPageSize);
}

void ZTBookListBooksViewController::loadMoreTableView() {
    // Marks loading before the request; the next page index comes from the number of books already
    // shown.
    setLoadingData(true);
    ZTBookListsManager::sharedManager().loadMoreBookListBooks(
        bookList_, nextPageIndex(booksArray().size()), kPageSize);
}

std::function<std::optional<ZTAPIBookList>()> ZTBookListBooksViewController::cacheReader() {
    // The list is captured by value, so the reader keeps reading the list it was made for even if
    // setBookList later replaces bookList_.
    return [list = bookList_]() -> std::optional<ZTAPIBookList> {
        auto& manager = ZTBookListsManager::sharedManager();
        manager.refreshCurrentBooksArray();
        return manager.getBookListBooks(list);
    };
}

bool ZTBookListBooksViewController::acceptsListNotification(const foundation::Notification& n) {
    auto listId = storenotifications::text(n, kListBookListIdKey);
    // Rejects a notification with no list id, or arriving while no list is set, so replies for
    // other lists' screens are ignored.
    return listId && bookList_ && bookList_->bookId() == listId;
}

void ZTBookListBooksViewController::cacheWasEmpty() {
    // With nothing cached, the first page is requested from the manager instead.
    setLoadingData(true);
    updateTableView();
}
