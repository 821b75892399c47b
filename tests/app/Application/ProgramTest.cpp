// The program (build/app/ztreader) in its SDL2 window under Xvfb, started
// on a data folder of the test's own as a person starts it: on screens of
// common sizes its window shows the whole tablet screen as large as fits; it
// opens on the shelf with the imported sample books, a book opens and a page
// turns; ended while reading, by SIGTERM or by closing the window, it keeps
// the place. Skipped where Xvfb is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <tuple>
#include <utility>

#include "app/Books/ZTBookshelfManager.h"
#include "platform/foundation/Sandbox.h"
#include "tests/app/Application/ProgramDisplay.h"
#include "tests/support/TestSupport.h"
#include "tools/service/Service.h"

namespace {

using programtest::Capture;
using programtest::ChildProcess;
using programtest::VirtualDisplay;
using programtest::waitFor;

// The tablet's screen in portrait, in points, and where the shelf puts a
// book's cover once the side bar has slid away: the first row, 158.5 points
// apart.
constexpr int kWidth = 768, kHeight = 1024;
double coverX(int index) {
    return 96 + index * 317 / 2;
}
constexpr int kCoverY = 223;
// The text of a reader page, its blank right margin (wood on the shelf), and
// the point of the margin that turns to the next page.
constexpr int kTextLeft = 75, kTextTop = 93, kTextRight = 693, kTextBottom = 931;
constexpr int kNextPageX = 740, kNextPageY = 942;
// The page between its shaded spine and its edge.
constexpr int kPageLeft = 20, kPageRight = 748;

// The screen as large as fits whole into a window of that size, centred on
// whole pixels: where a point of it lies in the window's pixels.
struct Fit {
    double scale = 1;
    double left = 0, top = 0;
    Fit() = default;
    Fit(int windowWidth, int windowHeight)
        : scale(std::min(windowWidth / double(kWidth), windowHeight / double(kHeight))),
          left(std::floor((windowWidth - kWidth * scale) / 2)),
          top(std::floor((windowHeight - kHeight * scale) / 2)) {}
    int x(double points) const { return static_cast<int>(std::lround(left + points * scale)); }
    int y(double points) const { return static_cast<int>(std::lround(top + points * scale)); }
    // A count of pixels over an area given at scale 1.
    int area(int pixelsAtOne) const { return static_cast<int>(pixelsAtOne * scale * scale); }
    int inkIn(const Capture& shot, int x0, int y0, int x1, int y1) const {
        return shot.inkIn(x(x0), y(y0), x(x1), y(y1));
    }
};

// The window SDL opens on a screen with no window manager: the tablet's
// screen at the largest scale that fits the whole screen.
std::pair<int, int> windowSizeOn(int screenWidth, int screenHeight) {
    const double scale = std::min(screenWidth / double(kWidth), screenHeight / double(kHeight));
    return {static_cast<int>(std::floor(kWidth * scale)),
            static_cast<int>(std::floor(kHeight * scale))};
}

class ProgramTest : public ::testing::Test {
  protected:
    virtual std::pair<int, int> screenSize() const { return {1280, 1100}; }
    std::string sizeName() const {
        return std::to_string(screenSize().first) + "x" + std::to_string(screenSize().second);
    }

    void SetUp() override {
        std::string whyNot;
        const auto [width, height] = screenSize();
        display = VirtualDisplay::start(whyNot, width, height);
        if (!display) GTEST_SKIP() << "no display server for the window: " << whyNot;
        std::tie(windowWidth, windowHeight) = windowSizeOn(width, height);
        fit = Fit(windowWidth, windowHeight);
        foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
        service.start();
        ASSERT_TRUE(service.running()) << service.error();
    }
    void TearDown() override {
        program.reset();
        display.reset();
    }

