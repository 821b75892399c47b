/*
 * Applies moves and scales to a view's transform and records them per view in a static map keyed
 * by the view's address. Every transition goes through addTransition. It concatenates the same
 * matrix onto both the stored transition transform and the view's own transform. removeTransition
 * concatenates the inverse of the stored transform and stores identity. Each entry holds a weak
 * pointer, so an expired entry reads as identity; prune drops expired entries before each write.
 */
#include "app/Supports/UI/UIViewTransition.h"

#include <map>

#include "platform/ui/Screen.h"

namespace UIViewTransition {

namespace {

using ui::AffineTransform;

// Per-view storage that lasts as long as the view.
std::map<const ui::View*, std::pair<std::weak_ptr<ui::View>, AffineTransform>>& store() {
    static std::map<const ui::View*, std::pair<std::weak_ptr<ui::View>, AffineTransform>> s;
    return s;
}

void prune() {
    auto& s = store();
    for (auto it = s.begin(); it != s.end();) {
        it = it->second.first.expired() ? s.erase(it) : std::next(it);
    }
}

void addTransition(ui::View& view, const AffineTransform& m) {
    setTransitionTransform(view, transitionTransform(view).concat(m));
    view.setTransform(view.transform().concat(m));
}

}  // namespace

int oppositeSlideDirection(int direction) {
    // For 0 to 3, XOR with 3 swaps right (1) and left (2) and swaps 0 with 3. Any other value is
    // XORed with 12, which swaps up (4) and down (8); 5 gives 9.
    if (direction >= 0 && direction <= 3) return direction ^ 3;
    return direction ^ (kDirectionUp | kDirectionDown);
}

ui::Point offscreenPointForDirection(const ui::Rect& screen, const ui::Rect& frame, int direction) {
    // The point starts at the frame's centre, so an axis the direction does not name keeps its
    // coordinate. Direction 0 changes both axes, as right and up. With a screen 320 wide and a
    // frame 100 wide, right gives x 370.
    ui::Point p{frame.midX(), frame.midY()};
    if (direction == 0 || direction == 1)
        p.x = screen.width() + frame.width() / 2;
    else if (direction == 2)
        p.x = screen.x() - frame.width() / 2;
    if (direction == 0 || direction == 4)
        p.y = screen.y() - frame.height() / 2;
    else if (direction == 8)
        p.y = screen.height() + frame.height() / 2;
    return p;
}

void transitionMoveTo(ui::View& view, const ui::Point& point) {
    const ui::Point c = view.center();
    // The offset is taken from the current centre, so moving to the point already reached adds a
    // zero translation.
    transitionMoveBy(view, point.x - c.x, point.y - c.y);
}

void transitionMoveBy(ui::View& view, ui::Float dx, ui::Float dy) {
    addTransition(view, AffineTransform::makeTranslation(dx, dy));
}

void transitionMoveDirection(ui::View& view, int direction, ui::Float d) {
    switch (direction) {
        case kDirectionRight:
            return transitionMoveBy(view, d, 0);
        case kDirectionLeft:
            return transitionMoveBy(view, -d, 0);
        case kDirectionUp:
            return transitionMoveBy(view, 0, -d);
        case kDirectionDown:
            return transitionMoveBy(view, 0, d);
        default:
            // Other values, including combined bits, still record an identity translation.
            return transitionMoveBy(view, 0, 0);
    }
}

void transitionMoveOffscreenDirection(ui::View& view, int direction) {
    transitionMoveTo(
        view, offscreenPointForDirection(ui::Screen::main().bounds(), view.frame(), direction));
}

void transitionSizeTo(ui::View& view, const ui::Size& size) {
    transitionSizeTo(view, size, view.frame().size);
}

void transitionSizeTo(ui::View& view, const ui::Size& size, const ui::Size& from) {
    addTransition(view,
                  AffineTransform::makeScale(size.width / from.width, size.height / from.height));
}

void transitionTo(ui::View& view, const ui::Rect& rect) {
    const ui::Rect f = view.frame();
    const ui::Point c = view.center();
    // Scales by the ratio of the sizes and translates by the distance between the centres. A 100
    // by 100 frame centred at 50, 50 going to the rect 0, 0, 200, 200 scales by 2 and moves by 50,
    // 50.
    addTransition(
        view, AffineTransform::makeScale(rect.width() / f.width(), rect.height() / f.height())
                  .concat(AffineTransform::makeTranslation(rect.midX() - c.x, rect.midY() - c.y)));
}

void removeTransition(ui::View& view) {
    const AffineTransform t = transitionTransform(view);
    if (t.isIdentity()) return;
    // Identity is stored next, so a second call returns early.
    view.setTransform(view.transform().concat(t.inverted()));
    setTransitionTransform(view, AffineTransform::identity());
}

AffineTransform transitionTransform(const ui::View& view) {
    auto& s = store();
    auto it = s.find(&view);
    if (it == s.end() || it->second.first.expired()) return AffineTransform::identity();
    return it->second.second;
}

void setTransitionTransform(ui::View& view, const AffineTransform& transform) {
    prune();
    // weak_from_this gives an empty pointer for a view not owned by a shared_ptr. Such an entry
    // reads back as identity.
    store()[&view] = {view.weak_from_this(), transform};
}

}  // namespace UIViewTransition
