#pragma once
// A section title followed by a one-point dotted rule to the right edge,
// along the title's bottom.

#include <memory>

#include "platform/ui/Label.h"

class ZTDottedLabelView : public ui::View {
  public:
    explicit ZTDottedLabelView(const ui::Rect& frame = {});

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const ui::ViewPtr& dottedLine() const { return dottedLine_; }

    void layoutSubviews() override;
    std::string typeName() const override { return "ZTDottedLabelView"; }

  private:
    std::shared_ptr<ui::Label> titleLabel_;
    ui::ViewPtr dottedLine_;
};
