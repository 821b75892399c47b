#include "platform/host/SdlHost.h"

#include <SDL.h>

#include <cstring>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/Application.h"
#include "platform/host/WindowRenderer.h"
#include "platform/ui/Animator.h"

namespace host {

namespace {
// Frames per second while something moves.
constexpr int kFrameMillis = 16;
Uint32 wakeEventType() {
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
    const ui::Size size = window_->bounds().size;
    sdlWindow_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  static_cast<int>(size.width), static_cast<int>(size.height),
                                  SDL_WINDOW_SHOWN);
    if (sdlWindow_) renderer_ = SDL_CreateRenderer(sdlWindow_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlWindow_ || !renderer_) {
        foundation::logError("SDL cannot open a window: %s", SDL_GetError());
        close();
        return false;
    }
    SDL_StartTextInput();
    const Uint32 wake = wakeEventType();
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
        while (loop.runOnce()) {
        }
        const bool moving = ui::Animator::hasRunningAnimations();
        int timeout = moving ? kFrameMillis : 500;
        if (auto next = loop.nextFireTime()) {
            const double wait = std::max(0.0, *next - loop.now()) * 1000;
            timeout = std::min(timeout, static_cast<int>(wait) + 1);
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, timeout)) handle(event);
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
        if (event.button.button != SDL_BUTTON_LEFT) return;
        x = event.button.x;
        y = event.button.y;
    }
    const ui::Point p{static_cast<ui::Float>(x), static_cast<ui::Float>(y)};
    auto inputs = [&] {
        std::vector<ui::TouchInput> in{{touchId_, p}};
        if (twoFingers_) in.push_back({touchId_ + 1, {p.x, p.y + kFingerSpacing}});
        return in;
    };
    if (event.type == SDL_MOUSEBUTTONDOWN && !fingerDown_) {
        fingerDown_ = true;
        twoFingers_ = (SDL_GetModState() & KMOD_SHIFT) != 0;
        touchId_ += 2;
        window_->sendTouches(ui::TouchPhase::Began, inputs(), t);
    } else if (event.type == SDL_MOUSEMOTION && fingerDown_) {
        window_->sendTouches(ui::TouchPhase::Moved, inputs(), t);
    } else if (event.type == SDL_MOUSEBUTTONUP && fingerDown_) {
        window_->sendTouches(ui::TouchPhase::Ended, inputs(), t);
        fingerDown_ = false;
    }
}

void SdlHost::handleKey(const SDL_Event& event) {
    const auto key = event.key.keysym.sym;
    const bool ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
    if (ctrl && key == SDLK_r) {
        rotate();
    } else if (key == SDLK_BACKSPACE) {
        window_->sendDeleteBackward();
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        window_->sendText("\n");
    }
}

void SdlHost::rotate() {
    if (!window_->rotateTo(ui::nextOrientation(window_->interfaceOrientation()), true)) return;
    resizeToWindow();
}

void SdlHost::resizeToWindow() {
    const ui::Size size = window_->bounds().size;
    SDL_SetWindowSize(sdlWindow_, static_cast<int>(size.width), static_cast<int>(size.height));
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

void SdlHost::renderFrame() {
    if (!renderer_) return;
    // Uploaded, then let go, so that the next frame is drawn over it.
    const graphics::ImagePtr frame = windowRenderer_.render(*window_);
    if (!frame) return;
    const int w = frame->pixelWidth(), h = frame->pixelHeight();
    int tw = 0, th = 0;
    if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &tw, &th);
    if (!texture_ || tw != w || th != h) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, w, h);
    }
    if (!texture_) return;
    cairo_surface_t* surface = frame->surface();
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
    cairo_surface_mark_dirty(surface);
    graphics::ImagePtr image = ok == 0 ? graphics::Image::fromSurface(surface) : nullptr;
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace host
