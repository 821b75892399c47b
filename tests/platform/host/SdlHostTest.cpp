#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "SampleTree.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/Application.h"
#include "platform/host/SdlHost.h"
#include "platform/host/WindowRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"

namespace {

bool haveXvfbRun() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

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
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (std::getenv("ZT_SDL_UNDER_XVFB")) FAIL() << "xvfb-run gave no display";
        if (!haveXvfbRun()) GTEST_SKIP() << "no DISPLAY and no xvfb-run: cannot open a window";
        const std::string self = std::string("/proc/") + std::to_string(getpid()) + "/exe";
        const std::string cmd = "ZT_SDL_UNDER_XVFB=1 xvfb-run -a -s '-screen 0 1280x1100x24' " +
                                self + " --gtest_filter=SdlHostTest.* >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the test failed under Xvfb";
        return;
    }
    foundation::RunLoop::main().reset();
    ui::Animator::reset();
    ui::Screen::main().reset();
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
