#pragma once
// Shows a window in an SDL2 desktop window and feeds it input:
//   - the mouse is one finger (press, drag, release);
//   - Shift + drag is two fingers side by side (the two-finger swipe);
//   - Ctrl+R rotates a quarter turn (the desktop window takes the new size);
//   - typed text and Backspace/Return go to the first responder;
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
    void close();

    // Runs until the window is closed (the application terminates); 0.
    int run();
    // Handles the events waiting now; false once the window has been closed.
    bool pumpEvents();
    // Lays out, draws and presents the window's tree.
    void renderFrame();
    // What is on screen now, as drawn by the last frame.
    graphics::ImagePtr screenshot() const;
    void requestQuit() { quit_ = true; }

  private:
    void handle(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void rotate();
    void resizeToWindow();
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
