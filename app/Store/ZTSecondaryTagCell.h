#pragma once
// A table cell with its title and detail text side by side on one line.

#include <string>

#include "platform/ui/TableViewCell.h"

class ZTSecondaryTagCell : public ui::TableViewCell {
  public:
    ZTSecondaryTagCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
        : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

    void layoutSubviews() override;
    std::string typeName() const override { return "ZTSecondaryTagCell"; }
};
