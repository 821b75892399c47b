#pragma once
// A row of stars showing a rating from 0 to the number of stars; a finger
// on it sets the rating (to half stars when fractional ratings are on,
// else to whole stars), telling the delegate as it moves and once when it
// lifts, and sending value-changed.

#include <memory>

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"

namespace ui {

class StarRatingControl;

class StarRatingDelegate {
  public:
    virtual ~StarRatingDelegate() = default;
    // While the finger moves.
    virtual void starRatingDidChange(StarRatingControl& control, float rating) {}
    // When the finger lifts.
    virtual void starRatingDidFinish(StarRatingControl& control, float rating) {}
};

class StarRatingControl : public Control {
  public:
    StarRatingControl(const Rect& frame, int numberOfStars = 5, bool fractional = false);

    float rating() const { return rating_; }
    // Kept within 0 … numberOfStars.
    void setRating(float rating);
    int numberOfStars() const { return stars_; }
    bool isFractionalRatingEnabled() const { return fractional_; }
    void setFractionalRatingEnabled(bool on) { fractional_ = on; }
    // Images for an empty and a full star; drawn shapes without them.
    void setStarImages(graphics::ImagePtr empty, graphics::ImagePtr full);
    void setDelegate(std::weak_ptr<StarRatingDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // The rating a finger at x (in the control) gives.
    float ratingAt(Float x) const;

    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch& touch, const Event& event) override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "StarRatingControl"; }
    std::string inspectText() const override;

  private:
    void track(const Touch& touch);

    int stars_;
    bool fractional_;
    float rating_ = 0;
    graphics::ImagePtr emptyImage_;
    graphics::ImagePtr fullImage_;
    std::weak_ptr<StarRatingDelegate> delegate_;
};

}  // namespace ui
