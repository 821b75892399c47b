#pragma once
// Draws a window's view tree into an image, as the screen shows it.

#include <cairo.h>

#include "platform/graphics/Image.h"
#include "platform/host/ScreenFit.h"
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
    // The same into an image of the fit's pixel size: the screen drawn at
    // the fit's scale where the fit puts it, the margin around it in the
    // window's background colour (black when it has none).
    graphics::ImagePtr render(ui::Window& window, const ScreenFit& fit);

  private:
    graphics::ImagePtr draw(ui::Window& window, int width, int height, double scale,
                            ui::Point origin);

    cairo_surface_t* surface_ = nullptr;
};

}  // namespace host
