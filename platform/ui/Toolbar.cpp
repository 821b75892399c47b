/*
 * Lays out a toolbar's items in one row and paints the one background shared by every toolbar.
 * setItems builds a view for each item and keeps itemViews_ index-aligned with items_, with null
 * where an item has no view. layoutSubviews then places the views left to right, letting flexible
 * spaces split the leftover width.
 */
#include "platform/ui/Toolbar.h"

#include "platform/graphics/Painter.h"
#include "platform/ui/NavigationBar.h"

namespace ui {

namespace {
constexpr Float kToolbarMargin = 6;

// One drawer for the whole process, empty until setBackgroundDrawer is called.
Toolbar::BackgroundDrawer& backgroundDrawer() {
    static Toolbar::BackgroundDrawer drawer;
    return drawer;
}
}  // namespace

void Toolbar::setBackgroundDrawer(BackgroundDrawer drawer) {
    backgroundDrawer() = std::move(drawer);
}

Toolbar::Toolbar(const Rect& frame) : View(frame) {
    setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
    for (auto& v : itemViews_) {
        // Only views still inside this toolbar are detached; one since moved to another superview
        // is left where it is.
        if (v && v->superview() == this) v->removeFromSuperview();
    }
    items_ = std::move(items);
    itemViews_.clear();
    for (auto& item : items_) {
        auto view = NavigationBar::viewForItem(item);
        if (view) addSubview(view);
        itemViews_.push_back(view);
    }
    setNeedsLayout();
}

void Toolbar::layoutSubviews() {
    const Rect b = bounds();
    Float fixed = kToolbarMargin * 2;
    int flexible = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->kind() == BarButtonItem::Kind::FlexibleSpace)
            ++flexible;
        else if (items_[i]->kind() == BarButtonItem::Kind::FixedSpace)
            fixed += items_[i]->width();
        else if (itemViews_[i])
            fixed += itemViews_[i]->frame().width() + kToolbarMargin;
    }
    // Leftover width is split evenly and never goes negative. Width 320 with buttons 60 and 80
    // around one flexible space gives fixed 12 + 66 + 86 = 164, a share of 156, and the second
    // button at x 228.
    const Float share = flexible ? std::max<Float>(0, b.width() - fixed) / flexible : 0;
    Float x = kToolbarMargin;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto kind = items_[i]->kind();
        if (kind == BarButtonItem::Kind::FlexibleSpace) {
            x += share;
        } else if (kind == BarButtonItem::Kind::FixedSpace) {
            x += items_[i]->width();
        } else if (auto& v = itemViews_[i]) {
            const Size s = v->frame().size;
            // Centred vertically; the item view keeps its own size.
            v->setFrame({x, (b.height() - s.height) / 2, s.width, s.height});
            x += s.width + kToolbarMargin;
        }
    }
}

void Toolbar::draw(graphics::Painter& painter) {
    const auto& drawer = backgroundDrawer();
    if (!drawer) return;
    const Rect b = bounds();
    painter.save();
    // Clipping inside save/restore keeps the drawer within the bounds and its painter state from
    // leaking out.
    painter.clipToRect(b);
    drawer(painter, b.size);
    painter.restore();
}

}  // namespace ui
