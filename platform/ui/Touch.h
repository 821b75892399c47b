#pragma once
// One finger on the screen, from touch-down to lift (or cancel), and the
// event that carries the touches that changed together.

#include <memory>
#include <vector>

#include "platform/ui/Types.h"

namespace ui {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
  public:
    Touch(int identifier, Point locationInWindow, double timestamp)
        : identifier_(identifier),
          location_(locationInWindow),
          previous_(locationInWindow),
          timestamp_(timestamp) {}

    int identifier() const { return identifier_; }
    TouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }
    // The view the touch began in (the hit-tested view); null once it is gone.
    std::shared_ptr<View> view() const { return view_.lock(); }
    Window* window() const { return window_; }

    // Where the finger is, in the coordinates of `view` (the window's when null).
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    Point locationInWindow() const { return location_; }

    // The recognizers that see this touch (fixed when it begins).
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return recognizers_;
    }

    // Moves the touch on; for the window's dispatch and the hosts.
    void update(TouchPhase phase, Point locationInWindow, double timestamp);
    void setTapCount(int count) { tapCount_ = count; }

  private:
    friend class Window;
    friend class TouchRouter;

    int identifier_;
    TouchPhase phase_ = TouchPhase::Began;
    Point location_;
    Point previous_;
    double timestamp_;
    int tapCount_ = 1;
    std::weak_ptr<View> view_;
    Window* window_ = nullptr;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    // Whether the view still gets this touch, and whether it has seen it begin.
    bool deliveredToView_ = true;
    bool seenByView_ = false;
};

using TouchPtr = std::shared_ptr<Touch>;
using Touches = std::vector<TouchPtr>;

struct Event {
    double timestamp = 0;
    // Every touch down at the moment, the changed ones included.
    Touches allTouches;
};

}  // namespace ui
