/*
 * Builds the bookmark row's two labels and its separator, keeps both labels in their white
 * highlighted text while the row is highlighted or selected, and stacks the chapter name over the
 * excerpt within the content view's height.
 */
#include "app/Reader/ZTListBMarkCellView.h"

#include "app/Reader/ZTListCellParts.h"

ZTListBMarkCellView::ZTListBMarkCellView(ui::TableViewCellStyle style,
                                         const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier),
      lblChapterName_(makeListLabel(ui::Color::fromRGB255(124, 112, 62))),
      lblContent_(makeListLabel(kListTextColor)),
      sperationLine_(makeListSeparator()) {
    lblContent_->setNumberOfLines(2);
    contentView()->addSubview(lblChapterName_);
    contentView()->addSubview(lblContent_);
    contentView()->addSubview(sperationLine_);
    styleListRow(*this);
}

void ZTListBMarkCellView::highlightLabels(bool on) {
    lblChapterName_->setHighlighted(on);
    lblContent_->setHighlighted(on);
}

void ZTListBMarkCellView::setHighlighted(bool highlighted, bool animated) {
    TableViewCell::setHighlighted(highlighted, animated);
    // Combining with the selected state keeps the labels white when a touch ends on a row that
    // stays selected.
    highlightLabels(highlighted || isSelected());
}

void ZTListBMarkCellView::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    highlightLabels(selected || isHighlighted());
}

void ZTListBMarkCellView::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    // Truncated to whole points: a height of 62 gives 20, so the name sits 3 points down and is 20
    // high, the excerpt starts at 20 and is 40 high, and the line sits at 60.
    const ui::Float third = static_cast<int>((b.height() - 2) / 3);
    lblChapterName_->setFrame({b.x(), b.y() + 3, b.width(), third});
    lblContent_->setFrame({b.x(), third, b.width(), 2 * third});
    sperationLine_->setFrame({b.x(), b.height() - 2, b.width(), 1});
}
