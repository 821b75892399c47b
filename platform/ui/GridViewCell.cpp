/*
 * Gives the cell a content view covering its bounds, and clears selection and highlight before the
 * cell is used again.
 */
#include "platform/ui/GridViewCell.h"

namespace ui {

GridViewCell::GridViewCell(const Rect& frame, std::string reuseIdentifier)
    : View(frame), reuseIdentifier_(std::move(reuseIdentifier)) {
    contentView_ = std::make_shared<View>(Rect({0, 0}, frame.size));
    contentView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(contentView_);
}

void GridViewCell::prepareForReuse() {
    setSelected(false, false);
    setHighlighted(false, false);
}

void GridViewCell::layoutSubviews() {
    contentView_->setFrame(bounds());
}

}  // namespace ui
