#pragma once
// A row of the bookmark list: the chapter's name, the bookmark's excerpt in
// at most two lines, and a separator line.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class ZTListBMarkCellView : public ui::TableViewCell {
  public:
    ZTListBMarkCellView(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    const std::shared_ptr<ui::Label>& lblChapterName() const { return lblChapterName_; }
    const std::shared_ptr<ui::Label>& lblContent() const { return lblContent_; }
    // Never made or shown.
    const std::shared_ptr<ui::Label>& lblPage() const { return lblPage_; }
    const std::shared_ptr<ui::ImageView>& sperationLine() const { return sperationLine_; }

    void setHighlighted(bool highlighted, bool animated) override;
    void setSelected(bool selected, bool animated) override;
    void layoutSubviews() override;
    std::string typeName() const override { return "ZTListBMarkCellView"; }
    std::string inspectText() const override { return lblContent_->text(); }

  private:
    void highlightLabels(bool on);

    std::shared_ptr<ui::Label> lblChapterName_;
    std::shared_ptr<ui::Label> lblContent_;
    std::shared_ptr<ui::Label> lblPage_;
    std::shared_ptr<ui::ImageView> sperationLine_;
};
