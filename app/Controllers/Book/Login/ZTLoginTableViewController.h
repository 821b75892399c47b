/*
 * Declares the sign-in controller as its own progress-overlay and alert delegate. The base table
 * controller owns the two text fields, and this class supplies only their captions and field
 * specs. The login delegate is held weakly, so the presenting screen must keep itself alive.
 */
#pragma once
// The sign-in screen: e-mail or nickname and password, sent to the service;
// the user it answers with becomes the own account, the screen closes and
// tells its delegate. Shown inside a navigation controller as a form sheet.
//
//   auto login = std::make_shared<ZTLoginTableViewController>();
//   login->setLoginDelegate(settingsPage);
//   auto nav = std::make_shared<ui::NavigationController>(login);
//   nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
//   settingsPage->presentViewController(nav, true);

#include <memory>

#include "app/Controllers/Book/Login/ZTBaseLoginTableViewController.h"
#include "app/Controllers/Book/Login/ZTLoginViewDelegate.h"
#include "app/DataProvider/ZTAPIResponse.h"
#include "app/DataProvider/ZTUser.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"

class ZTLoginTableViewController : public ZTBaseLoginTableViewController,
                                   public ui::ProgressOverlayDelegate,
                                   public ui::AlertViewDelegate {
  public:
    // Loads the interface file "ZTLoginTableViewController".
    ZTLoginTableViewController();

    void setLoginDelegate(std::weak_ptr<ZTLoginViewDelegate> delegate) {
        loginDelegate_ = std::move(delegate);
    }
    // Returns null once the delegate has been destroyed or if none was set.
    std::shared_ptr<ZTLoginViewDelegate> loginDelegate() const { return loginDelegate_.lock(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }

    // Actions.
    void loginButtonPressed() override;
    void doneButtonPressed();
    void registerButtonPressed();

    void beginLogin();
    // Callback for the request started by beginLogin; the params dictionary is not read.
    void _userAdded(const ZTAPIResponse& response, const foundation::Dictionary& params);
    void done();
    void hideHud();

    void textFieldDidEndEditing(ui::TextField& field) override;
    void hudWasHidden(ui::ProgressOverlay& overlay) override;
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) override;

    const std::shared_ptr<ui::ProgressOverlay>& hud() const { return hud_; }
    const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
    // userInput and passwordInput forward to the base class's text fields.
    std::shared_ptr<ui::TextField> userInput() { return usernameTextField(); }
    std::shared_ptr<ui::TextField> passwordInput() { return passwordTextField(); }
    const std::shared_ptr<ZTUser>& tmpUser() const { return tmpUser_; }
    bool bShowRegister() const { return bShowRegister_; }
    // Takes effect only if set before viewDidLoad, which is when the registration prompt is added.
    void setBShowRegister(bool on) { bShowRegister_ = on; }

  protected:
    std::string rowCaption(int row) const override;
    ZTLoginInputCell::Field rowField(int row) const override;

  private:
    void addRegistrationPrompt();

    std::shared_ptr<ui::ProgressOverlay> hud_;
    std::weak_ptr<ZTLoginViewDelegate> loginDelegate_;
    std::shared_ptr<ui::Label> noAccount_;
    std::shared_ptr<ui::Button> registerBtn_;
    std::shared_ptr<ui::Button> loginButton_;
    // bUsername_ and bPassword_ record whether each field was non-empty when it last ended
    // editing; the login button is on only when both are true.
    bool bUsername_ = false;
    bool bPassword_ = false;
    bool bShowRegister_ = false;
    // Built anew by each beginLogin and filled from the service's reply before it is stored and
    // handed to the delegate.
    std::shared_ptr<ZTUser> tmpUser_;
};
