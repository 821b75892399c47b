#pragma once
// The bar of the note, search and web screens: a ZTBookNavBar across the
// top of a 320-point-wide screen, and its 55 × 32 buttons.

#include <functional>
#include <memory>
#include <string>

#include "app/Reader/ZTBookNavBar.h"

// Inserted into `view` at index 100, at (0, 18, 320, 40).
std::shared_ptr<ZTBookNavBar> ZTAddScreenBar(ui::View& view);
// A button titled by the text of `key`, in the system font of 12 points
// (13 bold with `bold`).
std::shared_ptr<ui::Button> ZTScreenBarButton(const std::string& key, std::function<void()> action,
                                              bool bold = false);
