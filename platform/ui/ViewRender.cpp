// Drawing a view tree with its presentation values.
#include "platform/graphics/Painter.h"
#include "platform/graphics/Path.h"
#include "platform/ui/View.h"

namespace ui {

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
    const bool layer = alpha < 1;
    if (layer) painter.beginTransparencyLayer();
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
    auto subs = subviews_;
    for (auto& sub : subs) sub->render(painter);
}

void View::paintBackground(graphics::Painter& painter) {
    if (background_.isClear()) return;
    const Rect area(bounds_.origin, presentationSize());
    if (background_.pattern) {
        painter.fillRectWithPattern(*background_.pattern, area, {0, 0});
        return;
    }
    painter.save();
    painter.setFillColor(background_.color);
    painter.fillRect(area);
    painter.restore();
}

}  // namespace ui
