#pragma once
// What every store list screen shares (store home, book list, categories,
// rankings, personal centre): a grid of ZTReaderBookCell over booksArray,
// a pull-down header that reloads the first page and a pull-up footer that
// asks for the next one, both idle while a page request is out, the
// cache-first load behind a progress overlay whose worker reads the list
// cache, and the list notifications of the parse queue, on which the
// screen re-reads its cache and reloads the grid.
//
// A screen derives from this class, gives it its grid (setListGrid), its
// look (ListLook) and its hooks: the first and next page requests, the
// cache read, the notification filter and what happens after a cache
// read. Main thread only, except the cache reader, which runs on the
// overlay's worker thread and touches no screen state.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataProvider/ZTAPIBook.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/ui/GridView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/PullRefreshView.h"
#include "platform/ui/ViewController.h"

class ZTStoreListViewController : public ui::ViewController,
                                  public ui::GridViewDataSource,
                                  public ui::GridViewDelegate,
                                  public ui::ProgressOverlayDelegate {
  public:
    static constexpr std::int32_t kPageSize = 24;
    static constexpr ui::Float kPullThreshold = 65;
    static constexpr ui::Float kLoadingInset = 60;
    static constexpr double kInsetShowDuration = 0.2;
    static constexpr double kInsetHideDuration = 0.3;
    static constexpr ui::Float kGridFooterHeight = 65;
    static constexpr ui::Float kTallFooterHeight = 600;
    static constexpr int kCacheOverlayTag = 1001;
    static constexpr const char* kCellIdentifier = "bookIdentifier";

    enum class FooterKind {
        // The grid's own footer view, kept at the end of the content.
        GridFooter,
        // A 600-point subview of the grid, put at the end of the content.
        TallSubview,
        None,
    };
    enum class OverlayLook {
        // "正在加载..." in black.
        PlainText,
        // The twelve turning icons beside "正在加载...".
        Icons,
    };
    struct ListLook {
        FooterKind footer = FooterKind::GridFooter;
        bool repositionsFooter = false;
        OverlayLook overlay = OverlayLook::PlainText;
        // The cell's own size and the slot the grid gives it.
        ui::Size cellSize{320, 100};
        ui::Size slotSize{340, 150};
        std::optional<ui::Color> cellBackground;
        graphics::ImagePtr cellBackgroundPattern;
    };

    // The next page index for n books shown: n ÷ 24, rounded up.
    static std::int32_t nextPageIndex(std::size_t shown);
    // The custom overlay view: the turning icons and "正在加载...".
    static ui::ViewPtr makeCustomHudView();

    const std::vector<std::shared_ptr<ZTAPIBook>>& booksArray() const { return booksArray_; }
    bool isLoadingData() const { return loadingData_; }
    const std::shared_ptr<ui::GridView>& listGrid() const { return grid_; }
    const std::shared_ptr<ui::RefreshHeaderView>& refreshHeaderView() const { return header_; }
    const std::shared_ptr<ui::PullRefreshView>& refreshFooterView() const { return footer_; }
    const ListLook& listLook() const { return look_; }
    // The overlay of the cache read under way, if any.
    std::shared_ptr<ui::ProgressOverlay> cacheOverlay() const;

    // --- The list machinery ---
    ui::Float tableViewHeight() const;
    // How far the end of the content lies below the visible area's bottom
    // edge; negative once the user pulls past the end.
    ui::Float endOfTableView(const ui::ScrollView& scrollView) const;
    bool isAnyStatusFound() const { return !booksArray_.empty(); }
    std::int32_t getMaxPageId() const { return nextPageIndex(booksArray_.size()); }
    // Ends a loading phase: idle pull views, no inset, content at least
    // one point taller than the grid.
    virtual void resetRefreshView();
    void repositionRefreshFooterView();
    // The cache-first load: the overlay's worker reads the cache, then the
    // screen shows the books or runs its empty-cache action.
    void startCacheFirstLoad();
    // A list notification: on a match the cache is read again and shown.
    void listNotificationArrived(const foundation::Notification& notification);

    // --- Grid, scroll and overlay callbacks ---
    std::size_t numberOfItemsInGridView(ui::GridView& gridView) override;
    std::shared_ptr<ui::GridViewCell> cellForItemAtIndex(ui::GridView& gridView,
                                                         std::size_t index) override;
    ui::Size portraitGridCellSizeForGridView(ui::GridView& gridView) override;
    void didSelectItemAtIndex(ui::GridView& gridView, std::size_t index) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    bool scrollViewShouldScrollToTop(ui::ScrollView& scrollView) override;
    void hudWasHidden(ui::ProgressOverlay& overlay) override;

    // The pull handling of a drag and of a release at the grid's current
    // offset (the scroll callbacks call them while the user drags).
    void gridWasPulled();
    void gridWasReleased();

    // The title bar's shelf button: the side bar's local shelf, then the
    // store goes away.
    void didLocalShelfPressed();

  protected:
    explicit ZTStoreListViewController(std::string nibName, ListLook look);
    ~ZTStoreListViewController() override;

    // --- Hooks ---
    // Ask for the first page, and for the next one.
    virtual void updateTableView() = 0;
    virtual void loadMoreTableView() {}
    // The list cache as it is now; called on the overlay's worker thread and
    // on the main thread, so it captures what it needs.
    virtual std::function<std::optional<ZTAPIBookList>()> cacheReader() = 0;
    // Whether a list notification is meant for the list shown.
    virtual bool acceptsListNotification(const foundation::Notification& notification) = 0;
    // After a cache read with books: reload the grid (and what the screen adds).
    virtual void cacheDidLoadBooks() { reloadGrid(); }
    // After a cache read without books; ends in a first-page request.
    virtual void cacheWasEmpty() = 0;
    // Opens the detail page of a book of the grid.
    virtual void openBook(const std::shared_ptr<ZTAPIBook>& book);

    // Gives the machinery the screen's grid and makes the pull views.
    void setListGrid(std::shared_ptr<ui::GridView> grid);
    void dropListViews();
    void observeListNotifications(const std::vector<std::string>& names);
    void setBooksArray(ZTAPIBookList books);
    void setLoadingData(bool loading) { loadingData_ = loading; }
    // Reloads the grid and keeps its content at least one point taller
    // than the grid, so that it can always be dragged and pulled.
    void reloadGrid();
    void keepGridPullable();
    // The header in its loading state and the top inset, then the first page.
    void beginPullDownLoad();
    void beginPullUpLoad();

  private:
    struct CacheRead {
        std::uint64_t serial = 0;
        std::uint64_t generationAtStart = 0;
        std::optional<ZTAPIBookList> books;
    };

    void makePullViews();
    void setInsets(const ui::EdgeInsets& insets, double duration);

    ListLook look_;
    std::shared_ptr<ui::GridView> grid_;
    std::shared_ptr<ui::RefreshHeaderView> header_;
    std::shared_ptr<ui::PullRefreshView> footer_;
    ZTAPIBookList booksArray_;
    bool loadingData_ = false;
    // Counts the lists shown from replies, so that a cache read started
    // before a reply never replaces what the reply showed.
    std::uint64_t generation_ = 0;
    std::uint64_t readSerial_ = 0;
    std::map<const ui::ProgressOverlay*, std::shared_ptr<CacheRead>> reads_;
    std::weak_ptr<ui::ProgressOverlay> currentOverlay_;
};
