#pragma once
// The four interface orientations, numbered as the platform numbers them.

#include "platform/ui/Types.h"

namespace ui {

enum class InterfaceOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

inline bool isPortrait(InterfaceOrientation o) {
    return o == InterfaceOrientation::Portrait || o == InterfaceOrientation::PortraitUpsideDown;
}
inline bool isLandscape(InterfaceOrientation o) {
    return !isPortrait(o);
}

// The next orientation a quarter turn on (the hosts' rotate key).
inline InterfaceOrientation nextOrientation(InterfaceOrientation o) {
    switch (o) {
        case InterfaceOrientation::Portrait:
            return InterfaceOrientation::LandscapeRight;
        case InterfaceOrientation::LandscapeRight:
            return InterfaceOrientation::PortraitUpsideDown;
        case InterfaceOrientation::PortraitUpsideDown:
            return InterfaceOrientation::LandscapeLeft;
        case InterfaceOrientation::LandscapeLeft:
            return InterfaceOrientation::Portrait;
    }
    return InterfaceOrientation::Portrait;
}

}  // namespace ui
