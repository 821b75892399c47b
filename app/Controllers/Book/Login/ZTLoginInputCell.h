#pragma once
// One input row of the sign-in and registration tables: a caption on the
// left and a text field in the cell's first 50 points of height. Plain
// cell, not selectable.

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace ZTLoginInputCell {

inline constexpr ui::Float kRowHeight = 50;

struct Field {
    std::string placeholder;
    ui::KeyboardType keyboard = ui::KeyboardType::Default;
    ui::ReturnKeyType returnKey = ui::ReturnKeyType::Next;
    bool secure = false;
    int tag = 0;
    ui::Float x = 60;
    ui::Float width = 400;
};

// A field in the look the rows share: blue text, clear button while
// editing, no autocorrection or capitals, return key only with text.
std::shared_ptr<ui::TextField> makeField(const Field& spec);

// The row's cell with the caption and the field.
std::shared_ptr<ui::TableViewCell> makeCell(const std::string& caption,
                                            const std::shared_ptr<ui::TextField>& field);

}  // namespace ZTLoginInputCell
