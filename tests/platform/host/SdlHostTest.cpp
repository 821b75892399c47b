#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SampleTree.h"
#include "platform/host/Application.h"
#include "platform/host/SdlHost.h"
#include "platform/host/WindowRenderer.h"
#include "platform/ui/ScrollView.h"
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

// Takes the keyboard and writes down the keys it is offered.
class KeyLog : public ui::View {
  public:
    bool canBecomeFirstResponder() const override { return true; }
    bool keyDown(ui::Key key) override {
        keys.push_back(key);
        return true;
    }
    std::vector<ui::Key> keys;
};

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushWheel(int x, int y, float steps) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(steps);
    e.wheel.preciseY = steps;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// A rectangle of the screen, in the pixels of the window the fit fills.
ui::Rect inPixels(const host::ScreenFit& fit, const ui::Rect& r) {
    const double s = fit.scale();
    return {fit.origin().x + r.x() * s, fit.origin().y + r.y() * s, r.width() * s, r.height() * s};
}
int pixelX(const host::ScreenFit& fit, ui::Float x) {
    return static_cast<int>(fit.origin().x + x * fit.scale());
}
int pixelY(const host::ScreenFit& fit, ui::Float y) {
    return static_cast<int>(fit.origin().y + y * fit.scale());
}

}  // namespace

// Without a display the test runs itself again under xvfb-run, on a screen
// of 1280 × 1100 with no window manager.
TEST(SdlHostTest, ShowsTheTreeInAWindowUnderXvfb) {
    if (testsupport::ranUnderXvfb("SdlHostTest.*")) return;
    testsupport::resetUiState();
    host::Application::shared().reset();
    auto lifecycle = std::make_shared<Lifecycle>();
    host::Application::shared().setDelegate(lifecycle);

    SampleTree tree;
    const ui::Color around{0, 0, 1, 1};
    tree.window->setBackgroundColor(around);
    host::SdlHost sdl(tree.window, "test");
    ASSERT_TRUE(sdl.open());
    sdl.renderFrame();

    // As large as the screen's height allows, the tablet's shape kept.
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl.sdlWindow(), &width, &height);
    EXPECT_EQ(width, 825);  // 768 × 1100 / 1024
    EXPECT_EQ(height, 1100);
    int x = -1, y = -1;
    SDL_GetWindowPosition(sdl.sdlWindow(), &x, &y);
    EXPECT_NEAR(x, (1280 - 825) / 2.0, 1);  // centred
    EXPECT_EQ(y, 0);
    auto fit = sdl.fit();
    EXPECT_DOUBLE_EQ(fit.scale(), 1100.0 / 1024);
    auto shot = sdl.screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->pixelWidth(), 825);
    EXPECT_EQ(shot->pixelHeight(), 1100);
    // Drawn at the window's size, not stretched: ink where the title is.
    EXPECT_GT(inkIn(*shot, inPixels(fit, SampleTree::kTitle)), 300);
    const auto img = inPixels(fit, SampleTree::kImage);
    const auto c = shot->colorAt(static_cast<int>(img.midX()), static_cast<int>(img.midY()));
    EXPECT_GT(c.r, 0.9);
    EXPECT_LT(c.g + c.b, 0.1);

    // The mouse is a finger: a click on the button taps it.
    const auto button = SampleTree::kButton;
    pushMouse(SDL_MOUSEBUTTONDOWN, pixelX(fit, button.midX()), pixelY(fit, button.midY()));
    pushMouse(SDL_MOUSEBUTTONUP, pixelX(fit, button.midX()), pixelY(fit, button.midY()));
    EXPECT_TRUE(sdl.pumpEvents());
    EXPECT_EQ(tree.taps, 1);

    // Made wide and low, the screen keeps its shape in the middle, the
    // margin in the window's background colour; clicks there touch nothing.
    SDL_SetWindowSize(sdl.sdlWindow(), 1000, 600);
    EXPECT_TRUE(sdl.pumpEvents());
    sdl.renderFrame();
    fit = sdl.fit();
    EXPECT_EQ(fit.pixelWidth(), 1000);
    EXPECT_DOUBLE_EQ(fit.scale(), 600.0 / 1024);
    EXPECT_EQ(fit.origin().x, 275);  // (1000 − 450) / 2
    shot = sdl.screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->colorAt(10, 300), around);
    EXPECT_EQ(shot->colorAt(990, 300), around);
    const auto small = inPixels(fit, SampleTree::kImage);
    EXPECT_GT(shot->colorAt(static_cast<int>(small.midX()), static_cast<int>(small.midY())).r, 0.9);
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, pixelY(fit, button.midY()));
    pushMouse(SDL_MOUSEBUTTONUP, 10, pixelY(fit, button.midY()));
    pushMouse(SDL_MOUSEBUTTONDOWN, pixelX(fit, button.midX()), pixelY(fit, button.midY()));
    pushMouse(SDL_MOUSEBUTTONUP, pixelX(fit, button.midX()), pixelY(fit, button.midY()));
    EXPECT_TRUE(sdl.pumpEvents());
    EXPECT_EQ(tree.taps, 2);

    // The wheel drags the scroll view under the pointer.
    auto scroll = std::make_shared<ui::ScrollView>(ui::Rect{40, 400, 400, 300});
    scroll->setContentSize({400, 3000});
    tree.page->addSubview(scroll);
    pushWheel(pixelX(fit, 240), pixelY(fit, 550), -2);
    pushWheel(10, pixelY(fit, 550), -2);  // in the margin: nothing
    EXPECT_TRUE(sdl.pumpEvents());
    EXPECT_EQ(scroll->contentOffset().y, 2 * ui::ScrollView::kWheelStep);

    // The keys that stand for touches reach the window; with Ctrl they do not.
    auto keys = std::make_shared<KeyLog>();
    tree.page->addSubview(keys);
    ASSERT_TRUE(keys->becomeFirstResponder());
    pushKey(SDLK_RIGHT);
    pushKey(SDLK_PAGEUP);
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_RIGHT, KMOD_LCTRL);
    pushKey(SDLK_a);
    EXPECT_TRUE(sdl.pumpEvents());
    EXPECT_EQ(keys->keys, (std::vector<ui::Key>{ui::Key::Right, ui::Key::PageUp, ui::Key::Escape}));

    // Ctrl+R turns the screen and the window with it, at the same scale.
    pushKey(SDLK_r, KMOD_LCTRL);
    EXPECT_TRUE(sdl.pumpEvents());
    SDL_GetWindowSize(sdl.sdlWindow(), &width, &height);
    EXPECT_EQ(width, 600);  // 1024 × 600 / 1024
    EXPECT_EQ(height, 450);

    // Closing the window ends the run through the life cycle.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(sdl.run(), 0);
    EXPECT_EQ(lifecycle->calls, "active background terminate");
    EXPECT_FALSE(sdl.isOpen());
    host::Application::shared().reset();
    testsupport::resetUiState();
}
