#pragma once
// One tab of a custom segment: an image under a centred title, both over
// the whole item. The selected item shows normalImage with a white title,
// the others selectedImage with a black title (the screens give the
// images in that sense).

#include <memory>

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class ZTSegementItem : public ui::Control {
  public:
    explicit ZTSegementItem(const ui::Rect& frame = {});

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    void setImageView(std::shared_ptr<ui::ImageView> view) { imageView_ = std::move(view); }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void setTitleLabel(std::shared_ptr<ui::Label> label) { titleLabel_ = std::move(label); }
    const graphics::ImagePtr& normalImage() const { return normalImage_; }
    void setNormalImage(graphics::ImagePtr image) { normalImage_ = std::move(image); }
    const graphics::ImagePtr& selectedImage() const { return selectedImage_; }
    void setSelectedImage(graphics::ImagePtr image) { selectedImage_ = std::move(image); }

    void setSelected(bool selected) override;
    void layoutSubviews() override;
    std::string typeName() const override { return "ZTSegementItem"; }
    std::string inspectText() const override { return titleLabel_ ? titleLabel_->text() : ""; }

  private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    graphics::ImagePtr normalImage_;
    graphics::ImagePtr selectedImage_;
};
