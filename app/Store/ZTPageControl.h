#pragma once
// The platform page control with images for its dots: the highlighted image
// (8 × 10) for the current page, the normal one (8 × 8) for the others.

#include "platform/graphics/Image.h"
#include "platform/ui/PageControl.h"

class ZTPageControl : public ui::PageControl {
  public:
    explicit ZTPageControl(const ui::Rect& frame = {}) : ui::PageControl(frame) {}

    const graphics::ImagePtr& imagePageStateNormal() const { return normal_; }
    void setImagePageStateNormal(graphics::ImagePtr image);
    const graphics::ImagePtr& imagePageStateHighlighted() const { return highlighted_; }
    void setImagePageStateHighlighted(graphics::ImagePtr image);
    void setCurrentPage(int page) override;
    void updateDots();

    // The toolkit places the dots again on every layout pass; the images'
    // sizes are applied after it.
    void layoutSubviews() override;
    std::string typeName() const override { return "ZTPageControl"; }

  private:
    graphics::ImagePtr normal_;
    graphics::ImagePtr highlighted_;
};
