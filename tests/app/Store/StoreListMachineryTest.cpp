// The list machinery shared by the store's list screens: paging numbers,
// pull thresholds, the loading phase, and a cache read that a newer reply
// has overtaken.

#include <gtest/gtest.h>

#include <future>
#include <mutex>

#include "app/Store/ZTStoreControllers.h"
#include "app/Store/ZTStoreListViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ControllerClassRegistry.h"
#include "tests/app/Store/StoreScreenFixture.h"

namespace {

// Builds a list of bare books that hold only their ids, in the given order.
ZTAPIBookList books(std::initializer_list<const char*> ids) {
    ZTAPIBookList list;
    for (const char* id : ids) {
        auto book = std::make_shared<ZTAPIBook>();
        book->setBookId(std::string(id));
        list.push_back(book);
    }
    return list;
}

// A list screen over an in-memory "cache"; its worker read can be held.
class TestList : public ZTStoreListViewController {
  public:
    TestList() : ZTStoreListViewController({}, ListLook{}) {}

    // The grid is handed to the base class before the one notification name is observed and the
    // cache-first load starts; the base class shows its cache overlay until the read returns.
    void viewDidLoad() override {
        auto grid = std::make_shared<ui::GridView>(ui::Rect{0, 0, 768, 900});
        view()->addSubview(grid);
        setListGrid(grid);
        observeListNotifications({"kTestListNotification"});
        startCacheFirstLoad();
    }

    // mutex guards disk, which the main thread may replace while a worker read is pending; when
    // gate is valid, the worker read waits on it until the test fulfils its promise.
    std::mutex mutex;
    ZTAPIBookList disk;
    std::shared_future<void> gate;
    // Counters for the first-page, next-page and empty-cache hooks, read by the tests.
    int firstPages = 0;
    int nextPages = 0;
    int emptyActions = 0;

