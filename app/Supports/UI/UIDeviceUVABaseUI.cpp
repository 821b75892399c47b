#include "app/Supports/UI/UIDeviceUVABaseUI.h"

#include "platform/graphics/Painter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBarView.h"
#include "platform/ui/Window.h"

namespace UIDeviceUVABase {

graphics::ImagePtr screenShot() {
    const ui::Screen& screen = ui::Screen::main();
    graphics::Painter painter(screen.bounds().size, screen.scale());
    ui::Window* window = screen.keyWindow();
    if (!window) return painter.makeImage();
    window->layoutPass();
    ui::StatusBarView* statusBar = window->statusBar();
    const bool statusBarHidden = statusBar && statusBar->isHidden();
    if (statusBar) statusBar->setHidden(true);
    // The window draws in its own space: its position on the screen is the image's origin.
    painter.save();
    painter.translate(-window->frame().x(), -window->frame().y());
    window->render(painter);
    painter.restore();
    if (statusBar) statusBar->setHidden(statusBarHidden);
    return painter.makeImage();
}

}  // namespace UIDeviceUVABase
