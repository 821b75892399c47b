/*
 * Loads the cell's interface file into the content view, then shows or hides the bottom lines and
 * the load-more button on request, and stretches the detail label with the cell's size. Each
 * toggle and the layout step check their outlet first, so a cell whose outlets were never set
 * ignores them.
 */
#include "app/Store/ZTCommentTableViewCell.h"

#include <cmath>

#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_DECLARE_INTERFACE(ZTCommentTableViewCell)

ZTCommentTableViewCell::ZTCommentTableViewCell(ui::TableViewCellStyle style,
                                               std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    ZT_LINK_INTERFACE(ZTCommentTableViewCell);
    auto content =
        ui::InterfaceBuilderRegistry::shared().load<ui::View>("ZTCommentTableViewCell", this);
    // A failed load leaves the content view empty.
    if (content) {
        content->setFrame(contentView()->bounds());
        content->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
        contentView()->addSubview(content);
    }
}

void ZTCommentTableViewCell::showBotttomLine(bool show) {
    if (line1) line1->setHidden(!show);
    if (line2) line2->setHidden(!show);
}

void ZTCommentTableViewCell::showLoadMoreButton(bool show) {
    if (loadMoreButton) loadMoreButton->setHidden(!show);
}

void ZTCommentTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Float w = std::trunc(bounds().width());
    const ui::Float h = std::trunc(bounds().height());
    // The detail label keeps the interface file's origin and leaves 76 points at the right and 14
    // at the bottom. In a 768 × 120 cell that gives 616 × 40, the file's own frame.
    if (detailLabel) detailLabel->setFrame({76, 66, w - 152, h - 80});
}