    void startProgram() {
        ASSERT_TRUE(display->waitUntilNoWindow(windowWidth, windowHeight, 30));
        const std::string url = service.baseUrl();
        // With no session bus named, SDL's D-Bus start-up forks a bus
        // launcher from the threaded program; under AddressSanitizer that
        // fork can hang on the allocator's lock. A bus address where nothing
        // listens fails at once and starts nothing.
        const std::string noBus = "unix:path=" + sandbox.home() + "/no-session-bus";
        program = ChildProcess::start({ZT_PROGRAM},
                                      {{"DISPLAY", display->name()},
                                       {"DBUS_SESSION_BUS_ADDRESS", noBus},
                                       {"ZT_HOME", sandbox.home()},
                                       {"ZT_BUNDLE_DIR", ZT_BUNDLE_DIR},
                                       {"ZT_MAIN_API_HOST", url},
                                       {"ZT_CONVERSION_HOST", url},
                                       {"ZT_STATIC_HOST", url}},
                                      sandbox.home() + "/ztreader.log");
        ASSERT_TRUE(program);
        ASSERT_TRUE(display->waitForWindow(windowWidth, windowHeight, 60)) << log();
    }
    bool isReaderPage(const Capture& shot) const {
        return fit.inkIn(shot, kTextLeft, kTextTop, kTextRight, kTextBottom) > fit.area(200) &&
               shot.lightIn(fit.x(700), fit.y(100), fit.x(740), fit.y(900)) > 0.9;
    }
    // The shelf list, once the first-run import has written it, and the shelf
    // on screen with the side bar gone by itself and nothing moving any more:
    // the side bar's slide ends a fraction of a pixel from where it stops,
    // and only then does the shelf take touches again.
    void waitForShelf() {
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(shelfFile()); }, 60)) << log();
        std::optional<Capture> last;
        const auto shown = settledScreen(
            [&](const Capture& shot) {
                last = shot;
                // The side bar is dark; the shelf under it light.
                return fit.inkIn(shot, 0, 700, 80, 840) == 0 &&
                       fit.inkIn(shot, coverX(0) - 40, kCoverY - 40, coverX(0) + 40, kCoverY + 40) >
                           fit.area(1000);
            },
            30);
        if (!shown && last) save(*last, "program-" + sizeName() + "-not-the-shelf");
        ASSERT_TRUE(shown) << log();
    }
    // The page on screen once it holds text, no page slides across its left
    // edge, and it has settled; other than `unlike`.
    std::optional<Capture> settledPage(const std::optional<Capture>& unlike = std::nullopt) {
        auto settled = settledScreen(
            [&](const Capture& shot) {
                return isReaderPage(shot) && fit.inkIn(shot, 10, kTextTop, 60, kTextBottom) == 0 &&
                       !(unlike && shot.sameRows(*unlike, fit.y(20)));
            },
            60);
        if (!settled) {
            if (auto shot = display->capture()) save(*shot, "program-unsettled");
        }
        return settled;
    }
    // The screen once it looks as `looks` says and nothing on it has changed
    // for half a second (a loaded machine may hold a frame of a slide that
    // long); none after `seconds`.
    std::optional<Capture> settledScreen(const std::function<bool(const Capture&)>& looks,
                                         double seconds) {
        using Clock = std::chrono::steady_clock;
        std::optional<Capture> last;
        Clock::time_point since;
        std::optional<Capture> settled;
        waitFor(
            [&] {
                auto shot = display->capture();
                if (!shot) return false;
                const bool looking = looks(*shot);
                if (!looking || !last || !shot->sameRows(*last, 0)) {
                    last = looking ? shot : std::nullopt;
                    since = Clock::now();
                    return false;
                }
                if (Clock::now() - since >= std::chrono::milliseconds(500)) settled = shot;
                return settled.has_value();
            },
            seconds);
        return settled;
    }
    std::optional<Capture> openBook(const std::string& name) {
        const int index = shelfIndexOf(name);
        if (index < 0) return std::nullopt;
        // A click the moment the side bar has slid away can come before the
        // shelf takes touches again (seen once in some dozens of loaded
        // runs): where nothing on the shelf moves, the cover is clicked again,
        // as a reader would.
        const auto shelf = display->capture();
        auto moved = [&] {
            auto shot = display->capture();
            return shot && !shot->sameRows(*shelf, fit.y(20));  // below the clock
        };
        for (int attempt = 0; attempt < 3 && shelf; ++attempt) {
            display->click(fit.x(coverX(index)), fit.y(kCoverY));
            if (waitFor(moved, 10)) break;
        }
        return settledPage();
    }
    std::optional<Capture> turnPage(const Capture& before) {
        display->click(fit.x(kNextPageX), fit.y(kNextPageY));
        return settledPage(before);
    }
    void save(const Capture& shot, const std::string& name) {
        if (const char* dir = std::getenv("ZT_SCREENSHOT_DIR"); dir && *dir) {
            EXPECT_TRUE(shot.image()->writePng(std::string(dir) + "/" + name + ".png"));
        }
    }

    std::string shelfFile() const { return sandbox.home() + "/Documents/localbooklist.plist"; }
    // As the program's shelf file has it now.
    std::shared_ptr<ZTBook> savedBook(const std::string& name) const {
        const ZTBookshelfManager saved;
        for (const auto& book : saved.localBookList())
            if (book->name() == name) return book;
        return nullptr;
    }
    int shelfIndexOf(const std::string& name) const {
        const ZTBookshelfManager saved;
        const auto& books = saved.localBookList();
        for (std::size_t i = 0; i < books.size(); ++i)
            if (books[i]->name() == name) return static_cast<int>(i);
        return -1;
    }
    std::string log() const {
        std::error_code ignored;
        const auto path = sandbox.home() + "/ztreader.log";
        return std::filesystem::exists(path, ignored) ? testsupport::readFile(path) : "";
    }

    testsupport::SandboxScope sandbox;
    service::Service service;
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<ChildProcess> program;
    int windowWidth = 0, windowHeight = 0;
    Fit fit;
};

