// The program (build/app/ztreader) in its SDL2 window under Xvfb, started
// on a data folder of the test's own as a person starts it: it opens on the
// shelf with the imported sample books, a book opens and a page turns; ended
// while reading, by SIGTERM or by closing the window, it keeps the place.
// Skipped where Xvfb is not installed.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>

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

// The window in portrait, and where the shelf puts a book's cover once the
// side bar has slid away: the first row, 158.5 points apart.
constexpr int kWidth = 768, kHeight = 1024;
int coverX(int index) {
    return 96 + index * 317 / 2;
}
constexpr int kCoverY = 223;
// The text of a reader page, its blank right margin (wood on the shelf), and
// the point of the margin that turns to the next page.
constexpr int kTextLeft = 75, kTextTop = 93, kTextRight = 693, kTextBottom = 931;
bool isReaderPage(const Capture& shot) {
    return shot.inkIn(kTextLeft, kTextTop, kTextRight, kTextBottom) > 200 &&
           shot.lightIn(700, 100, 740, 900) > 0.9;
}
constexpr int kNextPageX = 740, kNextPageY = 942;
// The page between its shaded spine and its edge.
constexpr int kPageLeft = 20, kPageRight = 748;

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string whyNot;
        display = VirtualDisplay::start(whyNot);
        if (!display) GTEST_SKIP() << "no display server for the window: " << whyNot;
        foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
        service.start();
        ASSERT_TRUE(service.running()) << service.error();
    }
    void TearDown() override {
        program.reset();
        display.reset();
    }

    void startProgram() {
        ASSERT_TRUE(display->waitUntilNoWindow(kWidth, kHeight, 30));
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
        ASSERT_TRUE(display->waitForWindow(kWidth, kHeight, 60)) << log();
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
                return shot.inkIn(0, 700, 80, 840) == 0 &&
                       shot.inkIn(coverX(0) - 40, kCoverY - 40, coverX(0) + 40, kCoverY + 40) >
                           1000;
            },
            30);
        if (!shown && last) save(*last, "program-not-the-shelf");
        ASSERT_TRUE(shown) << log();
    }
    // The page on screen once it holds text, no page slides across its left
    // edge, and it has settled; other than `unlike`.
    std::optional<Capture> settledPage(const std::optional<Capture>& unlike = std::nullopt) {
        auto settled = settledScreen(
            [&](const Capture& shot) {
                return isReaderPage(shot) && shot.inkIn(10, kTextTop, 60, kTextBottom) == 0 &&
                       !(unlike && shot.sameRows(*unlike, 20));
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
            return shot && !shot->sameRows(*shelf, 20);  // below the clock
        };
        for (int attempt = 0; attempt < 3 && shelf; ++attempt) {
            display->click(coverX(index), kCoverY);
            if (waitFor(moved, 10)) break;
        }
        return settledPage();
    }
    std::optional<Capture> turnPage(const Capture& before) {
        display->click(kNextPageX, kNextPageY);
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
};

TEST_F(ProgramTest, StartsOnTheShelfOpensABookAndTurnsAPage) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(waitForShelf());
    auto shelf = display->capture();
    ASSERT_TRUE(shelf);
    save(*shelf, "program-01-shelf");
    const ZTBookshelfManager saved;
    ASSERT_EQ(saved.getBookCount(), 3) << "the three sample books";

    auto first = openBook("唐诗选");
    ASSERT_TRUE(first) << log();
    save(*first, "program-02-reader");
    auto next = turnPage(*first);
    ASSERT_TRUE(next) << log();
    save(*next, "program-03-page-turned");
    EXPECT_TRUE(isReaderPage(*next));
    EXPECT_FALSE(next->sameRows(*first, 20));

    display->requestClose();
    EXPECT_EQ(program->waitForExit(30), 0) << log();
}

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
                return reopened->sameIn(*page, kPageLeft, 20, kPageRight, kTextBottom);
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
