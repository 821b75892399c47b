/*
 * Builds a table cell holding two rounded-rect buttons, each 60 by 40, at x 100 and 200 of its
 * content view; their actions are left to whoever shows the cell.
 */
#include "app/Store/ZTAccountCell.h"

namespace {

std::shared_ptr<ui::Button> roundedButton(const ui::Rect& frame, const std::string& title) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::RoundedRect, frame);
    button->setTitle(title, ui::ControlStateNormal);
    return button;
}

}  // namespace

ZTAccountCell::ZTAccountCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)),
      loginButton_(roundedButton({100, 2, 60, 40}, "登陆")),
      signupButton_(roundedButton({200, 2, 60, 40}, "注册")) {
    contentView()->addSubview(loginButton_);
    contentView()->addSubview(signupButton_);
}
