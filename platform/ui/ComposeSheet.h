#pragma once
// The page the mail and message composers show: their text, read-only,
// under a bar with "取消" and "发送".

#include <functional>
#include <string>

#include "platform/ui/ViewController.h"

namespace ui {

class ComposeSheet : public ViewController {
  public:
    ComposeSheet(std::string title, std::function<void()> onCancel, std::function<void()> onSend,
                 std::function<std::string()> text);
    void loadView() override;
    void viewWillAppear(bool animated) override;

  private:
    std::function<std::string()> text_;
};

}  // namespace ui
