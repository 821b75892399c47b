// The bookshelf's frame time and its first-run import.
//
// BM_ShelfScroll: one frame of a shelf of 200 books scrolling, 23 points a
// frame down the shelf and back: the window of rows brought up to date
// (views leave for the pools and come back) and the whole window drawn.
// BM_ShelfDrag: one frame of a book dragged up and down over the shelf,
// the other books sliding aside, the whole window drawn.
// BM_FirstRunImport: the import of the bundle's sample books, from the shelf
// screen's first load to the books on the shelf, in a fresh sandbox.
//
//   shelf_bench [BOOKS_FOLDER] [benchmark flags]
//   (the bundle's "books" folder of the build by default)

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Books/ZTBOOKM.h"
#include "app/Books/ZTBookshelfManager.h"
#include "app/Controllers/Book/BookShelf/ZTBookshelfViewController.h"
#include "app/Supports/UVAPaths.h"
#include "bench/BenchBooks.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

namespace fs = std::filesystem;

std::string booksFolder = ZT_BUNDLE_DIR "/books";

// The shelf screen in its shell, in a headless window.
struct Screen {
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<ZTSlideViewController> shell;
    std::shared_ptr<ZTBookshelfViewController> shelf;
    std::shared_ptr<ui::NavigationController> navigation;

    void launch() {
        foundation::RunLoop::main().reset();
        ui::Screen::main().reset();
        window = std::make_shared<ui::Window>();
        host = std::make_unique<host::HeadlessHost>(window);
        shell = std::make_shared<ZTSlideViewController>();
        shelf = std::make_shared<ZTBookshelfViewController>();
        shelf->setSlideController(shell);
        shell->setViewControllers({shelf, std::make_shared<ui::ViewController>(),
                                   std::make_shared<ui::ViewController>()});
        navigation = std::make_shared<ui::NavigationController>(shell);
        ui::ViewController::setRootViewController(*window, navigation);
        foundation::RunLoop::main().runUntil([&] { return !shelf->isImportingDefaultBooks(); },
                                             host->now() + 600);
        host->runPending();
    }
    ~Screen() {
        shelf.reset();
        shell.reset();
        navigation.reset();
        host.reset();
        window.reset();
        foundation::RunLoop::main().reset();
    }
};

void putPlainBooks(int count) {
    ZTBookshelfManager::BookList books;
    for (int i = 0; i < count; ++i) {
        auto book = std::make_shared<ZTBook>();
        book->setName("书" + std::to_string(i));
        book->setCoverPath(UVAPathInBundle("defaultcover.png"));
        books.push_back(book);
    }
    ZTBookshelfManager::sharedManager().setBookList(books);
}

void BM_ShelfScroll(benchmark::State& state) {
    BenchSandbox sandbox("shelf-bench");
    ZTBOOKM::shared().setLoadDefaultBookFlag(true);
    putPlainBooks(static_cast<int>(state.range(0)));
    Screen screen;
    screen.launch();
    auto& shelf = *screen.shelf->shelfView();
    const ui::Float end = shelf.contentSize().height - shelf.bounds().height();
    ui::Float y = 0, step = 23;
    for (auto _ : state) {
        y += step;
        if (y > end || y < 0) {
            step = -step;
            y += 2 * step;
        }
        shelf.setContentOffset({0, y});
        screen.host->runPending();
        benchmark::DoNotOptimize(screen.host->render());
    }
    state.SetLabel("ms per frame");
}
BENCHMARK(BM_ShelfScroll)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ShelfDrag(benchmark::State& state) {
    BenchSandbox sandbox("shelf-bench");
    ZTBOOKM::shared().setLoadDefaultBookFlag(true);
    putPlainBooks(static_cast<int>(state.range(0)));
    Screen screen;
    screen.launch();
    auto& host = *screen.host;
    auto first = screen.shelf->shelfView()->bookViewAtIndex(1);
    const ui::Rect start = first->convertRectTo(first->bounds(), nullptr);
    ui::Point at{start.midX(), start.midY()};
    host.touchesDown({at});
    host.advance(0.6);
    // Up and down over the first three rows, a frame of 1/60 s at a time.
    ui::Float dy = 9;
    for (auto _ : state) {
        at.y += dy;
        if (at.y > 700 || at.y < 150) dy = -dy;
        host.touchesMove({at});
        host.advance(1.0 / 60);
        benchmark::DoNotOptimize(host.render());
    }
    host.touchesUp({at});
    host.advance(1);
    state.SetLabel("ms per frame");
}
BENCHMARK(BM_ShelfDrag)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_FirstRunImport(benchmark::State& state) {
    BenchSandbox sandbox("shelf-bench");
    sandbox.useBooks(booksFolder);
    std::size_t books = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sandbox.freshHome();
        ZTBookshelfManager::sharedManager().setBookList(std::nullopt);
        ZTBOOKM::shared().setLoadDefaultBookFlag(false);
        state.ResumeTiming();
        Screen screen;
        screen.launch();
        books = ZTBookshelfManager::sharedManager().localBookList().size();
    }
    state.counters["books"] = static_cast<double>(books);
}
BENCHMARK(BM_FirstRunImport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarksOnBooksFolder(argc, argv, booksFolder);
}
