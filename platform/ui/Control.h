#pragma once
// A view that turns touches into control events and sends them to its
// targets: touch down, drags in and out, touch up inside or outside,
// cancel, value changed. It has the enabled, highlighted and selected states.
//
//   button->addTarget(screen, &Screen::bookViewClicked, ui::TouchUpInside);  // weak target
//   slider->addAction([](ui::Control& c) { ... }, ui::ValueChanged);

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

enum ControlEvents : unsigned {
    TouchDown = 1 << 0,
    TouchDownRepeat = 1 << 1,
    TouchDragInside = 1 << 2,
    TouchDragOutside = 1 << 3,
    TouchDragEnter = 1 << 4,
    TouchDragExit = 1 << 5,
    TouchUpInside = 1 << 6,
    TouchUpOutside = 1 << 7,
    TouchCancel = 1 << 8,
    ValueChanged = 1 << 12,
    EditingDidBegin = 1 << 16,
    EditingChanged = 1 << 17,
    EditingDidEnd = 1 << 18,
    EditingDidEndOnExit = 1 << 19,
    AllTouchEvents = 0x0FFF,
    AllEditingEvents = 0x000F0000,
    AllEvents = 0xFFFFFFFF,
};

enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1 << 0,
    ControlStateDisabled = 1 << 1,
    ControlStateSelected = 1 << 2,
};

class Control : public View {
  public:
    using Action = std::function<void(Control& sender)>;

    // A finger lifted this far outside the bounds still counts as inside.
    static constexpr Float kTouchInsideMargin = 70;

    explicit Control(const Rect& frame = {});

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    // The current state as ControlState bits.
    unsigned state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    void addAction(Action action, unsigned events);
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*method)(Control&), unsigned events) {
        std::weak_ptr<T> weak = target;
        addEntry(
            weak,
            [weak, method](Control& c) {
                if (auto t = weak.lock()) ((*t).*method)(c);
            },
            events);
    }
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*method)(), unsigned events) {
        std::weak_ptr<T> weak = target;
        addEntry(
            weak,
            [weak, method](Control&) {
                if (auto t = weak.lock()) ((*t).*method)();
            },
            events);
    }
    // Removes the target's actions for the events (every event by default).
    void removeTarget(const void* target, unsigned events = AllEvents);
    void removeAllActions() { entries_.clear(); }
    // Whether anything is registered for one of the events.
    bool hasActions(unsigned events) const;
    // Sends every action registered for one of the events, in the order added.
    void sendActionsForControlEvents(unsigned events);

    // Touch tracking hooks for subclasses; beginTracking may refuse the touch.
    virtual bool beginTracking(const Touch& touch, const Event& event) { return true; }
    virtual bool continueTracking(const Touch& touch, const Event& event) { return true; }
    virtual void endTracking(const Touch& touch, const Event& event) {}
    virtual void cancelTracking(const Event& event) {}

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

    View* hitTest(const Point& point) override;
    // A control keeps a single tap of an enclosing view from taking its own tap.
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

    std::string typeName() const override { return "Control"; }

  protected:
    // Called when enabled, highlighted or selected changes.
    virtual void stateDidChange() { setNeedsLayout(); }

  private:
    struct Entry {
        std::weak_ptr<const void> target;
        bool hasTarget;
        Action action;
        unsigned events;
    };
    void addEntry(std::weak_ptr<const void> target, Action action, unsigned events);
    const Touch* trackedTouch(const Touches& touches) const;
    bool insideForTracking(const Point& p) const;

    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    int touchId_ = -1;
    std::vector<Entry> entries_;
};

}  // namespace ui
