/*
 * Works out once, at construction, where a screen of a given point size sits when scaled to fit a
 * pixel area, then maps pixel positions back through that scale and origin.
 */
#include "platform/host/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace host {

double ScreenFit::largestScale(ui::Size screen, ui::Size area) {
    // An empty screen or area gives scale 1 instead of dividing by zero.
    if (screen.isEmpty() || area.isEmpty()) return 1;
    return std::min(area.width / screen.width, area.height / screen.height);
}

ScreenFit::ScreenFit(ui::Size screen, int pixelWidth, int pixelHeight)
    : screen_(screen),
      pixelWidth_(std::max(1, pixelWidth)),
      pixelHeight_(std::max(1, pixelHeight)) {
    scale_ = largestScale(
        screen_, {static_cast<ui::Float>(pixelWidth_), static_cast<ui::Float>(pixelHeight_)});
    // Whole pixels keep the screen's edges and hairlines sharp.
    origin_ = {std::floor((pixelWidth_ - screen_.width * scale_) / 2),
               std::floor((pixelHeight_ - screen_.height * scale_) / 2)};
}

ui::Rect ScreenFit::screenPixels() const {
    return {origin_, {screen_.width * scale_, screen_.height * scale_}};
}

ui::Point ScreenFit::toPoints(double pixelX, double pixelY) const {
    return {(pixelX - origin_.x) / scale_, (pixelY - origin_.y) / scale_};
}

bool ScreenFit::covers(double pixelX, double pixelY) const {
    const ui::Point p = toPoints(pixelX, pixelY);
    // The right and bottom edges are excluded: a pixel at exactly origin plus the scaled width
    // maps to width points and counts as off the screen.
    return p.x >= 0 && p.y >= 0 && p.x < screen_.width && p.y < screen_.height;
}

}  // namespace host
