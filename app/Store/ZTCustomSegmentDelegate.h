#pragma once
// What a custom segment tells its owner.

#include <cstdint>

class ZTCustomSegment;

class ZTCustomSegmentDelegate {
  public:
    virtual ~ZTCustomSegmentDelegate() = default;
    // Also when the tab touched was already the selected one.
    virtual void customSegmentDidSelectIndex(ZTCustomSegment& segment, std::int32_t index) {}
};
