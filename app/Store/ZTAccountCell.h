#pragma once
// A table cell with a sign-in and a registration button; whoever shows it
// attaches their actions.

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"

class ZTAccountCell : public ui::TableViewCell {
  public:
    ZTAccountCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
    const std::shared_ptr<ui::Button>& signupButton() const { return signupButton_; }

    std::string typeName() const override { return "ZTAccountCell"; }

  private:
    std::shared_ptr<ui::Button> loginButton_;
    std::shared_ptr<ui::Button> signupButton_;
};
