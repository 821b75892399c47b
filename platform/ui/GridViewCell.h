/*
 * Declares the grid's item cell: an identifier fixed at construction under which GridView pools
 * it, a content view the constructor makes, a selection style that is only stored, and selected
 * and highlighted flags with virtual setters.
 */
#pragma once
// An item of a grid view: a content view, a reuse identifier and the
// selected and highlighted states.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {

enum class GridViewCellSelectionStyle { None, Glow, Gray };

class GridViewCell : public View {
  public:
    GridViewCell(const Rect& frame, std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const ViewPtr& contentView() const { return contentView_; }
    GridViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(GridViewCellSelectionStyle style) { selectionStyle_ = style; }
    bool isSelected() const { return selected_; }
    // The base setter stores the flag and ignores animated; GridView calls it on selection changes
    // and when tiling, and prepareForReuse calls it with false.
    virtual void setSelected(bool selected, bool animated) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated) { highlighted_ = highlighted; }
    virtual void prepareForReuse();

    void layoutSubviews() override;
    std::string typeName() const override { return "GridViewCell"; }

  private:
    // An empty identifier keeps the cell out of GridView's reuse pool.
    std::string reuseIdentifier_;
    ViewPtr contentView_;
    GridViewCellSelectionStyle selectionStyle_ = GridViewCellSelectionStyle::None;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace ui
