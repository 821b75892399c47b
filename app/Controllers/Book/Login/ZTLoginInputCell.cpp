/*
 * Builds the input rows. makeField styles a text field from a Field spec, and makeCell puts a
 * caption label to that field's left in a cell that cannot be selected. Call makeField first,
 * because makeCell sizes the label from the field's frame.
 */
#include "app/Controllers/Book/Login/ZTLoginInputCell.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/ui/Label.h"

namespace ZTLoginInputCell {

namespace {

constexpr ui::Float kCaptionX = 10;

}  // namespace

std::shared_ptr<ui::TextField> makeField(const Field& spec) {
    // The field spans the full row height starting at spec.x; with the default spec it covers x 60
    // to 460.
    auto field = std::make_shared<ui::TextField>(ui::Rect{spec.x, 0, spec.width, kRowHeight});
    field->setPlaceholder(spec.placeholder);
    field->setTextColor(RGBColor(50, 90, 192));
    field->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setAutocorrectionType(ui::TextAutocorrectionType::No);
    field->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    field->setEnablesReturnKeyAutomatically(true);
    field->setKeyboardType(spec.keyboard);
    field->setReturnKeyType(spec.returnKey);
    field->setSecureTextEntry(spec.secure);
    field->setTag(spec.tag);
    return field;
}

std::shared_ptr<ui::TableViewCell> makeCell(const std::string& caption,
                                            const std::shared_ptr<ui::TextField>& field) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The caption runs from x 10 up to the field's left edge, so with the default x of 60 it is 50
    // points wide; a field placed at x 10 or less leaves the label no width.
    auto label = std::make_shared<ui::Label>(
        ui::Rect{kCaptionX, 0, field->frame().x() - kCaptionX, kRowHeight});
    // A clear background lets the cell's own colour show through behind the caption.
    label->setBackgroundColor(ui::Color::clear());
    label->setText(caption);
    cell->contentView()->addSubview(label);
    cell->contentView()->addSubview(field);
    return cell;
}

}  // namespace ZTLoginInputCell
