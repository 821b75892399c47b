#pragma once
// The background every toolbar of the application draws: the bundle image
// "DetailToolbar.png" across the toolbar, instead of the toolbar's own.

#include "platform/graphics/Painter.h"
#include "platform/ui/Types.h"

namespace UIToolbarBackground {

// Draws into a toolbar of `size` (toolbar coordinates); nothing when the
// image is missing.
void drawLayer(graphics::Painter& painter, const ui::Size& size);
// Makes drawLayer the background of every toolbar (ui::Toolbar).
void install();

}  // namespace UIToolbarBackground
