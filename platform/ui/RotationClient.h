#pragma once
// What the window tells its root controller about rotation. The window
// keeps the client it is given (as it keeps its root controller).

#include "platform/ui/Orientation.h"

namespace ui {

class RotationClient {
  public:
    virtual ~RotationClient() = default;
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
        return true;
    }
    // Before anything has moved.
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation orientation,
                                                  double duration) {}
    // Inside the rotation's animation, after the window has taken its new size:
    // frames set here animate with it.
    virtual void willAnimateRotationToInterfaceOrientation(InterfaceOrientation orientation,
                                                           double duration) {}
    // When the rotation's animation has ended.
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation from) {}
};

}  // namespace ui
