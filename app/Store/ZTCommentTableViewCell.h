#pragma once
// A comment cell laid out by its interface file: title, detail and time,
// an indicator, an avatar, two bottom lines and a load-more button.

#include <memory>
#include <string>

#include "app/Supports/UI/VerticallyAlignedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class ZTCommentTableViewCell : public ui::TableViewCell {
  public:
    // Loads the cell's interface file into the content view.
    ZTCommentTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<VerticallyAlignedLabel> titleLabel;
    std::shared_ptr<VerticallyAlignedLabel> detailLabel;
    std::shared_ptr<VerticallyAlignedLabel> timeLabel;
    std::shared_ptr<ui::Label> indicatorLabel;
    std::shared_ptr<ui::ImageView> avatarImageView;
    ui::ViewPtr line1;
    ui::ViewPtr line2;
    std::shared_ptr<ui::Button> loadMoreButton;

    void showBotttomLine(bool show);
    void showLoadMoreButton(bool show);
    void layoutSubviews() override;
    std::string typeName() const override { return "ZTCommentTableViewCell"; }
};
