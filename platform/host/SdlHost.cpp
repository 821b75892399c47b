/*
 * Shows a ui::Window in an SDL2 desktop window. open starts SDL, creates a hidden resizable window
 * with a software renderer, sizes it to the display and routes the main run loop's wake-ups
 * through an SDL user event. run repeatedly runs due run-loop work, waits for one event with a
 * timeout set by animations and the next timer, drains the rest and draws a frame. Events become
 * life-cycle moves, touches, wheel scrolls, keys and text. Each point mapping goes through a
 * ScreenFit built from the renderer's current output size, which with pixelRatio keeps input
 * aligned with drawing after resizes and on dense displays.
 */
#include "platform/host/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/Application.h"
#include "platform/host/WindowRenderer.h"
#include "platform/ui/Animator.h"

namespace host {

namespace {
// Frames per second while something moves.
constexpr int kFrameMillis = 16;
// The smallest the desktop window may be made, either way round.
constexpr int kMinimumSide = 160;

// The keys that stand for a touch; with Ctrl, Alt or the system key held
// they are the desktop's own.
std::optional<ui::Key> keyFor(const SDL_Keysym& keysym) {
    // Ctrl, Alt or the system key held leaves the key to the desktop, so Ctrl+Left reaches the
    // window as nothing.
    if (keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
    switch (keysym.sym) {
        case SDLK_LEFT:
            return ui::Key::Left;
        case SDLK_RIGHT:
            return ui::Key::Right;
        case SDLK_UP:
            return ui::Key::Up;
        case SDLK_DOWN:
            return ui::Key::Down;
        case SDLK_PAGEUP:
            return ui::Key::PageUp;
        case SDLK_PAGEDOWN:
            return ui::Key::PageDown;
        case SDLK_SPACE:
            return ui::Key::Space;
        case SDLK_ESCAPE:
            return ui::Key::Escape;
        default:
            return std::nullopt;
    }
}

Uint32 wakeEventType() {
    // Registered once, on first call, so every wake-up event carries the same type.
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}
}  // namespace

SdlHost::SdlHost(std::shared_ptr<ui::Window> window, std::string title)
    : window_(std::move(window)), title_(std::move(title)) {}

SdlHost::~SdlHost() {
    close();
}

bool SdlHost::open() {
    // A second open does nothing and reports success.
    if (sdlWindow_) return true;
    // Frames are drawn in software: the window shows them through X11 rather
    // than through an OpenGL context made only to copy them (without a GPU,
    // a software GL that is loaded and unloaded again, keeping memory the
    // leak check can no longer attribute). The environment may still ask
    // for it.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        foundation::logError("SDL cannot start: %s", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // Opened hidden at the screen's size in points, then sized to the
    // display before it shows, and again once the window manager's frame
    // around it is known.
    const ui::Size size = window_->bounds().size;
    sdlWindow_ =
        SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(size.width), static_cast<int>(size.height),
                         SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // The renderer is only tried once the window exists; either failure undoes what was made and
    // shuts SDL down through close.
    if (sdlWindow_) renderer_ = SDL_CreateRenderer(sdlWindow_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlWindow_ || !renderer_) {
        foundation::logError("SDL cannot open a window: %s", SDL_GetError());
        close();
        return false;
    }
    SDL_SetWindowMinimumSize(sdlWindow_, kMinimumSide, kMinimumSide);
    const double largest = std::numeric_limits<double>::infinity();
    // An infinite scale asks for as large as fits: placeWindow takes the minimum with the usable
    // area's largest scale.
    placeWindow(largest);
    SDL_ShowWindow(sdlWindow_);
    placeWindow(largest);
    SDL_StartTextInput();
    const Uint32 wake = wakeEventType();
    // Each wake-up pushes an event of the registered type, which ends a waiting
    // SDL_WaitEventTimeout in run early; handle then ignores it through its default case.
    foundation::RunLoop::main().setWakeUpHandler([wake] {
        SDL_Event e{};
        e.type = wake;
        SDL_PushEvent(&e);
    });
    window_->makeKeyAndVisible();
    renderFrame();
    return true;
}

void SdlHost::close() {
    // The wake-up handler is removed before SDL quits; each handle is destroyed only when set and
    // nulled after, so close may run again, as the destructor does after finish.
    if (sdlStarted_) foundation::RunLoop::main().setWakeUpHandler({});
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (sdlWindow_) SDL_DestroyWindow(sdlWindow_);
    texture_ = nullptr;
    renderer_ = nullptr;
    sdlWindow_ = nullptr;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

int SdlHost::run() {
    if (!open()) return 1;
    auto& loop = foundation::RunLoop::main();
    Application::shared().launch();
    while (!quit_) {
        // Runs run-loop work until runOnce reports nothing more to do.
        while (loop.runOnce()) {
        }
        const bool moving = ui::Animator::hasRunningAnimations();
        int timeout = moving ? kFrameMillis : 500;
        if (auto next = loop.nextFireTime()) {
            // A timer due in 0.0304 s gives 30.4 ms, truncated to 30 plus one, so the timeout is
            // 31 and the wait never ends just before the timer is due.
            const double wait = std::max(0.0, *next - loop.now()) * 1000;
            timeout = std::min(timeout, static_cast<int>(wait) + 1);
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, timeout)) handle(event);
        // Drains the rest of the queue so one frame covers a burst of events; a quit seen here
        // leaves the loop without drawing again.
        if (!pumpEvents()) break;
        renderFrame();
    }
    finish();
    return 0;
}

bool SdlHost::pumpEvents() {
    SDL_Event event;
    while (!quit_ && SDL_PollEvent(&event)) handle(event);
    return !quit_;
}

void SdlHost::finish() {
    Application::shared().terminate();
    close();
}

void SdlHost::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            // Focus loss moves Active to Inactive; minimising from either goes to Background,
            // where focus events change nothing because resignActive and becomeActive need Active
            // and Inactive.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                Application::shared().enterBackground();
            }
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                Application::shared().enterForeground();
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Application::shared().resignActive();
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                Application::shared().becomeActive();
            }
            break;
        case SDL_APP_LOWMEMORY:
            Application::shared().receiveMemoryWarning();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handleMouse(event);
            break;
        case SDL_MOUSEWHEEL:
            handleWheel(event);
            break;
        case SDL_KEYDOWN:
            handleKey(event);
            break;
        case SDL_TEXTINPUT:
            window_->sendText(event.text.text);
            break;
        default:
            break;
    }
}

