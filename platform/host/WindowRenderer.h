#pragma once
// Draws a window's view tree into an image, as the screen shows it.

#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"

namespace host {

class WindowRenderer {
  public:
    // Lays the window out, then draws it over black at `scale` pixels per point.
    static graphics::ImagePtr render(ui::Window& window, double scale = 1);
};

}  // namespace host
