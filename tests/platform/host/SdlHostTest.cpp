#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "SampleTree.h"
#include "platform/host/Application.h"
#include "platform/host/SdlHost.h"
#include "platform/host/WindowRenderer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiFixture.h"

namespace {

class Lifecycle : public host::ApplicationDelegate {
  public:
    std::string calls;
    void applicationDidBecomeActive(host::Application&) override { calls += "active "; }
    void applicationDidEnterBackground(host::Application&) override { calls += "background "; }
    void applicationWillTerminate(host::Application&) override { calls += "terminate"; }
};

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

}  // namespace

// Without a display the test runs itself again under xvfb-run.
TEST(SdlHostTest, ShowsTheTreeInAWindowUnderXvfb) {
    if (testsupport::ranUnderXvfb("SdlHostTest.*")) return;
    testsupport::resetUiState();
    host::Application::shared().reset();
    auto lifecycle = std::make_shared<Lifecycle>();
    host::Application::shared().setDelegate(lifecycle);

    SampleTree tree;
    host::SdlHost sdl(tree.window, "test");
    ASSERT_TRUE(sdl.open());
    sdl.renderFrame();
    auto shot = sdl.screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->pixelWidth(), 768);
    EXPECT_EQ(shot->pixelHeight(), 1024);
    EXPECT_GT(inkIn(*shot, SampleTree::kTitle), 300);
    const auto img = SampleTree::kImage;
    const auto c = shot->colorAt(static_cast<int>(img.midX()), static_cast<int>(img.midY()));
    EXPECT_GT(c.r, 0.9);
    EXPECT_LT(c.g + c.b, 0.1);

    // The mouse is a finger: a click on the button taps it.
    const int bx = static_cast<int>(SampleTree::kButton.midX());
    const int by = static_cast<int>(SampleTree::kButton.midY());
    pushMouse(SDL_MOUSEBUTTONDOWN, bx, by);
    pushMouse(SDL_MOUSEBUTTONUP, bx, by);
    EXPECT_TRUE(sdl.pumpEvents());
    EXPECT_EQ(tree.taps, 1);

    // Closing the window ends the run through the life cycle.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(sdl.run(), 0);
    EXPECT_EQ(lifecycle->calls, "active background terminate");
    EXPECT_FALSE(sdl.isOpen());
    host::Application::shared().reset();
}
