// The store's book grid as its list screens show it, in the headless host.
//
// BM_StoreGridScroll/240: one frame of a grid of 240 books scrolling (the
// offset moves on, cells are reused and filled, the window is drawn);
// the time per iteration is the frame time.
// BM_StorePageToCells: one page of 24 books from the reply's JSON to drawn
// cells: parsed into records, written to the list cache, announced, read
// back by the screen, the grid reloaded and the window drawn.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/DataProvider/ZTBooksManager.h"
#include "app/DataProvider/ZTTag.h"
#include "app/Store/ZTStoreListViewController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

namespace fs = std::filesystem;
using foundation::Value;

constexpr const char* kNotification = "kBenchListNotification";

Value bookJson(int i) {
    return Value(foundation::Dictionary{
        {"id", std::to_string(i)},
        {"title", "唐诗三百首（第" + std::to_string(i) + "卷）"},
        {"author", "蘅塘退士 编"},
        {"press_name", "古籍示例出版社"},
        {"description", "清代以来流传最广的唐诗选本，<br>选诗三百余首，兼收各体，&nbsp;雅俗共赏。"},
        {"score", 9.1},
        {"type", 1}});
}

std::string pageJson(int first, int count) {
    foundation::Array books;
    for (int i = first; i < first + count; ++i) books.push_back(bookJson(i));
    return foundation::json::write(Value(std::move(books))).value();
}

ZTAPIBookList parsePage(const std::string& text) {
    ZTAPIBookList list;
    auto json = foundation::json::parse(text);
    if (!json || !json->isArray()) return list;
    for (const auto& entry : *json->array())
        if (auto book = ZTAPIBook::bookWithJSONDictionary(entry)) list.push_back(book);
    return list;
}

// A store list screen over one tag's cache, as the rankings and the
// categories show theirs.
class BenchList : public ZTStoreListViewController {
  public:
    explicit BenchList(std::shared_ptr<ZTTag> tag)
        : ZTStoreListViewController({}, ListLook{}), tag_(std::move(tag)) {}
    void viewDidLoad() override {
        auto grid = std::make_shared<ui::GridView>(ui::Rect{0, 43, 768, 930});
        view()->addSubview(grid);
        setListGrid(grid);
        observeListNotifications({kNotification});
    }

  protected:
    void updateTableView() override {}
    std::function<std::optional<ZTAPIBookList>()> cacheReader() override {
        return [tag = tag_] { return ZTBooksManager::sharedManager().getTagBooks(tag); };
    }
    bool acceptsListNotification(const foundation::Notification&) override { return true; }
    void cacheWasEmpty() override {}

  private:
    std::shared_ptr<ZTTag> tag_;
};

struct Scene {
    Scene() {
        std::string pattern = (fs::temp_directory_path() / "store_grid-XXXXXX").string();
        if (::mkdtemp(pattern.data())) home = pattern;
        foundation::Sandbox::setHome(home);
        foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
        auto& loop = foundation::RunLoop::main();
        loop.reset();
        loop.setClock(clock);
        ui::Screen::main().reset();
        tag->setTagid("bench");
        tag->setTagType(ZTTag::kRankTagType);
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        host = std::make_unique<host::HeadlessHost>(window);
        screen = std::make_shared<BenchList>(tag);
        auto navigation = std::make_shared<ui::NavigationController>(screen);
        navigation->setNavigationBarHidden(true);
        ui::ViewController::setRootViewController(*window, navigation);
        host->advance(0);
    }
    ~Scene() {
        host.reset();
        window.reset();
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    void show(const ZTAPIBookList& books) {
        ZTBooksManager::sharedManager().saveTag(tag, books);
        foundation::NotificationCenter::defaultCenter().post(kNotification);
    }

    std::string home;
    std::shared_ptr<foundation::ManualClock> clock = std::make_shared<foundation::ManualClock>();
    std::shared_ptr<ZTTag> tag = std::make_shared<ZTTag>();
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<BenchList> screen;
};

void BM_StoreGridScroll(benchmark::State& state) {
    Scene scene;
    scene.show(parsePage(pageJson(1, static_cast<int>(state.range(0)))));
    auto& grid = *scene.screen->listGrid();
    const ui::Float end = grid.contentSize().height - grid.bounds().height();
    ui::Float y = 0;
    for (auto _ : state) {
        y += 37;  // about a row every four frames
        if (y > end) y = 0;
        grid.setContentOffset({0, y});
        benchmark::DoNotOptimize(scene.host->render());
    }
    state.counters["books"] = static_cast<double>(grid.numberOfItems());
}

void BM_StorePageToCells(benchmark::State& state) {
    Scene scene;
    const std::string reply = pageJson(1, 24);
    for (auto _ : state) {
        scene.show(parsePage(reply));
        benchmark::DoNotOptimize(scene.host->render());
    }
    state.SetItemsProcessed(state.iterations() * 24);
}

BENCHMARK(BM_StoreGridScroll)->Arg(240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StorePageToCells)->Unit(benchmark::kMillisecond);

}  // namespace
