#pragma once
// The base of the gesture recognizers: a state machine fed with the touches
// of its view (and of the views inside it) before the views get them.
//
//   auto tap = std::make_shared<ui::TapGestureRecognizer>();
//   tap->addTarget(screen, &Screen::handleTap);        // weak target
//   tap->addAction([](ui::GestureRecognizer& g) { ... });
//   tap->setDelegate(screen);                           // weak delegate
//   view->addGestureRecognizer(tap);
//
// Discrete recognizers go Possible → Ended (recognized) or Failed; continuous
// ones Possible → Began → Changed… → Ended or Cancelled. Only one recognizer
// recognizes a touch unless a delegate allows two at once; the others fail.
// A recognizer that recognizes (or begins) with cancelsTouchesInView takes
// the touches from the views: they get touchesCancelled.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Touch.h"
#include "platform/ui/Types.h"

namespace ui {

class GestureRecognizer;
class View;
class Window;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

class GestureRecognizerDelegate {
  public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        GestureRecognizer& recognizer, GestureRecognizer& other) {
        return false;
    }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& recognizer,
                                                     const Touch& touch) {
        return true;
    }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
  public:
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action) { addAction(std::move(action)); }
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    void addAction(Action action) { actions_.push_back({{}, false, std::move(action)}); }
    // The target is held weakly; the action is skipped once it is gone.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*method)(GestureRecognizer&)) {
        std::weak_ptr<T> weak = target;
        actions_.push_back({weak, true, [weak, method](GestureRecognizer& g) {
                                if (auto t = weak.lock()) ((*t).*method)(g);
                            }});
    }
    template <class T>
    void removeTarget(const std::shared_ptr<T>& target) {
        std::erase_if(actions_, [&](const ActionEntry& a) {
            return a.hasTarget && a.target.lock() == std::static_pointer_cast<const void>(target);
        });
    }

    GestureState state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    // Turning a recognizer off while it recognizes cancels it.
    void setEnabled(bool enabled);
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }

    // The centroid of the recognizer's touches in `view` (the window's
    // coordinates when null); the last place they were when lifted.
    Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }
    Point locationOfTouch(std::size_t index, const View* view) const;

    virtual std::string typeName() const { return "GestureRecognizer"; }

    // --- For the window's touch dispatch ---
    void setView(View* view) { view_ = view; }
    void handleTouches(TouchPhase phase, const Touches& touches, const Event& event,
                       Window* window);
    // Whether it still waits for a further touch sequence (a second tap).
    virtual bool isWaitingForMoreTouches() const { return false; }
    // Back to Possible with no touches, ready for the next gesture.
    void reset();
    // Forced to fail because another recognizer took the touches.
    void fail();
    bool isTerminal() const;
    bool isRecognizing() const;
    bool canRecognizeSimultaneouslyWith(GestureRecognizer& other);

  protected:
    virtual void touchesBegan(const Touches& touches, const Event& event) {}
    virtual void touchesMoved(const Touches& touches, const Event& event) {}
    virtual void touchesEnded(const Touches& touches, const Event& event) {}
    virtual void touchesCancelled(const Touches& touches, const Event& event);
    // Clears the subclass's own state.
    virtual void didReset() {}

    // Moves the state on: asks whether it may begin (delegate, views) and
    // whether another recognizer holds the touches, then sends the actions.
    void setState(GestureState state);
    // Touches down now (not yet lifted).
    std::size_t activeTouchCount() const;
    const Touches& trackedTouches() const { return touches_; }
    // Where the i-th tracked touch came down, in window coordinates.
    Point startPoint(std::size_t i) const { return startPoints_[i]; }
    Point centroid(bool initial) const;

  private:
    struct ActionEntry {
        std::weak_ptr<const void> target;
        bool hasTarget;
        Action fn;
    };
    bool mayBegin();
    void sendActions();

    std::vector<ActionEntry> actions_;
    GestureState state_ = GestureState::Possible;
    View* view_ = nullptr;
    Window* window_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    Touches touches_;
    std::vector<Point> startPoints_;
};

}  // namespace ui
