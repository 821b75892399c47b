/*
 * Declares the Sina Weibo controller as both a ZTOALoginBaseController screen and the delegate of
 * its own OAuth2Kit engine. The engine and the indicator are created in viewDidLoad, so both
 * accessors return null before the view loads.
 */
#pragma once
// Sina Weibo sign-in with OAuth 2 through the microblog kit's engine; the
// access token goes to the service.

#include <memory>

#include "app/Controllers/Book/Login/ZTOALoginBaseController.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/OAuth2Kit.h"

class ZTLoginSinaViewController : public ZTOALoginBaseController, public ui::OAuth2KitDelegate {
  public:
    // Loads the interface file "ZTLoginSinaViewController".
    ZTLoginSinaViewController();

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }
    void initEngine() override;
    // Closes through the base's dismissal, and the login delegate is not told.
    void doneButtonPressed() { backButtonPressed(); }

    void kitDidLogIn(ui::OAuth2Kit& kit) override;
    void kitDidFailToLogIn(ui::OAuth2Kit& kit, int code, const std::string& description) override;
    void kitAlreadyLoggedIn(ui::OAuth2Kit& kit) override;
    void kitAuthorizationExpired(ui::OAuth2Kit& kit) override;

    const std::shared_ptr<ui::OAuth2Kit>& weiBoEngine() const { return weiBoEngine_; }
    const std::shared_ptr<ui::ActivityIndicator>& indicator() const { return indicator_; }

  private:
    std::shared_ptr<ui::OAuth2Kit> weiBoEngine_;
    std::shared_ptr<ui::ActivityIndicator> indicator_;
};
