#pragma once
// The settings page, the shell's third child ("系统设置"): whether the
// service's own account is signed in, sign-in, registration and sign-out,
// and the ways to the review page, the feedback conversation and the about
// page. Made from its interface file "ZTSettingsViewController".

#include <memory>

#include "app/Controllers/Book/Login/ZTLoginViewDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

class ZTSlideViewController;

class ZTSettingsViewController : public ui::ViewController, public ZTLoginViewDelegate {
  public:
    // Tags of the content panel's subviews, dressed when the view loads.
    static constexpr int kTagFrame = 100;
    static constexpr int kTagDivider = 200;
    static constexpr int kTagShadow = 400;
    static constexpr const char* kSignedOutTip = "登录岚舟，畅想阅读";

    ZTSettingsViewController();
    ~ZTSettingsViewController() override;

    void setSlideController(std::weak_ptr<ZTSlideViewController> shell) {
        slideController_ = std::move(shell);
    }
    std::shared_ptr<ZTSlideViewController> slideController() const { return slideController_.lock(); }

    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

    void initSubViews();
    void showUserState();

    // Actions, wired by the interface file.
    void didClickLogin();
    void didClickSignUp();
    void didRatingClicked();
    void didFeedbackClicked();
    void didAboutClicked();
    void didSocialSettingClicked() {}
    void didBack();

    // ZTLoginViewDelegate
    void didLogin(const std::shared_ptr<ZTUser>& user) override;
    void didRegister(const std::shared_ptr<ZTUser>& user) override;

    // The review page's address for the application's App Store id.
    static std::string ratingURL(const std::string& appStoreId);
    static constexpr const char* kRatingFailedTitle = "无法打开评分页面";
    static constexpr const char* kRatingFailedMessage =
        "本机无法打开应用商店，请到应用商店为岚舟读书评分";

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::ScrollView>& bgScrollView() const { return bgScrollView_; }
    const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
    const std::shared_ptr<ui::Button>& signupButton() const { return signupButton_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }

    // Outlets, connected by the interface file.
    void setOutlets(std::shared_ptr<ui::View> content, std::shared_ptr<ui::ScrollView> scroll,
                    std::shared_ptr<ui::Button> login, std::shared_ptr<ui::Button> signup,
                    std::shared_ptr<ui::Label> tip);

  private:
    void changeUserNotif(const foundation::Notification&);
    void sizeScrollView();
    void presentFormSheet(std::shared_ptr<ui::ViewController> controller);
    void setSignupTitle(const std::string& title);
    std::weak_ptr<ZTSettingsViewController> weakSelf();

    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::ScrollView> bgScrollView_;
    std::shared_ptr<ui::Button> loginButton_;
    std::shared_ptr<ui::Button> signupButton_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::weak_ptr<ZTSlideViewController> slideController_;
};
