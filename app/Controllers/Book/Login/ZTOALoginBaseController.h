#pragma once
// The common base of the social-network sign-in screens: once a network has
// handed over its access token (and, for the microblog with OAuth 1.0a, the
// token secret), the base sends it to the service, stores the user the
// service answers with under that network's own account key, closes the
// screen and tells its delegate.

#include <memory>
#include <string>

#include "app/Controllers/Book/Login/ZTLoginViewDelegate.h"
#include "app/DataProvider/ZTAPIResponse.h"
#include "app/DataProvider/ZTUser.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"

class ZTOALoginBaseController : public ui::ViewController, public ui::ProgressOverlayDelegate {
  public:
    static constexpr int kNavigationBarTag = 1999;

    explicit ZTOALoginBaseController(std::string nibName, bool addToSection = true);

    // A white view as large as a form sheet below its navigation bar.
    static ui::ViewPtr plainSheetView();

    void setLoginDelegate(std::weak_ptr<ZTLoginViewDelegate> delegate) {
        loginDelegate_ = std::move(delegate);
    }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // Portrait only; the network screens turn to every orientation.
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;

    void AfterViewDidAppear();
    // Starts the network's own sign-in; the first time the view is shown.
    virtual void initEngine() {}
    void backButtonPressed();

    // Network code 5 (Tencent Weibo), 9 (Renren) or 41 (Sina Weibo).
    void doSnsLoginAction(int snsType, const std::string& key, const std::string& secret);
    void _userAdded(const ZTAPIResponse& response, const foundation::Dictionary& params);
    void hideHudAndAsync();
    void loginOkThenAsync();

    void hudWasHidden(ui::ProgressOverlay& overlay) override;

    const std::shared_ptr<ZTUser>& tempUser() const { return tempUser_; }
    int iSnsType() const { return iSnsType_; }
    const std::shared_ptr<ui::ProgressOverlay>& hud() const { return hud_; }
    bool isInitEngine() const { return isInitEngine_; }
    bool isAutoRegisterZentavo() const { return isAutoRegisterZentavo_; }
    void setIsAutoRegisterZentavo(bool on) { isAutoRegisterZentavo_ = on; }
    bool bAddToSectionManager() const { return bAddToSectionManager_; }
    void setBAddToSectionManager(bool on) { bAddToSectionManager_ = on; }

  private:
    std::shared_ptr<ZTUser> tempUser_;
    std::weak_ptr<ZTLoginViewDelegate> loginDelegate_;
    int iSnsType_ = 0;
    std::shared_ptr<ui::ProgressOverlay> hud_;
    bool isAutoRegisterZentavo_ = false;
    bool bAddToSectionManager_ = true;
    bool isInitEngine_ = false;
};
