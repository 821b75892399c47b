#pragma once
// A row of the categories screen's first-level table: the category's
// image and name, and a marker strip on the left while the row is the
// chosen one. The marking is the screen's own, apart from the table's
// selection state.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"

class ZTMainTableCell : public ui::TableViewCell {
  public:
    ZTMainTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<ui::ImageView>& selImageView() const { return selImageView_; }
    bool isChosen() const { return chosen_; }
    void setChosen(bool chosen) {
        chosen_ = chosen;
        setNeedsLayout();
    }

    void layoutSubviews() override;
    std::string typeName() const override { return "ZTMainTableCell"; }

  private:
    std::shared_ptr<ui::ImageView> selImageView_;
    bool chosen_ = false;
};
