#pragma once
// Builders of the bar buttons the sign-in screens use. The action is called
// on touch up inside; bind its target weakly.

#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"

namespace UIBarButtonItemButtons {

// A 50 × 30 titled button on the navigation-bar button images (stretched
// with caps of 4 and 4), small bold title with a black shadow, inside a
// new bar item.
std::shared_ptr<ui::BarButtonItem> buttonWithTitle(const std::string& title,
                                                   ui::Control::Action action);
// An image button (highlighted image optional), fitted to its content and
// then made 10 points wider. The button itself, not a bar item.
std::shared_ptr<ui::Button> actualButtonWithImage(graphics::ImagePtr image,
                                                  graphics::ImagePtr highlightedImage,
                                                  ui::Control::Action action);
std::shared_ptr<ui::Button> actualButtonWithImage(graphics::ImagePtr image,
                                                  ui::Control::Action action);
// The same image buttons inside a new bar item.
std::shared_ptr<ui::BarButtonItem> buttonWithImage(graphics::ImagePtr image,
                                                   graphics::ImagePtr highlightedImage,
                                                   ui::Control::Action action);
std::shared_ptr<ui::BarButtonItem> buttonWithImage(graphics::ImagePtr image,
                                                   ui::Control::Action action);

}  // namespace UIBarButtonItemButtons
