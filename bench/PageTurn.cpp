// The frame time of a page turn in the reader: the hidden sheet is filled
// with the next page (or spread), then the half-second slide is drawn frame
// by frame at 60 frames a second, the whole window each time, as the screen
// shows it. Reported per frame and per turn, in milliseconds, in portrait
// and in landscape, on a book opened at chapter 3; at the tablet's own size
// (scale 1) and at the scale the desktop window takes on a 3840 × 2160
// display (2160 / 1024 pixels a point in portrait, kept when rotated),
// drawn as the window host draws it.
//
//   page_turn BOOK.epub [benchmark flags]

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Books/ZTBOOKM.h"
#include "app/Reader/ZTBookReadC.h"
#include "app/Reader/ZTBookReadV.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScreenFit.h"
#include "platform/host/WindowRenderer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

constexpr int kFramesPerTurn = 30;  // 0.5 s at 60 frames a second
constexpr double kFrame = 1.0 / 60;

std::string bookPath;

class Shelf : public ZTBookReadCDelegate {
  public:
    void onBookLoaded(ZTBookReadC& reader, bool isSuccess) override {
        loaded = isSuccess ? 1 : 0;
        if (isSuccess)
            navigation->pushViewController(
                std::static_pointer_cast<ZTBookReadC>(reader.shared_from_this()), false);
    }
    void onBookBack(ZTBookReadC&) override {}
    std::shared_ptr<ui::NavigationController> navigation;
    int loaded = -1;
};

// A reader shown in a headless window, in one orientation.
struct Reading {
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<Shelf> shelf = std::make_shared<Shelf>();
    std::shared_ptr<ZTBook> book;
    std::shared_ptr<ZTBookReadC> reader;
    host::WindowRenderer renderer;
    double scale = 1;

    bool open(ui::InterfaceOrientation orientation) {
        ui::Screen::main().reset();
        ui::Screen::main().setInterfaceOrientation(orientation);
        auto opened = ZTBook::initWithBookPath(bookPath);
        if (!opened) {
            std::fprintf(stderr, "page_turn: %s\n", opened.error().c_str());
            return false;
        }
        book = opened.value();
        window = std::make_shared<ui::Window>();
        shelf->navigation =
            std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        shelf->navigation->setWantsFullScreenLayout(true);
        ui::ViewController::setRootViewController(*window, shelf->navigation);
        host = std::make_unique<host::HeadlessHost>(window);
        return reopen();
    }

    // Back to the first page of chapter 3, everything loaded and counted.
    bool reopen() {
        shelf->loaded = -1;
        if (reader) shelf->navigation->popViewController(false);
        reader.reset();
        book->setLastTimePoint({3, 0, 0, 0});
        reader = ZTBookReadC::initWithBook(book, shelf);
        auto& loop = foundation::RunLoop::main();
        loop.runUntil([&] { return shelf->loaded >= 0; }, host->now() + 600);
        loop.runUntil([&] { return reader->readView()->progressSlider()->isEnabled(); },
                      host->now() + 600);
        host->advance(1);
        return shelf->loaded == 1;
    }

    // One turn: the hidden sheet filled, then every frame of the slide drawn.
    void turn() {
        auto& view = *reader->readView();
        view.gotoNextPage();
        const ui::Size size = window->bounds().size;
        const host::ScreenFit fit(size, static_cast<int>(std::floor(size.width * scale)),
                                  static_cast<int>(std::floor(size.height * scale)));
        for (int i = 0; i < kFramesPerTurn; ++i) {
            host->advance(kFrame);
            benchmark::DoNotOptimize(renderer.render(*window, fit));
        }
        host->advance(kFrame);
    }
};

void BM_PageTurn(benchmark::State& state) {
    const auto orientation = static_cast<ui::InterfaceOrientation>(state.range(0));
    Reading reading;
    reading.scale = state.range(1) / 1000.0;
    if (!reading.open(orientation)) {
        state.SkipWithError("the book cannot be opened");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        // A turn waiting for a chapter still loading is not a frame time.
        if (!reading.reader->hasNextPageText()) {
            state.PauseTiming();
            reading.host->advance(1);
            if (!reading.reader->hasNextPageText()) reading.reopen();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        reading.turn();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double turns = static_cast<double>(state.iterations());
    state.counters["turn_ms"] = seconds * 1000 / turns;
    state.counters["frame_ms"] = seconds * 1000 / turns / (kFramesPerTurn + 1);
    reading.reader.reset();
    reading.host->advance(1);
}

// Scales in thousandths: 1, and the 4K window's.
const int kScale4K =
    static_cast<int>(std::lround(1000 * host::ScreenFit::largestScale({768, 1024}, {3840, 2160})));

BENCHMARK(BM_PageTurn)
    ->ArgNames({"orientation", "scale_x1000"})
    ->ArgsProduct({{static_cast<int>(ui::InterfaceOrientation::Portrait),
                    static_cast<int>(ui::InterfaceOrientation::LandscapeLeft)},
                   {1000, kScale4K}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: page_turn BOOK.epub [benchmark flags]\n");
        return 2;
    }
    bookPath = argv[1];
    std::string home = (std::filesystem::temp_directory_path() / "page_turn-XXXXXX").string();
    if (!::mkdtemp(home.data())) return 2;
    foundation::Sandbox::setHome(home);
    // The build's bundle, unless the environment names another.
    if (!std::getenv("ZT_BUNDLE_DIR")) foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
    ZTBOOKM::shared().setFontSize(0);
    ZTBOOKM::shared().setLightValue(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(home);
    return 0;
}
