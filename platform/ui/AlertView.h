#pragma once
// A modal message box over the key window: title, message and buttons (the
// cancel button first, index 0, when there is one). A pressed button
// dismisses it and the delegate hears the button's index. The alert keeps
// itself alive while it is shown.
//
//   auto alert = std::make_shared<ui::AlertView>("登录失败", "邮箱或密码错误，请重试",
//                                                std::weak_ptr<ui::AlertViewDelegate>{}, "确定");
//   alert->show();

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace ui {

class AlertView;

class AlertViewDelegate {
  public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& alert, int index) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView& alert, int index) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView& alert, int index) {}
};

class AlertView : public View {
  public:
    static constexpr Float kWidth = 284;
    static constexpr Float kButtonHeight = 44;
    static constexpr double kFadeDuration = 0.2;

    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              const std::string& cancelButtonTitle = {},
              const std::vector<std::string>& otherButtonTitles = {});
    ~AlertView() override;

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    void setMessage(const std::string& message);
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The new button's index.
    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int firstOtherButtonIndex() const {
        return cancelIndex_ == 0 ? (numberOfButtons() > 1 ? 1 : -1)
                                 : (numberOfButtons() > 0 ? 0 : -1);
    }
    std::shared_ptr<Button> buttonAtIndex(int index) const;

    // Over the key window; nothing without one.
    void show();
    bool isVisible() const { return visible_; }
    void dismissWithClickedButtonIndex(int index, bool animated);

    // The alerts on screen now, oldest first.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();

    void layoutSubviews() override;
    std::string typeName() const override { return "AlertView"; }
    std::string inspectText() const override { return title_; }

  private:
    std::string title_;
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    int cancelIndex_ = -1;
    ViewPtr box_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    bool visible_ = false;
};

}  // namespace ui
