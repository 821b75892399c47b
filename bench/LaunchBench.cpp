// The application's launch, as the program does it, to the first frame of
// the shelf drawn in the headless host.
//
// BM_LaunchCold: an empty data folder: the delegate builds the window and
// its screens, the shelf imports the sample books, and the shelf with them
// is drawn.
// BM_LaunchWarm: the data folder of an earlier launch: the shelf list and
// the unpacked books are read, and the shelf is drawn.
//
//   launch_bench [BOOKS_FOLDER] [benchmark flags]
//   (the bundle's "books" folder of the build by default)
//
// The store's address is a closed local port, so the category refresh of
// becoming active fails at once and reaches nothing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Application/ZTAppDelegate.h"
#include "app/Books/ZTBOOKM.h"
#include "app/Books/ZTBookshelfManager.h"
#include "app/Controllers/Book/BookShelf/ZTBookshelfViewController.h"
#include "app/Store/ZTBookDetailViewController.h"
#include "bench/BenchBooks.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/host/Application.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/HttpQueue.h"
#include "platform/ui/Animator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

namespace fs = std::filesystem;

std::string booksFolder = ZT_BUNDLE_DIR "/books";

// The store's address is a closed local port.
struct Sandbox : BenchSandbox {
    Sandbox() : BenchSandbox("launch-bench") {
        useBooks(booksFolder);
        ::setenv("ZT_MAIN_API_HOST", "http://127.0.0.1:9", 1);
    }
};

// What a new process knows: the settings and the shelf list as the data
// folder has them.
void readDataFolder() {
    ZTBOOKM::shared().loadGlobalSettings();
    ZTBOOKM::shared().loadGlobalTheme();
    const ZTBookshelfManager fromDisk;
    ZTBookshelfManager::sharedManager().setBookList(fromDisk.localBookList());
}

// One run of the application, from launch to its end.
struct Run {
    std::shared_ptr<ZTAppDelegate> delegate;
    std::unique_ptr<host::HeadlessHost> host;

    Run() {
        foundation::RunLoop::main().reset();
        ui::Animator::reset();
        ui::Screen::main().reset();
        host::Application::shared().reset();
    }
    // Launches and draws the first frame of the shelf holding its books.
    std::size_t launchToShelf() {
        delegate = std::make_shared<ZTAppDelegate>();
        auto& app = host::Application::shared();
        app.setDelegate(delegate);
        app.launch();
        host = std::make_unique<host::HeadlessHost>(delegate->window());
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(
            ui::ViewController::rootViewController(*delegate->window()));
        auto shell = std::dynamic_pointer_cast<ZTSlideViewController>(nav->viewControllers()[0]);
        auto shelf =
            std::dynamic_pointer_cast<ZTBookshelfViewController>(shell->viewControllers()[0]);
        foundation::RunLoop::main().runUntil([&] { return !shelf->isImportingDefaultBooks(); },
                                             host->now() + 600);
        host->runPending();
        benchmark::DoNotOptimize(host->render());
        return shelf->books().size();
    }
    ~Run() {
        if (delegate) host::Application::shared().terminate();
        auto& http = net::HttpQueue::shared();
        foundation::RunLoop::main().runUntil(
            [&] { return http.runningCount() + http.waitingCount() == 0; },
            foundation::RunLoop::main().now() + 60);
        ZTBookDetailViewController::setShelfPresenter(nullptr);
        host.reset();
        delegate.reset();
        host::Application::shared().reset();
        foundation::RunLoop::main().reset();
    }
};

// Times launches, each after `prepare` has laid out its data folder.
void timeLaunches(benchmark::State& state, const std::function<void()>& prepare) {
    std::size_t books = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        readDataFolder();
        state.ResumeTiming();
        std::optional<Run> run;
        run.emplace();
        books = run->launchToShelf();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["books"] = static_cast<double>(books);
}

void BM_LaunchCold(benchmark::State& state) {
    Sandbox sandbox;
    timeLaunches(state, [&] { sandbox.freshHome(); });
}
BENCHMARK(BM_LaunchCold)->Unit(benchmark::kMillisecond);

void BM_LaunchWarm(benchmark::State& state) {
    Sandbox sandbox;
    readDataFolder();
    Run().launchToShelf();
    timeLaunches(state, [] {});
}
BENCHMARK(BM_LaunchWarm)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarksOnBooksFolder(argc, argv, booksFolder);
}
