/*
 * Makes the parts the contents and bookmark rows share, each call returning a new object: a list
 * label in a given colour, a patterned separator line, and the rows' common look.
 */
#include "app/Reader/ZTListCellParts.h"

#include "platform/graphics/ImageLibrary.h"

std::shared_ptr<ui::Label> makeListLabel(const ui::Color& color) {
    auto label = std::make_shared<ui::Label>();
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setFont(ui::Font::systemFont(16));
    label->setTextColor(color);
    label->setHighlightedTextColor(ui::Color::white());
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

std::shared_ptr<ui::ImageView> makeListSeparator() {
    auto line = std::make_shared<ui::ImageView>();
    // As a background pattern the image repeats along the line, so it fills a row of any width.
    line->setBackgroundPattern(graphics::ImageLibrary::imageNamed("sum_tbl_list_line.png"));
    return line;
}

void styleListRow(ui::TableViewCell& row) {
    row.setBackgroundColor(ui::Color::clear());
    row.setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
}
