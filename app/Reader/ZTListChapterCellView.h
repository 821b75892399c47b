/*
 * Declares the contents row, whose constructor makes and adds its parts and whose overrides keep
 * its title's highlight and layout in step with the row.
 */
#pragma once
// A row of the contents list: the entry's title over a separator line.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class ZTListChapterCellView : public ui::TableViewCell {
  public:
    ZTListChapterCellView(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    // Read-only access to the parts, for setting the title's text from outside.
    const std::shared_ptr<ui::Label>& lblTitle() const { return lblTitle_; }
    const std::shared_ptr<ui::ImageView>& sperationLine() const { return sperationLine_; }

    void setHighlighted(bool highlighted, bool animated) override;
    void setSelected(bool selected, bool animated) override;
    void layoutSubviews() override;
    std::string typeName() const override { return "ZTListChapterCellView"; }
    std::string inspectText() const override { return lblTitle_->text(); }

  private:
    // Both are made in the constructor and never replaced, since no setter exists.
    std::shared_ptr<ui::Label> lblTitle_;
    std::shared_ptr<ui::ImageView> sperationLine_;
};
