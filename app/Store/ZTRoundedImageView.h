#pragma once
// An image view with rounded corners and an optional border: the toolkit's
// views have no layer, so the corners clip the image when it is drawn.

#include <optional>

#include "platform/ui/ImageView.h"

class ZTRoundedImageView : public ui::ImageView {
  public:
    explicit ZTRoundedImageView(const ui::Rect& frame = {}, ui::Float cornerRadius = 0)
        : ui::ImageView(frame), radius_(cornerRadius) {}

    ui::Float cornerRadius() const { return radius_; }
    void setCornerRadius(ui::Float radius) { radius_ = radius; }
    void setBorder(ui::Float width, const ui::Color& color) {
        borderWidth_ = width;
        borderColor_ = color;
    }

    void draw(graphics::Painter& painter) override;

  private:
    ui::Float radius_;
    ui::Float borderWidth_ = 0;
    ui::Color borderColor_ = ui::Color::white();
};
