/*
 * Converts a touch's stored window positions into a view's coordinates and advances the touch,
 * keeping its prior position as the previous one.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace ui {

Point Touch::locationInView(const View* view) const {
    if (!view) return location_;
    return view->convertPointFromWindow(location_);
}

Point Touch::previousLocationInView(const View* view) const {
    if (!view) return previous_;
    return view->convertPointFromWindow(previous_);
}

void Touch::update(TouchPhase phase, Point locationInWindow, double timestamp) {
    previous_ = location_;
    location_ = locationInWindow;
    phase_ = phase;
    timestamp_ = timestamp;
}

}  // namespace ui
