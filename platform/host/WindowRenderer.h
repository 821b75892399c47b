#pragma once
// Draws a window's view tree into an image, as the screen shows it.

#include <cairo.h>

#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"

namespace host {

class WindowRenderer {
  public:
    WindowRenderer() = default;
    ~WindowRenderer();
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;

    // Lays the window out, then draws it over black at `scale` pixels per
    // point. Each frame is drawn into the image the last one was drawn
    // into, once nothing holds that image any more: a frame of an animation
    // then writes over memory already in place instead of a whole window of
    // fresh pages.
    graphics::ImagePtr render(ui::Window& window, double scale = 1);

  private:
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace host
