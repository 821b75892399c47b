#pragma once
// Buttons put straight into a navigation bar (any view standing for one):
// side 1 is the right side, any other the left.

#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"

namespace UINavigationBarCategory {

// Side 1: 10 points from the right edge at the button's own size; otherwise
// at x 10 with height 30. Centred vertically either way.
void positionButton(ui::View& bar, ui::View& button, int side);
// A titled button as wide as its title plus 20 (60 to 90), 30 high; with the
// background flag, on the bar-button images stretched with caps of 4 and 4.
std::shared_ptr<ui::Button> addButtonWithTitle(ui::View& bar, const std::string& title, int side,
                                               bool withBackgroundImage);
// An image button as wide as the image and 30 high, placed and dressed the same way.
std::shared_ptr<ui::Button> addButtonWithImage(ui::View& bar, graphics::ImagePtr image, int side,
                                               bool withBackgroundImage);

}  // namespace UINavigationBarCategory
