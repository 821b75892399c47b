/*
 * Builds the contents row's title label and separator, keeps the title white while the row is
 * highlighted or selected, and fills the content view with the title above a one-point line.
 */
#include "app/Reader/ZTListChapterCellView.h"

#include "app/Reader/ZTListCellParts.h"

ZTListChapterCellView::ZTListChapterCellView(ui::TableViewCellStyle style,
                                             const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier),
      lblTitle_(makeListLabel(kListTextColor)),
      sperationLine_(makeListSeparator()) {
    contentView()->addSubview(lblTitle_);
    contentView()->addSubview(sperationLine_);
    styleListRow(*this);
}

void ZTListChapterCellView::setHighlighted(bool highlighted, bool animated) {
    TableViewCell::setHighlighted(highlighted, animated);
    // Combining with the selected state keeps the title white when a touch ends on a row that
    // stays selected.
    lblTitle_->setHighlighted(highlighted || isSelected());
}

void ZTListChapterCellView::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    lblTitle_->setHighlighted(selected || isHighlighted());
}

void ZTListChapterCellView::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    // The bottom 2 points are left to the line: a content height of 44 gives a 42-high title and a
    // line at y 42.
    lblTitle_->setFrame({b.x(), b.y(), b.width(), b.height() - 2});
    sperationLine_->setFrame({b.x(), b.height() - 2, b.width(), 1});
}
