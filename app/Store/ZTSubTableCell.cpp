/*
 * Sets a sub-category row's fixed look once, when the row is built, and places the marker and text
 * at each layout. setChosen asks for a new layout, so the marker strip shows or collapses with the
 * chosen state.
 */
#include "app/Store/ZTSubTableCell.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/graphics/ImageLibrary.h"

ZTSubTableCell::ZTSubTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    imageView()->setImage(graphics::ImageLibrary::imageNamed("subSelected.png"));
    textLabel()->setTextColor(RGBColor(140, 140, 140));
    textLabel()->setFont(graphics::Font::systemFont(16));
}

void ZTSubTableCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // An empty frame hides the marker strip while the image stays set, so changing the chosen
    // state needs only a relayout.
    imageView()->setFrame(chosen_ ? ui::Rect{0, 0, 8, 90} : ui::Rect{});
    textLabel()->setFrame({20, 34, 134, 24});
}
