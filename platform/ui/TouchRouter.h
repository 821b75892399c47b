#pragma once
// Delivers a window's touches: hit testing where a touch begins, the
// gesture recognizers of the touched view and of its ancestors first, then
// the touched view itself, unless a recognizer has taken the touch.

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/Touch.h"

namespace ui {

class GestureRecognizer;
class Window;

// One finger's state as a host reports it.
struct TouchInput {
    int identifier = 0;
    Point location;  // window coordinates
};

class TouchRouter {
  public:
    explicit TouchRouter(Window& window) : window_(window) {}

    void dispatch(TouchPhase phase, const std::vector<TouchInput>& inputs, double timestamp);
    // Cancels every touch down (the views and recognizers see a cancel).
    void cancelAll(double timestamp);

    // Arbitration between recognizers that see the same touches.
    bool mayRecognize(GestureRecognizer& recognizer);
    void didRecognize(GestureRecognizer& recognizer);

    std::size_t touchCount() const { return touches_.size(); }

  private:
    Touches begin(const std::vector<TouchInput>& inputs, double timestamp);
    void collectRecognizers(Touch& touch);
    void deliverToRecognizers(TouchPhase phase, const Touches& changed, const Event& event);
    void deliverToViews(TouchPhase phase, const Touches& changed, const Event& event);
    void cancelInViews(GestureRecognizer& recognizer);
    void finishSequenceIfDone();
    Event makeEvent(double timestamp) const;

    Window& window_;
    std::map<int, TouchPtr> touches_;
    std::vector<std::shared_ptr<GestureRecognizer>> active_;
    // For counting taps: where and when the last touch was lifted.
    Point lastTapPoint_;
    double lastTapTime_ = -1e9;
    int lastTapCount_ = 0;
};

}  // namespace ui
