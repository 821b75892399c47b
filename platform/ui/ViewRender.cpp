// Drawing a view tree with its presentation values.
#include <algorithm>
#include <cmath>

#include "platform/graphics/Painter.h"
#include "platform/graphics/Path.h"
#include "platform/ui/View.h"

namespace ui {

// A hidden or fully transparent view skips its whole subtree. The matrix moves the anchor point to
// the origin, applies the drawn transform, then moves to the drawn center.
void View::render(graphics::Painter& painter) {
    if (hidden_) return;
    const double alpha = presentationAlpha();
    if (alpha <= 0) return;
    const Size size = presentationSize();
    const Point c = presentationCenter();
    painter.save();
    painter.concat(AffineTransform::makeTranslation(-bounds_.x() - anchor_.x * size.width,
                                                    -bounds_.y() - anchor_.y * size.height)
                       .concat(presentationTransform())
                       .concat(AffineTransform::makeTranslation(c.x, c.y)));
    // Below full opacity the view and its subviews draw into one layer that is faded as a whole,
    // so overlapping children do not show through each other.
    const bool layer = alpha < 1;
    if (layer) painter.beginTransparencyLayer();
    // Only views that do not clip get a shadow.
    if (!clips_) paintShadow(painter);
    if (clips_ && cornerRadius_ > 0) {
        painter.clipToPath(graphics::Path::roundedRect(Rect(bounds_.origin, size), cornerRadius_));
    } else if (clips_) {
        painter.clipToRect(Rect(bounds_.origin, size));
    }
    renderContent(painter);
    if (layer) painter.endTransparencyLayer(alpha);
    painter.restore();
}

void View::renderContent(graphics::Painter& painter) {
    paintBackground(painter);
    painter.save();
    draw(painter);
    painter.restore();
    // Iterating a copy keeps the loop valid if drawing adds or removes subviews.
    auto subs = subviews_;
    for (auto& sub : subs) sub->render(painter);
}

void View::paintBackground(graphics::Painter& painter) {
    if (background_.isClear()) return;
    // The drawn size is used so the fill follows an animated resize.
    const Rect area(bounds_.origin, presentationSize());
    painter.save();
    if (cornerRadius_ > 0) painter.clipToPath(graphics::Path::roundedRect(area, cornerRadius_));
    if (background_.pattern) {
        painter.fillRectWithPattern(*background_.pattern, area, {0, 0});
    } else {
        painter.setFillColor(background_.color);
        painter.fillRect(area);
    }
    painter.restore();
}

// The softening is a stack of rounded rectangles, each a little smaller than
// the one before, whose alphas add up to the shadow's opacity in the middle
// and fade out over `radius` on either side of the rectangle's edge.
void View::paintShadow(graphics::Painter& painter) {
    if (shadow_.opacity <= 0) return;
    const Size size = presentationSize();
    const Rect shape(bounds_.x() + shadow_.offset.width, bounds_.y() + shadow_.offset.height,
                     size.width, size.height);
    const Float radius = std::max<Float>(0, shadow_.radius);
    // The step count is twice the radius rounded up, and at least 1. Each layer's alpha is chosen
    // so that stacking all of them gives the opacity: 1 - (1 - a)^n = opacity. Opacity 0.5 with
    // radius 2 gives 4 steps of about 0.159 each. The cap of 0.999 keeps each layer partly
    // transparent.
    const int steps = std::max(1, static_cast<int>(std::ceil(radius * 2)));
    const double opacity = std::min(1.0, shadow_.opacity);
    const double layerAlpha = 1 - std::pow(1 - std::min(opacity, 0.999), 1.0 / steps);
    painter.save();
    Color color = shadow_.color;
    color.a *= layerAlpha;
    painter.setFillColor(color);
    for (int i = 0; i < steps; ++i) {
        // The layers grow from radius - radius/steps down to its negative. With radius 2 and 4
        // steps they grow by 1.5, 0.5, -0.5 and -1.5.
        const Float grow = radius - (2 * radius) * (i + 0.5) / steps;
        const Rect r(shape.x() - grow, shape.y() - grow, shape.width() + 2 * grow,
                     shape.height() + 2 * grow);
        // Layers shrunk to nothing on small views are skipped.
        if (r.width() <= 0 || r.height() <= 0) continue;
        painter.fillRoundedRect(r, std::max<Float>(0, cornerRadius_ + grow));
    }
    painter.restore();
}

}  // namespace ui
