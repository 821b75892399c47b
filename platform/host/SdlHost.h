#pragma once
// Shows a window in an SDL2 desktop window and feeds it input:
//   - the screen is drawn at the desktop window's own pixel size, as large
//     as fits whole, centred, the margin in the window's background colour;
//     the desktop window opens as large as fits the display's usable area
//     and may be resized;
//   - the mouse is one finger (press, drag, release), its position mapped
//     back to points; a press in the margin touches nothing;
//   - Shift + drag is two fingers side by side (the two-finger swipe);
//   - the wheel drags the scroll view under the pointer (sideways for a
//     horizontal wheel);
//   - Ctrl+R rotates a quarter turn (the desktop window turns with it, at
//     the same scale while that fits the display);
//   - typed text and Backspace/Return go to the first responder; the arrow
//     keys, Page Up/Down, Space and Escape go to the window (sendKey);
//   - minimising sends the application to the background, restoring brings
//     it back; losing and regaining focus make it inactive and active again;
//     closing the window, SIGINT and SIGTERM terminate it through its life
//     cycle (SDL turns those signals into a quit event).
// Timers and animations run on the main run loop between events.
//
//   host::SdlHost sdl(window);
//   if (!sdl.open()) return 1;   // no display: the reason is logged
//   return sdl.run();

#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/host/ScreenFit.h"
#include "platform/host/WindowRenderer.h"
#include "platform/ui/Window.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace host {

class SdlHost {
  public:
    static constexpr ui::Float kFingerSpacing = 40;

    explicit SdlHost(std::shared_ptr<ui::Window> window, std::string title = "ZTReader");
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Opens the desktop window; false (with the reason on stderr) when there
    // is no display or SDL cannot start.
    bool open();
    bool isOpen() const { return sdlWindow_ != nullptr; }
    SDL_Window* sdlWindow() const { return sdlWindow_; }
    void close();

    // Runs until the window is closed (the application terminates); 0.
    int run();
    // Handles the events waiting now; false once the window has been closed.
    bool pumpEvents();
    // Lays out, draws and presents the window's tree.
    void renderFrame();
    // What is on screen now, as drawn by the last frame.
    graphics::ImagePtr screenshot() const;
    // Where the screen lies in the desktop window's pixels now.
    ScreenFit fit() const;
    void requestQuit() { quit_ = true; }

  private:
    void handle(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    void handleWheel(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    // Desktop-window coordinates to the screen's points.
    ui::Point toPoints(int x, int y) const;
    bool onScreen(int x, int y) const;
    // Pixels of the drawing area per unit of desktop-window coordinates.
    double pixelRatio() const;
    // The display's usable area less the window manager's frame.
    ui::Rect usableArea() const;
    // Sizes the desktop window to show the screen at `scale` pixels per
    // point (less where that does not fit the display), centred on
    // `centre` (on the usable area when none) and kept inside the area.
    void placeWindow(double scale, const ui::Point* centre = nullptr);
    void rotate();
    void finish();

    std::shared_ptr<ui::Window> window_;
    std::string title_;
    SDL_Window* sdlWindow_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    WindowRenderer windowRenderer_;
    bool quit_ = false;
    bool fingerDown_ = false;
    bool twoFingers_ = false;
    int touchId_ = 0;
    bool sdlStarted_ = false;
};

}  // namespace host