  protected:
    void updateTableView() override { ++firstPages; }
    void loadMoreTableView() override { ++nextPages; }
    // Runs with the lock held and copies disk and gate as they are at that moment. On the main
    // thread the reader reads disk live under the lock; on a worker it waits on the gate and
    // returns its copy, so a held read yields the list as it stood when the load began.
    std::function<std::optional<ZTAPIBookList>()> cacheReader() override {
        std::lock_guard lock(mutex);
        return [this, snapshot = disk, gate = gate]() -> std::optional<ZTAPIBookList> {
            if (foundation::RunLoop::isMainThread()) {
                std::lock_guard lock(mutex);
                return disk;
            }
            if (gate.valid()) gate.wait();
            return snapshot;
        };
    }
    bool acceptsListNotification(const foundation::Notification& n) override {
        // Only notifications whose userInfo holds the key "mine" are taken as this list's replies.
        return n.userInfo.contains("mine");
    }
    // An empty cache read is counted and starts a pull-down load, which calls updateTableView;
    // that is why the empty-cache test also sees one first page.
    void cacheWasEmpty() override {
        ++emptyActions;
        beginPullDownLoad();
    }
};

class Machinery : public storescreen::StoreScreenTest {
  protected:
    std::shared_ptr<TestList> open(ZTAPIBookList cached) {
        auto screen = std::make_shared<TestList>();
        // disk is set before show, so the first cache read made while the screen loads already
        // sees it.
        screen->disk = std::move(cached);
        show(screen);
        return screen;
    }
    static void post(bool mine) {
        foundation::Dictionary info;
        // With mine false the notification has the same name but empty userInfo, which the list
        // turns away.
        if (mine) info["mine"] = foundation::Value("1");
        foundation::NotificationCenter::defaultCenter().post("kTestListNotification", nullptr,
                                                             info);
    }
};

TEST(StoreListPaging, NextPageIsTheShownCountOver24RoundedUp) {
    struct Case {
        std::size_t shown;
        std::int32_t page;
    } cases[] = {{0, 0}, {1, 1}, {23, 1}, {24, 1}, {25, 2}, {48, 2}, {49, 3}};
    // nextPageIndex is the shown count over 24, rounded up, with 0 shown giving 0: 24 gives 1, 25
    // gives 2, 49 gives 3.
    for (const auto& c : cases)
        EXPECT_EQ(ZTStoreListViewController::nextPageIndex(c.shown), c.page) << c.shown;
}

TEST_F(Machinery, PullStatesChangeOnlyStrictlyPastTheThresholdAndNeverWhileLoading) {
    auto screen = open(books({"1", "2"}));
    ASSERT_TRUE(runUntil([&] { return !screen->cacheOverlay(); }));
    auto& grid = *screen->listGrid();
    auto& header = *screen->refreshHeaderView();
    struct Step {
        ui::Float y;
        ui::PullRefreshState state;
    } steps[] = {{-65, ui::PullRefreshState::Normal},
                 {-66, ui::PullRefreshState::Pulling},
                 {-30, ui::PullRefreshState::Normal},
                 {-80, ui::PullRefreshState::Pulling}};
    // The header threshold is 65: -65 stays Normal, -66 turns Pulling, and a move back to -30
    // returns to Normal.
    for (const auto& s : steps) {
        grid.setContentOffset({0, s.y});
        screen->gridWasPulled();
        EXPECT_EQ(header.state(), s.state) << s.y;
    }
    EXPECT_EQ(header.statusLabel()->text(), "松开刷新数据...");
    // Dragged back above the threshold before letting go: nothing starts.
    grid.setContentOffset({0, -20});
    screen->gridWasPulled();
    screen->gridWasReleased();
    EXPECT_EQ(screen->firstPages, 0);
    // Exactly -65 starts a load on release.
    grid.setContentOffset({0, -65});
    screen->gridWasReleased();
    EXPECT_EQ(screen->firstPages, 1);
    EXPECT_EQ(header.state(), ui::PullRefreshState::Loading);
    EXPECT_EQ(grid.contentInset().top, ZTStoreListViewController::kLoadingInset);
    // While loading a further pull changes nothing and asks for nothing.
    grid.setContentOffset({0, -90});
    screen->gridWasPulled();
    screen->gridWasReleased();
    // end is the offset at which the grid's bottom edge shows; 90 past it would pass the footer
    // threshold if nothing were loading.
    const ui::Float end = grid.contentSize().height - grid.bounds().height();
    grid.setContentOffset({0, end + 90});
    screen->gridWasPulled();
    screen->gridWasReleased();
    EXPECT_EQ(screen->firstPages, 1);
    EXPECT_EQ(screen->nextPages, 0);
    EXPECT_EQ(screen->refreshFooterView()->state(), ui::PullRefreshState::Normal);
    // Another list's notification leaves the loading phase on.
    post(false);
    EXPECT_TRUE(screen->isLoadingData());
    // Only a notification with "mine" ends loading; the header then returns to Normal and the top
    // inset to 0.
    post(true);
    EXPECT_FALSE(screen->isLoadingData());
    EXPECT_EQ(header.state(), ui::PullRefreshState::Normal);
    EXPECT_EQ(grid.contentInset().top, 0);
}

TEST_F(Machinery, AShortListIsMadeOnePointTallerSoThatItCanBePulledUp) {
    auto screen = open(books({"1"}));
    ASSERT_TRUE(runUntil([&] { return !screen->cacheOverlay(); }));
    post(true);
    auto& grid = *screen->listGrid();
    // One book would be shorter than the 900-high grid, so its height becomes frame + 1; the
    // bottom edge is then at offset 1, and 1 + 66 lies 66 past it, beyond the 65 threshold.
    EXPECT_EQ(grid.contentSize().height, grid.frame().height() + 1);
    grid.setContentOffset({0, 1 + 66});
    screen->gridWasPulled();
    EXPECT_EQ(screen->refreshFooterView()->state(), ui::PullRefreshState::Pulling);
    EXPECT_EQ(screen->refreshFooterView()->statusLabel()->text(), "松开加载更多数据...");
    screen->gridWasReleased();
    EXPECT_EQ(screen->nextPages, 1);
    EXPECT_EQ(screen->refreshFooterView()->statusLabel()->text(), "正在加载...");
}

TEST_F(Machinery, AnEmptyCacheRunsTheScreensEmptyAction) {
    auto screen = open({});
    ASSERT_TRUE(runUntil([&] { return !screen->cacheOverlay(); }));
    // The empty read runs cacheWasEmpty once, and its pull-down load stays on because no reply
    // notification has come.
    EXPECT_EQ(screen->emptyActions, 1);
    EXPECT_EQ(screen->firstPages, 1);
    EXPECT_TRUE(screen->isLoadingData());
}

TEST_F(Machinery, AnOlderCacheReadNeverReplacesANewerReply) {
    std::promise<void> release;
    auto screen = std::make_shared<TestList>();
    screen->disk = books({"old"});
    // A shared future, so that each reader closure can hold its own copy of the gate.
    screen->gate = release.get_future().share();
    show(screen);
    ASSERT_TRUE(screen->cacheOverlay());
    // The reply replaces the cache and is shown while the worker still
    // holds the list it read before.
    {
        // The lock matches the one the main-thread branch of the reader takes before it reads
        // disk.
        std::lock_guard lock(screen->mutex);
        screen->disk = books({"new1", "new2"});
    }
    post(true);
    ASSERT_EQ(screen->booksArray().size(), 2u);
    // Releasing the gate lets the worker return its copy, ["old"]; the 2 newer books must stay,
    // and the empty action must not run.
    release.set_value();
    ASSERT_TRUE(runUntil([&] { return !screen->cacheOverlay(); }));
    EXPECT_EQ(screen->booksArray().size(), 2u);
    EXPECT_EQ(screen->booksArray()[0]->bookId(), "new1");
    EXPECT_EQ(screen->emptyActions, 0);
}

TEST_F(Machinery, TheStoreScreensAreKnownByName) {
    registerStoreControllers();
    auto& registry = ui::ControllerClassRegistry::shared();
    for (const char* name :
         {"ZTBookStoreViewController", "ZTRankViewController", "ZTClassificationViewController"}) {
        // Each store screen is made from the registry with its name passed twice and must report
        // that name as its nib name.
        auto screen = registry.make(name, name);
        ASSERT_TRUE(screen) << name;
        EXPECT_EQ(screen->nibName(), name);
    }
}

}  // namespace
