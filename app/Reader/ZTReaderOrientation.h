#pragma once
// The interface orientations the reader lays its pages out for, numbered as
// the platform numbers them, so a controller passes its orientation through
// unchanged and the book's `curOritation` keeps the stored values.

#include <cstdint>

enum class ZTReaderOrientation : std::int32_t {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

inline bool isLandscapeOrientation(ZTReaderOrientation orientation) {
    return orientation == ZTReaderOrientation::LandscapeLeft ||
           orientation == ZTReaderOrientation::LandscapeRight;
}
