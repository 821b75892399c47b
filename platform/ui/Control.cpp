/*
 * Implements control state, the target–action list and touch tracking for Control. Touch handlers
 * follow one tracked touch by identifier. They move highlighting and the touchInside flag, call
 * the subclass tracking hooks and send control events. sendActionsForControlEvents walks a copy of
 * the entry list, skipping entries whose weak target has gone. Enabled, highlighted and selected
 * setters call stateDidChange only on a real change.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

Control::Control(const Rect& frame) : View(frame) {}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    // Disabled and selected give 2 | 4 = 6; with no flag set the result is Normal (0).
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

void Control::addAction(Action action, unsigned events) {
    addEntry({}, std::move(action), events);
    // An empty weak_ptr reports itself expired, so clearing hasTarget keeps sendActions from
    // skipping a targetless action.
    entries_.back().hasTarget = false;
}

void Control::addEntry(std::weak_ptr<const void> target, Action action, unsigned events) {
    entries_.push_back({std::move(target), true, std::move(action), events});
}

void Control::removeTarget(const void* target, unsigned events) {
    for (auto& e : entries_) {
        // Expired targets lock to null, so passing null strips events from every entry whose
        // target is gone.
        if (e.hasTarget && e.target.lock().get() == target) e.events &= ~events;
    }
    // Drops any entry left with no events, including one that was added with a zero mask.
    std::erase_if(entries_, [](const Entry& e) { return e.events == 0; });
}

bool Control::hasActions(unsigned events) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return (e.events & events) != 0; });
}

void Control::sendActionsForControlEvents(unsigned events) {
    // Keeps this control alive while actions run, since an action may drop the last outside
    // reference.
    auto keep = shared();
    // Iterates a copy so actions may add or remove entries meanwhile.
    auto entries = entries_;
    for (auto& e : entries) {
        if (!(e.events & events)) continue;
        if (e.hasTarget && e.target.expired()) continue;
        e.action(*this);
    }
}

const Touch* Control::trackedTouch(const Touches& touches) const {
    for (const auto& t : touches) {
        if (t->identifier() == touchId_) return t.get();
    }
    return nullptr;
}

bool Control::insideForTracking(const Point& p) const {
    // The bounds are grown by 70 on each side.
    return bounds().insetBy(-kTouchInsideMargin, -kTouchInsideMargin).contains(p);
}

void Control::touchesBegan(const Touches& touches, const Event& event) {
    if (!enabled_ || tracking_ || touches.empty()) return;
    const Touch& touch = *touches.front();
    touchId_ = touch.identifier();
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    // Only the first touch is tracked. A tapCount above 1 sends both TouchDown and TouchDownRepeat
    // in one call.
    sendActionsForControlEvents(touch.tapCount() > 1 ? (TouchDown | TouchDownRepeat) : TouchDown);
    // A refused touch still stays tracked by touchId_, so moves and the final TouchUp events are
    // still sent; only the tracking hooks stop.
    if (!beginTracking(touch, event)) tracking_ = false;
}

void Control::touchesMoved(const Touches& touches, const Event& event) {
    const Touch* touch = trackedTouch(touches);
    if (!touch || touchId_ < 0) return;
    const bool inside = insideForTracking(touch->locationInView(this));
    // Enter and exit fire only on a crossing, while DragInside or DragOutside fires on every move.
    if (inside != touchInside_) {
        touchInside_ = inside;
        setHighlighted(inside);
        sendActionsForControlEvents(inside ? TouchDragEnter : TouchDragExit);
    }
    sendActionsForControlEvents(inside ? TouchDragInside : TouchDragOutside);
    if (tracking_ && !continueTracking(*touch, event)) tracking_ = false;
}

void Control::touchesEnded(const Touches& touches, const Event& event) {
    const Touch* touch = trackedTouch(touches);
    if (!touch) return;
    // Measured before the state is cleared, so the TouchUp event picks inside or outside from the
    // lift point.
    const bool inside = insideForTracking(touch->locationInView(this));
    touchId_ = -1;
    setHighlighted(false);
    if (tracking_) endTracking(*touch, event);
    tracking_ = false;
    touchInside_ = false;
    // Sent last, so actions see the control unhighlighted and not tracking.
    sendActionsForControlEvents(inside ? TouchUpInside : TouchUpOutside);
}

void Control::touchesCancelled(const Touches& touches, const Event& event) {
    if (!trackedTouch(touches)) return;
    touchId_ = -1;
    setHighlighted(false);
    if (tracking_) cancelTracking(event);
    tracking_ = false;
    touchInside_ = false;
    sendActionsForControlEvents(TouchCancel);
}

View* Control::hitTest(const Point& point) {
    // A disabled control and all its subviews take no touches.
    if (!enabled_) return nullptr;
    return View::hitTest(point);
}

bool Control::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    // Recognizers attached to the control itself are always allowed.
    if (recognizer.view() == this) return true;
    auto* tap = dynamic_cast<TapGestureRecognizer*>(&recognizer);
    return !(tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1 &&
             hasActions(TouchUpInside));
}

}  // namespace ui
