#pragma once
// The labels and the separator line the contents and bookmark rows share.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

inline const ui::Color kListTextColor = ui::Color::fromRGB255(62, 71, 78);

// Left-aligned, 16 pt, white while its row is highlighted.
std::shared_ptr<ui::Label> makeListLabel(const ui::Color& color);
// A line filled with the "sum_tbl_list_line.png" pattern.
std::shared_ptr<ui::ImageView> makeListSeparator();
// The rows' own look: the panel's paper shows through them, and a touched
// row turns grey.
void styleListRow(ui::TableViewCell& row);
