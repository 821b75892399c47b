/*
 * Implements View's geometry, hierarchy, layout, hit testing and responder links. The frame is
 * never stored: it is derived from center, bounds size, anchor point and transform, and setFrame
 * works that back into center and bounds. A change of bounds size marks the view for layout and
 * hands each subview its autoresizing share. Subviews are attached and detached only through
 * attach and detachFromSuperview, which run the hooks in a fixed order. Hit testing and coordinate
 * conversion both go through transformToSuperview, and conversion between two views passes through
 * the coordinates of the topmost ancestor.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

namespace ui {

// With the default anchor (0.5, 0.5) the center is the frame's middle: frame (10, 20, 100, 40)
// gives bounds (0, 0, 100, 40) and center (60, 40).
View::View(const Rect& frame) {
    bounds_ = Rect(0, 0, frame.width(), frame.height());
    center_ = {frame.x() + frame.width() / 2, frame.y() + frame.height() / 2};
}

View::~View() {
    for (auto& sub : subviews_) sub->superview_ = nullptr;
    for (auto& r : recognizers_) r->setView(nullptr);
}

// --- Geometry ---

Rect View::frame() const {
    // The bounds rectangle placed so that the anchor sits at the origin: bounds 100x40 with anchor
    // (0.5, 0.5) gives (-50, -20, 100, 40), which is then moved onto the center.
    const Rect local(-anchor_.x * bounds_.width(), -anchor_.y * bounds_.height(), bounds_.width(),
                     bounds_.height());
    if (transform_.isIdentity()) return local.offsetBy(center_.x, center_.y);
    return transform_.apply(local).offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& f) {
    Size size = f.size;
    Float ax = anchor_.x, ay = anchor_.y;
    const auto& t = transform_;
    // Only a pure scale or flip is undone: a = 2 with a frame 200 wide gives bounds 100 wide.
    // Under any other non-identity transform the bounds take the frame's size as given.
    if (!t.isIdentity() && t.b == 0 && t.c == 0 && t.a != 0 && t.d != 0) {
        // A scale (or flip) maps the bounds onto the frame; a mirrored axis
        // puts the anchor at the other side of the frame.
        size = {f.width() / std::abs(t.a), f.height() / std::abs(t.d)};
        if (t.a < 0) ax = 1 - ax;
        if (t.d < 0) ay = 1 - ay;
    }
    // The center goes where the anchor falls in the new frame: frame (0, 0, 100, 40) with anchor
    // (0.5, 0.5) gives center (50, 20).
    setCenter({f.x() + ax * f.width(), f.y() + ay * f.height()});
    // The bounds origin is kept; only the size changes.
    setBounds(Rect(bounds_.origin, size));
}

void View::setBounds(const Rect& b) {
    const Size oldSize = bounds_.size;
    // willChange runs only for a real size change, and boundsSizeChanged runs after the assignment
    // so that resizeSubviews reads the new size.
    if (b.size != oldSize) willChange(AnimatedProperty::Size);
    bounds_ = b;
    if (b.size != oldSize) boundsSizeChanged(oldSize);
}

void View::setCenter(const Point& c) {
    willChange(AnimatedProperty::Center);
    center_ = c;
}

void View::setTransform(const AffineTransform& t) {
    willChange(AnimatedProperty::Transform);
    transform_ = t;
}

void View::setAnchorPoint(const Point& anchor) {
    anchor_ = anchor;
}

void View::setAlpha(double alpha) {
    willChange(AnimatedProperty::Alpha);
    // Out-of-range values are clamped, so 1.5 is stored as 1 and -0.2 as 0.
    alpha_ = std::clamp(alpha, 0.0, 1.0);
}

void View::setHidden(bool hidden) {
    hidden_ = hidden;
}

void View::setBackground(const Fill& fill) {
    background_ = fill;
}

void View::setContentMode(ContentMode mode) {
    contentMode_ = mode;
}

void View::boundsSizeChanged(const Size& oldSize) {
    setNeedsLayout();
    if (autoresizesSubviews_) resizeSubviews(oldSize);
}

void View::resizeSubviews(const Size& oldSize) {
    const Size newSize = bounds_.size;
    // Iterates over a copy, so the loop keeps going and each view stays alive even if the subview
    // list changes during the loop.
    auto subs = subviews_;
    for (auto& sub : subs) sub->autoresize(oldSize, newSize);
}

namespace {

// Shares `delta` among the flexible parts of one axis in proportion to
// their current lengths (equally when they are all zero).
void distribute(Float delta, bool flex[3], Float part[3]) {
    // Negative lengths count as zero. With delta 100, a flexible left margin of 50 and a flexible
    // width of 150, the sum is 200, so the margin gains 25 and the width gains 75.
    Float sum = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (!flex[i]) continue;
        sum += std::max<Float>(part[i], 0);
        ++count;
    }
    if (count == 0) return;
    for (int i = 0; i < 3; ++i) {
        if (!flex[i]) continue;
        const Float share = sum > 0 ? std::max<Float>(part[i], 0) / sum : 1.0 / count;
        part[i] += delta * share;
    }
}

}  // namespace

void View::autoresize(const Size& oldSuper, const Size& newSuper) {
    const unsigned m = autoresizingMask_;
    // A view with no mask keeps its frame whatever happens to its superview.
    if (m == AutoresizingNone) return;
    Rect f = frame();
    const Float dw = newSuper.width - oldSuper.width, dh = newSuper.height - oldSuper.height;
    if (dw != 0) {
        bool flex[3] = {(m & FlexibleLeftMargin) != 0, (m & FlexibleWidth) != 0,
                        (m & FlexibleRightMargin) != 0};
        // The right margin is measured against the old superview width. It is only a weight,
        // because the new frame is rebuilt from the left margin and the width alone.
        Float part[3] = {f.x(), f.width(), oldSuper.width - f.x() - f.width()};
        distribute(dw, flex, part);
        f = Rect(part[0], f.y(), part[1], f.height());
    }
    if (dh != 0) {
        bool flex[3] = {(m & FlexibleTopMargin) != 0, (m & FlexibleHeight) != 0,
                        (m & FlexibleBottomMargin) != 0};
        Float part[3] = {f.y(), f.height(), oldSuper.height - f.y() - f.height()};
        distribute(dh, flex, part);
        f = Rect(f.x(), part[0], f.width(), part[1]);
    }
    setFrame(f);
}

// --- Hierarchy ---

Window* View::window() const {
    // Returns null when the topmost ancestor is not a Window.
    const View* v = this;
    while (v->superview_) v = v->superview_;
    return dynamic_cast<Window*>(const_cast<View*>(v));
}

void View::addSubview(ViewPtr view) {
    const std::size_t end = subviews_.size();
    attach(std::move(view), end);
}

void View::insertSubview(ViewPtr view, std::size_t index) {
    attach(std::move(view), index);
}

void View::insertSubviewAbove(ViewPtr view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const ViewPtr& v) { return v.get() == sibling; });
    // When the sibling is not a subview, the view goes to the front instead.
    if (it == subviews_.end()) return addSubview(std::move(view));
    attach(std::move(view), static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::insertSubviewBelow(ViewPtr view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const ViewPtr& v) { return v.get() == sibling; });
    if (it == subviews_.end()) return addSubview(std::move(view));
    attach(std::move(view), static_cast<std::size_t>(it - subviews_.begin()));
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const ViewPtr& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    // Holds a strong reference so that erase does not destroy the view before it is reinserted.
    ViewPtr keep = *it;
    subviews_.erase(it);
    subviews_.push_back(std::move(keep));
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const ViewPtr& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    ViewPtr keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), std::move(keep));
}

void View::attach(ViewPtr view, std::size_t index) {
    // Rejects null, this view itself, and any ancestor of this view, since adding one would form a
    // cycle.
    if (!view || view.get() == this || isDescendantOfView(view.get())) return;
    if (view->superview_ == this) {
        // Only the order changes; the view stays where it is otherwise.
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        const std::size_t from = static_cast<std::size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // The index counts positions before the removal. Moving B to index 3 in [A, B, C, D]
        // erases it to give [A, C, D], then inserts it at 2 to give [A, C, B, D].
        if (index > from) --index;
        subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
        return;
    }
    // Taken before the view leaves its old parent, so that didMoveToWindow fires only when the
    // window really changes.
    Window* oldWindow = view->window();
    // The new superview's hooks come in this order: willMoveToSuperview, detachment from the old
    // parent, insertion, didAddSubview, didMoveToSuperview, and finally the window notification.
    view->willMoveToSuperview(this);
    if (view->superview_) view->detachFromSuperview();
    subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
    view->superview_ = this;
    view->setNeedsLayout();
    didAddSubview(view.get());
    view->didMoveToSuperview();
    if (view->window() != oldWindow) view->notifyMovedToWindow();
}

// Expects a non-null superview, since parent is dereferenced without a check.
void View::detachFromSuperview() {
    View* parent = superview_;
    // The window is told while the view is still linked, because window() finds it through the
    // superview chain.
    if (Window* w = window()) w->viewWillLeaveWindow(this);
    parent->willRemoveSubview(this);
    auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                           [&](const ViewPtr& v) { return v.get() == this; });
    ViewPtr keep = *it;  // alive until the hooks below have run
    parent->subviews_.erase(it);
    superview_ = nullptr;
}

void View::removeFromSuperview() {
    if (!superview_) return;
    // Keeps the view alive through the hooks that follow even when its superview held the only
    // reference.
    ViewPtr keep;
    for (auto& v : superview_->subviews_) {
        if (v.get() == this) keep = v;
    }
    const bool hadWindow = window() != nullptr;
    willMoveToSuperview(nullptr);
    detachFromSuperview();
    didMoveToSuperview();
    // Leaving the hierarchy counts as a window move only when the view had been in a window.
    if (hadWindow) notifyMovedToWindow();
}

void View::notifyMovedToWindow() {
    didMoveToWindow();
    auto subs = subviews_;
    for (auto& sub : subs) sub->notifyMovedToWindow();
}

// A view counts as its own descendant.
bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->superview_) {
        if (v == view) return true;
    }
    return false;
}

// Searches depth-first in subview order, so the backmost matching subtree wins.
View* View::viewWithTag(int tag) {
    if (tag_ == tag) return this;
    for (auto& sub : subviews_) {
        if (View* found = sub->viewWithTag(tag)) return found;
    }
    return nullptr;
}

// --- Layout ---

void View::setNeedsLayout() {
    needsLayout_ = true;
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // The flag is cleared before layoutSubviews runs, so a setNeedsLayout called from inside
        // it leaves the view marked for the next pass. Parents lay out before their subviews.
        needsLayout_ = false;
        layoutSubviews();
    }
    auto subs = subviews_;
    for (auto& sub : subs) sub->layoutIfNeeded();
}

void View::sizeToFit() {
    // Keeps the frame's origin and asks for a fit within the current bounds size.
    const Size s = sizeThatFits(bounds_.size);
    const Rect f = frame();
    setFrame(Rect(f.origin, s));
}

// --- Hit testing and conversion ---

View* View::hitTest(const Point& point) {
    if (hidden_ || !interaction_ || alpha_ < 0.01 || isAnimationBlockingTouches()) return nullptr;
    // Parts of a subview that lie outside this view's bounds are never hit, whether or not the
    // view clips.
    if (!pointInside(point)) return nullptr;
    // Goes from last to first, so the frontmost subview gets the point first. The point is mapped
    // into each subview's coordinates through the inverse of that subview's transformToSuperview.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const Point p = (*it)->transformToSuperview().inverted().apply(point);
        if (View* hit = (*it)->hitTest(p)) return hit;
    }
    return this;
}

bool View::pointInside(const Point& point) const {
    return bounds_.contains(point);
}

AffineTransform View::transformToSuperview() const {
    const Float w = bounds_.width(), h = bounds_.height();
    // Moves the anchor to the origin, applies the transform, then moves to the center. With bounds
    // (0, 0, 100, 40), anchor (0.5, 0.5), center (60, 40) and no transform, the point (0, 0) maps
    // to (10, 20).
    return AffineTransform::makeTranslation(-bounds_.x() - anchor_.x * w,
                                            -bounds_.y() - anchor_.y * h)
        .concat(transform_)
        .concat(AffineTransform::makeTranslation(center_.x, center_.y));
}

AffineTransform View::transformToRoot() const {
    if (!superview_) return AffineTransform::identity();
    AffineTransform t = transformToSuperview();
    // Stops at the view whose superview is null, so the topmost view's own transform is never
    // applied.
    for (const View* v = superview_; v->superview_; v = v->superview_) {
        t = t.concat(v->transformToSuperview());
    }
    return t;
}

Point View::convertPointTo(const Point& point, const View* view) const {
    const Point inRoot = transformToRoot().apply(point);
    // A null view stands for the topmost ancestor's coordinates.
    if (!view) return inRoot;
    return view->transformToRoot().inverted().apply(inRoot);
}

Point View::convertPointFrom(const Point& point, const View* view) const {
    const Point inRoot = view ? view->transformToRoot().apply(point) : point;
    return transformToRoot().inverted().apply(inRoot);
}

Rect View::convertRectTo(const Rect& rect, const View* view) const {
    const Rect inRoot = transformToRoot().apply(rect);
    if (!view) return inRoot;
    return view->transformToRoot().inverted().apply(inRoot);
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const {
    const Rect inRoot = view ? view->transformToRoot().apply(rect) : rect;
    return transformToRoot().inverted().apply(inRoot);
}

Point View::convertPointFromWindow(const Point& point) const {
    // Window coordinates are taken to be the topmost ancestor's coordinates.
    return convertPointFrom(point, nullptr);
}

// --- Gestures and responders ---

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    // A recognizer belongs to at most one view; it is taken from its old view first.
    if (View* old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
    recognizer->setView(this);
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->setView(nullptr);
    recognizers_.erase(it);
}

Responder* View::nextResponder() const {
    // The owning controller comes before the superview in the responder chain.
    if (controller_) return controller_;
    return superview_;
}

bool View::becomeFirstResponder() {
    Window* w = window();
    // Fails when the view is not in a window or refuses to become first responder.
    if (!w || !canBecomeFirstResponder()) return false;
    w->setFirstResponder(this);
    return true;
}

bool View::resignFirstResponder() {
    Window* w = window();
    // Always reports success, but clears the window's first responder only when it is this view.
    if (w && w->firstResponder() == this) w->setFirstResponder(nullptr);
    return true;
}

bool View::isFirstResponder() const {
    Window* w = window();
    return w && w->firstResponder() == this;
}

}  // namespace ui
