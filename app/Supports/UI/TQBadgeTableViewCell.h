#pragma once
// A table row with a grey badge text at its right edge.

#include <memory>

#include "platform/ui/TableViewCell.h"

class TQBadgeTableViewCell : public ui::TableViewCell {
  public:
    TQBadgeTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<ui::Label>& badgeView() const { return badgeView_; }
    void layoutSubviews() override;

  private:
    std::shared_ptr<ui::Label> badgeView_;
};
