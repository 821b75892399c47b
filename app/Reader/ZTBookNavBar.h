#pragma once
// The plain bar across the top of the reader's page area: a background
// image and, for the screens that want them, a left and a right button, a
// centred title and a smaller detail title under it. It has no layout pass
// of its own: every part keeps the frame or centre it was given.

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class ZTBookNavBar : public ui::View {
  public:
    // The bar starts without a frame; its owner places it.
    ZTBookNavBar();

    void setBgImage(graphics::ImagePtr image);
    // Replaces the button on that side (null removes it).
    void setLeftButton(std::shared_ptr<ui::Button> button);
    void setRightButton(std::shared_ptr<ui::Button> button);
    void setTitle(const std::string& title);
    void setDetailTitle(const std::string& detailTitle);

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& detailTitle() const { return detailTitle_; }
    const std::shared_ptr<ui::Button>& leftButton() const { return leftButton_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<ui::ImageView>& bgImgV() const { return bgImgV_; }

    std::string typeName() const override { return "ZTBookNavBar"; }

  private:
    void placeButton(std::shared_ptr<ui::Button>& slot, std::shared_ptr<ui::Button> button,
                     ui::Point center);

    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> detailTitle_;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::ImageView> bgImgV_;
};