void SdlHost::handleMouse(const SDL_Event& event) {
    const double t = foundation::RunLoop::main().now();
    int x = 0, y = 0;
    if (event.type == SDL_MOUSEMOTION) {
        x = event.motion.x;
        y = event.motion.y;
    } else {
        // Only the left button is a finger; motion passes here and is dropped below unless a
        // finger is down.
        if (event.button.button != SDL_BUTTON_LEFT) return;
        x = event.button.x;
        y = event.button.y;
    }
    const ui::Point p = toPoints(x, y);
    auto inputs = [&] {
        std::vector<ui::TouchInput> in{{touchId_, p}};
        if (twoFingers_) in.push_back({touchId_ + 1, {p.x, p.y + kFingerSpacing}});
        return in;
    };
    // A press while a finger is down is ignored, so Began is sent once per gesture.
    if (event.type == SDL_MOUSEBUTTONDOWN && !fingerDown_) {
        if (!onScreen(x, y)) return;
        fingerDown_ = true;
        // Shift is read only at the press, so the finger count and ids stay fixed until release.
        twoFingers_ = (SDL_GetModState() & KMOD_SHIFT) != 0;
        // Steps by two so each gesture's two possible ids differ from the last one's: the first
        // press uses 2, and 3 for a second finger.
        touchId_ += 2;
        window_->sendTouches(ui::TouchPhase::Began, inputs(), t);
    } else if (event.type == SDL_MOUSEMOTION && fingerDown_) {
        // Moves and the release are sent even over the margin, with points outside the screen, so
        // a drag that leaves it still ends.
        window_->sendTouches(ui::TouchPhase::Moved, inputs(), t);
    } else if (event.type == SDL_MOUSEBUTTONUP && fingerDown_) {
        window_->sendTouches(ui::TouchPhase::Ended, inputs(), t);
        fingerDown_ = false;
    }
}

void SdlHost::handleWheel(const SDL_Event& event) {
    if (fingerDown_ || !onScreen(event.wheel.mouseX, event.wheel.mouseY)) return;
    ui::Point steps{event.wheel.preciseX, event.wheel.preciseY};
    // Flipped scrolling reports inverted values; negating both axes restores the wheel's physical
    // direction.
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = {-steps.x, -steps.y};
    window_->sendScrollWheel(toPoints(event.wheel.mouseX, event.wheel.mouseY), steps);
}

void SdlHost::handleKey(const SDL_Event& event) {
    const auto key = event.key.keysym.sym;
    const bool ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
    // Checked before keyFor, which would drop Ctrl+R for having Ctrl held; Backspace and Return
    // are sent whatever modifiers are held.
    if (ctrl && key == SDLK_r) {
        rotate();
    } else if (key == SDLK_BACKSPACE) {
        window_->sendDeleteBackward();
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        window_->sendText("\n");
    } else if (auto touchKey = keyFor(event.key.keysym)) {
        window_->sendKey(*touchKey);
    }
}

double SdlHost::pixelRatio() const {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(sdlWindow_, &w, &h);
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || w <= 0 || pw <= 0)
        return 1;
    return static_cast<double>(pw) / w;
}

