#pragma once
// Renren sign-in with OAuth 2 through the Renren kit's authorisation
// dialog; the access token goes to the service.

#include <memory>

#include "app/Controllers/Book/Login/ZTOALoginBaseController.h"
#include "platform/ui/OAuth2Kit.h"

class ZTLoginRenViewController : public ZTOALoginBaseController, public ui::OAuth2KitDelegate {
  public:
    // Loads the interface file "ZTLoginRenViewController".
    ZTLoginRenViewController();

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }
    void initEngine() override { loadAuthView(); }
    void loadAuthView();

    void kitDidLogIn(ui::OAuth2Kit& kit) override;
    void kitDidFailToLogIn(ui::OAuth2Kit& kit, int code, const std::string& description) override;
    void kitRequestDidFail(ui::OAuth2Kit& kit, int code, const std::string& description) override;

    const std::shared_ptr<ui::OAuth2Kit>& iRenren() const { return iRenren_; }

  private:
    std::shared_ptr<ui::OAuth2Kit> iRenren_;
};
