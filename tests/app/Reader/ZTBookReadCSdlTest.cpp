// The reader in the SDL2 window on a corpus book. Without a display the
// test runs itself again under xvfb-run, and is skipped when there is none.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Books/ZTBOOKM.h"
#include "app/Reader/ZTBookReadC.h"
#include "app/Reader/ZTBookReadV.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/host/Application.h"
#include "platform/host/SdlHost.h"
#include "platform/ui/Animator.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiFixture.h"

namespace {

class Shelf : public ZTBookReadCDelegate {
  public:
    void onBookLoaded(ZTBookReadC& reader, bool isSuccess) override {
        if (!isSuccess) return;
        loaded = true;
        navigation->pushViewController(
            std::static_pointer_cast<ZTBookReadC>(reader.shared_from_this()), false);
    }
    void onBookBack(ZTBookReadC&) override {}
    std::shared_ptr<ui::NavigationController> navigation;
    bool loaded = false;
};

void click(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

// Handles events, runs the loop and draws a frame, turn after turn, until
// `done` holds or `limit` seconds have passed on the loop's clock. The clock
// is a manual one that moves a frame's time per turn and stands still while
// the reader's threads work: slides take as many turns however loaded the
// machine is.
bool spin(host::SdlHost& sdl, double limit, const std::function<bool()>& done) {
    auto& loop = foundation::RunLoop::main();
    const double end = loop.now() + limit;
    while (!done()) {
        if (loop.now() >= end || !sdl.pumpEvents()) return false;
        loop.runUntil([] { return false; }, loop.now() + 0.02);
        sdl.renderFrame();
    }
    return true;
}

}  // namespace

TEST(ZTBookReadCSdl, ReadsACorpusBookInTheWindow) {
    ZT_REQUIRE_CORPUS(epub, "debmake-doc.zh-cn.epub");
    if (testsupport::ranUnderXvfb("ZTBookReadCSdl.*")) return;
    testsupport::SandboxScope sandbox;
    foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
    testsupport::resetUiState();
    foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>());
    host::Application::shared().reset();
    ZTBOOKM::shared().setFontSize(0);
    ZTBOOKM::shared().setLightValue(1);

    auto opened = ZTBook::initWithBookPath(epub.string());
    ASSERT_TRUE(opened) << opened.error();
    auto book = opened.value();
    book->setLastTimePoint({3, 0, 0, 0});

    auto window = std::make_shared<ui::Window>();
    auto shelf = std::make_shared<Shelf>();
    shelf->navigation =
        std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    shelf->navigation->setWantsFullScreenLayout(true);
    ui::ViewController::setRootViewController(*window, shelf->navigation);
    host::SdlHost sdl(window, "reader");
    ASSERT_TRUE(sdl.open());

    auto reader = ZTBookReadC::initWithBook(book, shelf);
    ASSERT_TRUE(spin(sdl, 60, [&] { return shelf->loaded; }));
    ASSERT_TRUE(spin(sdl, 120, [&] { return reader->readView()->progressSlider()->isEnabled(); }));
    auto& view = *reader->readView();
    const std::string first = view.topPageView()->lblPageNumber()->text();

    // A click at the right edge turns the page. The window shows the screen
    // as large as fits the display, so points are mapped through the fit.
    const host::ScreenFit fit = sdl.fit();
    auto px = [&](double x) { return static_cast<int>(fit.origin().x + x * fit.scale()); };
    auto py = [&](double y) { return static_cast<int>(fit.origin().y + y * fit.scale()); };
    click(px(740), py(942));
    ASSERT_TRUE(spin(sdl, 5, [&] {
        return book->lastTimePoint().page == 1 && !ui::Animator::hasRunningAnimations();
    }));
    EXPECT_NE(view.topPageView()->lblPageNumber()->text(), first);
    auto shot = sdl.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth(), fit.pixelWidth());
    int ink = 0;
    for (int y = 93; y < 931; y += 4)
        for (int x = 75; x < 693; x += 4) {
            const auto c = shot->colorAt(px(x), py(y));
            if (c.r + c.g + c.b < 1.2) ++ink;
        }
    EXPECT_GT(ink, 200);

    // Closing the window ends the program through its life cycle.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(sdl.run(), 0);
    EXPECT_FALSE(sdl.isOpen());
    reader.reset();
    shelf->navigation.reset();
    host::Application::shared().reset();
}