ScreenFit SdlHost::fit() const {
    int pw = 0, ph = 0;
    // Without a renderer the pixel size stays 0, which ScreenFit raises to 1.
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return ScreenFit(window_->bounds().size, pw, ph);
}

ui::Point SdlHost::toPoints(int x, int y) const {
    const double ratio = pixelRatio();
    // Mouse positions come in window units; multiplying by pixelRatio puts them in the drawing
    // pixels the fit uses.
    return fit().toPoints(x * ratio, y * ratio);
}

bool SdlHost::onScreen(int x, int y) const {
    const double ratio = pixelRatio();
    return fit().covers(x * ratio, y * ratio);
}

ui::Rect SdlHost::usableArea() const {
    int display = SDL_GetWindowDisplayIndex(sdlWindow_);
    SDL_Rect area{};
    // When the usable bounds are unavailable the whole desktop mode is used; if that fails too,
    // the empty rect tells placeWindow neither to cap the size nor to move the window.
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 ||
        area.h <= 0) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(std::max(display, 0), &mode) != 0) return {};
        area = {0, 0, mode.w, mode.h};
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(sdlWindow_, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    return {static_cast<ui::Float>(area.x + left), static_cast<ui::Float>(area.y + top),
            static_cast<ui::Float>(area.w - left - right),
            static_cast<ui::Float>(area.h - top - bottom)};
}

void SdlHost::placeWindow(double scale, const ui::Point* centre) {
    const ui::Size screen = window_->bounds().size;
    const ui::Rect area = usableArea();
    // Desktop-window units per point: the area is in those units, the
    // scale in the drawing area's pixels.
    double units = scale / pixelRatio();
    // A 768x1024 screen at infinite scale in a 1920x1040 area at ratio 1 takes min(2.5, 1.015625),
    // so the window becomes 780x1040.
    if (!area.size.isEmpty()) units = std::min(units, ScreenFit::largestScale(screen, area.size));
    // An infinite scale with no known area, or a zero one, falls back to one unit per point.
    if (!std::isfinite(units) || units <= 0) units = 1;
    const int w = std::max(kMinimumSide, static_cast<int>(std::floor(screen.width * units)));
    const int h = std::max(kMinimumSide, static_cast<int>(std::floor(screen.height * units)));
    SDL_SetWindowSize(sdlWindow_, w, h);
    if (area.size.isEmpty()) return;
    const ui::Point at = centre ? *centre : ui::Point{area.midX(), area.midY()};
    const double x =
        std::clamp(at.x - w / 2.0, area.minX(), std::max(area.minX(), area.maxX() - w));
    // When the window is larger than the area, the upper bound becomes the area's minimum, so the
    // top left corner stays on the display.
    const double y =
        std::clamp(at.y - h / 2.0, area.minY(), std::max(area.minY(), area.maxY() - h));
    SDL_SetWindowPosition(sdlWindow_, static_cast<int>(std::lround(x)),
                          static_cast<int>(std::lround(y)));
}

void SdlHost::rotate() {
    // The scale the user sees now is kept, while it fits.
    const double scale = fit().scale();
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(sdlWindow_, &x, &y);
    SDL_GetWindowSize(sdlWindow_, &w, &h);
    // A refused rotation leaves the desktop window as it is.
    if (!window_->rotateTo(ui::nextOrientation(window_->interfaceOrientation()), true)) return;
    const ui::Point centre{x + w / 2.0, y + h / 2.0};
    placeWindow(scale, &centre);
}

void SdlHost::renderFrame() {
    if (!renderer_) return;
    // Uploaded, then let go, so that the next frame is drawn over it.
    const graphics::ImagePtr frame = windowRenderer_.render(*window_, fit());
    if (!frame) return;
    const int w = frame->pixelWidth(), h = frame->pixelHeight();
    int tw = 0, th = 0;
    if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &tw, &th);
    // The streaming texture is made again only when the frame's pixel size changes, as after a
    // resize.
    if (!texture_ || tw != w || th != h) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, w, h);
    }
    if (!texture_) return;
    cairo_surface_t* surface = frame->surface();
    // Flushed so cairo's pending drawing is in the pixel data before the copy.
    cairo_surface_flush(surface);
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface),
                      cairo_image_surface_get_stride(surface));
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

graphics::ImagePtr SdlHost::screenshot() const {
    if (!renderer_) return nullptr;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(surface);
    const int ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                        cairo_image_surface_get_data(surface),
                                        cairo_image_surface_get_stride(surface));
    // Tells cairo its pixels were written from outside; the local reference is released either
    // way, after fromSurface has been given the surface.
    cairo_surface_mark_dirty(surface);
    graphics::ImagePtr image = ok == 0 ? graphics::Image::fromSurface(surface) : nullptr;
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace host
