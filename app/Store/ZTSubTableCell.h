#pragma once
// A row of the categories screen's sub-category table: the name with its
// count, and a marker strip on the left while the row is the chosen one.

#include "platform/ui/TableViewCell.h"

class ZTSubTableCell : public ui::TableViewCell {
  public:
    ZTSubTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    bool isChosen() const { return chosen_; }
    void setChosen(bool chosen) {
        chosen_ = chosen;
        setNeedsLayout();
    }

    void layoutSubviews() override;
    std::string typeName() const override { return "ZTSubTableCell"; }

  private:
    bool chosen_ = false;
};
