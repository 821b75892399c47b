#pragma once
// A horizontal slider: a thumb dragged along a track between the minimum
// and maximum values. The track left of the thumb shows the minimum-track
// image, the rest the maximum-track image; each image and the thumb may be
// set per state. Dragging sends value-changed on every move (or once at the
// end when not continuous), then touch up inside or outside.

#include <map>

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"

namespace ui {

using graphics::ImagePtr;

class Slider : public Control {
  public:
    // The platform's default height and thumb.
    static constexpr Float kDefaultHeight = 23;
    static constexpr Float kDefaultThumbSize = 23;

    explicit Slider(const Rect& frame = {});

    float value() const { return value_; }
    void setValue(float value, bool animated = false);
    float minimumValue() const { return minimum_; }
    void setMinimumValue(float v);
    float maximumValue() const { return maximum_; }
    void setMaximumValue(float v);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }

    void setMinimumTrackImage(ImagePtr image, unsigned state);
    void setMaximumTrackImage(ImagePtr image, unsigned state);
    void setThumbImage(ImagePtr image, unsigned state);
    ImagePtr minimumTrackImageForState(unsigned state) const;
    ImagePtr maximumTrackImageForState(unsigned state) const;
    ImagePtr thumbImageForState(unsigned state) const;
    ImagePtr currentThumbImage() const { return thumbImageForState(state()); }

    Rect trackRectForBounds(const Rect& bounds) const;
    Rect thumbRect() const;

    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch& touch, const Event& event) override;

    Size sizeThatFits(const Size& size) const override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "Slider"; }

  private:
    static ImagePtr lookup(const std::map<unsigned, ImagePtr>& m, unsigned state);
    Size thumbSize() const;
    float valueAt(Float thumbCenterX) const;

    float value_ = 0;
    float minimum_ = 0;
    float maximum_ = 1;
    bool continuous_ = true;
    bool changedWhileTracking_ = false;
    Float grabOffset_ = 0;
    std::map<unsigned, ImagePtr> minTrack_;
    std::map<unsigned, ImagePtr> maxTrack_;
    std::map<unsigned, ImagePtr> thumb_;
};

}  // namespace ui