class ProgramOnScreen : public ProgramTest,
                        public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    std::pair<int, int> screenSize() const override { return GetParam(); }
};

TEST_P(ProgramOnScreen, ShowsTheWholeScreenOpensABookAndTurnsAPage) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    // The whole window on the screen.
    const auto placed = display->placement();
    ASSERT_TRUE(placed);
    EXPECT_GE(placed->x, 0);
    EXPECT_GE(placed->y, 0);
    EXPECT_LE(placed->x + placed->width, display->screenWidth());
    EXPECT_LE(placed->y + placed->height, display->screenHeight());
    ASSERT_NO_FATAL_FAILURE(waitForShelf());
    auto shelf = display->capture();
    ASSERT_TRUE(shelf);
    save(*shelf, "program-" + sizeName() + "-01-shelf");
    const ZTBookshelfManager saved;
    ASSERT_EQ(saved.getBookCount(), 3) << "the three sample books";

    auto first = openBook("唐诗选");
    ASSERT_TRUE(first) << log();
    save(*first, "program-" + sizeName() + "-02-reader");
    auto next = turnPage(*first);
    ASSERT_TRUE(next) << log();
    save(*next, "program-" + sizeName() + "-03-page-turned");
    EXPECT_TRUE(isReaderPage(*next));
    EXPECT_FALSE(next->sameRows(*first, fit.y(20)));

    display->requestClose();
    EXPECT_EQ(program->waitForExit(30), 0) << log();
}

// The most common laptop screen, the most common desktop one, and a 4K one.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, ProgramOnScreen,
                         ::testing::Values(std::pair{1366, 768}, std::pair{1920, 1080},
                                           std::pair{3840, 2160}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

TEST_F(ProgramTest, EndingWhileReadingKeepsThePlace) {
    struct Ending {
        const char* how;
        std::function<bool()> end;
    };
    const Ending endings[] = {
        {"SIGTERM", [this] { return program->signal(SIGTERM); }},
        {"closing the window", [this] { return display->requestClose(), true; }},
    };
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(waitForShelf());
    auto page = openBook("唐诗选");
    ASSERT_TRUE(page) << log();
    ZTBookPoint kept{};
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.how);
        page = turnPage(*page);
        ASSERT_TRUE(page) << log();
        ASSERT_TRUE(ending.end());
        ASSERT_EQ(program->waitForExit(30), 0) << log();

        // The shelf file has the place read, past the one kept before.
        auto book = savedBook("唐诗选");
        ASSERT_TRUE(book);
        const ZTBookPoint read = book->lastTimePoint();
        EXPECT_GT(read.chapter * 1000 + read.page, kept.chapter * 1000 + kept.page);
        kept = read;

        // Started again, the book opens on the very page left. The reader
        // fades in over the shelf, and a loaded machine can hold a frame of
        // that fade for longer than any pause that would show it settled, so
        // the page must come to look exactly as it did when left: the page
        // itself, not the page number below the text, which comes once the
        // whole book is counted, nor the shaded spine at its left edge, where
        // the paper's dots show after opening but not always after a turn.
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(waitForShelf());
        auto reopened = openBook("唐诗选");
        ASSERT_TRUE(reopened) << log();
        const bool same = waitFor(
            [&] {
                if (auto shot = display->capture(); shot && isReaderPage(*shot)) reopened = shot;
                return reopened->sameIn(*page, fit.x(kPageLeft), fit.y(20), fit.x(kPageRight),
                                        fit.y(kTextBottom));
            },
            30);
        EXPECT_TRUE(same) << "another page than the one left";
        if (!same) {
            save(*page, std::string("program-left-") + ending.how);
            save(*reopened, std::string("program-reopened-") + ending.how);
        }
        page = reopened;
    }
    display->requestClose();
    EXPECT_EQ(program->waitForExit(30), 0) << log();
}

}  // namespace
