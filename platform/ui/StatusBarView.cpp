/*
 * Draws the black status strip with the current local time as HH:MM, centred in bold white. While
 * a process-wide atomic flag is set, it also draws a spinner just left of the clock. The flag is
 * only read when a frame draws, so setting it from any thread shows on each window's next draw.
 */
#include "platform/ui/StatusBarView.h"

#include <atomic>
#include <ctime>

#include "platform/graphics/Painter.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

std::atomic<bool> networkActivityShown{false};

graphics::TextStyle clockStyle() {
    graphics::TextStyle style;
    style.font = graphics::Font::boldSystemFont(13);
    style.alignment = graphics::TextAlignment::Center;
    style.maxLines = 1;
    return style;
}

// "88:88": the clock's widest text, so the indicator stays put as the time changes.
Float clockWidth() {
    // Measured on the first call and cached in a function-local static.
    static const Float width = graphics::TextRenderer::measure("88:88", clockStyle()).size.width;
    return width;
}

}  // namespace

void StatusBarView::setNetworkActivityIndicatorVisible(bool visible) {
    networkActivityShown.store(visible);
}

bool StatusBarView::isNetworkActivityIndicatorVisible() {
    return networkActivityShown.load();
}

Rect StatusBarView::activityIndicatorRect(Float barWidth) {
    // The indicator's right edge is the clock's left edge, with the clock centred in the bar, less
    // the gap. If the clock measured 40 in a 320-wide bar, right = 140 - 6 = 134, so the indicator
    // spans x 120 to 134.
    const Float right = (barWidth - clockWidth()) / 2 - kActivityGap;
    return {right - kActivitySide, (Screen::kStatusBarHeight - kActivitySide) / 2, kActivitySide,
            kActivitySide};
}

StatusBarView::StatusBarView(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::black());
    setUserInteractionEnabled(false);
    setAutoresizingMask(FlexibleWidth);
}

void StatusBarView::draw(graphics::Painter& painter) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &local);
    graphics::TextRenderer::draw(painter, text, bounds().insetBy(0, 1), clockStyle(),
                                 Color::white());
    // A spoke a step, each frame of an idle window (twice a second) a step on.
    if (isNetworkActivityIndicatorVisible())
        ActivityIndicator::drawSpokes(painter, activityIndicatorRect(bounds().width()),
                                      Color::white(), static_cast<int>(Animator::now() * 2) % 12);
}

}  // namespace ui
