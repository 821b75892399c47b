#pragma once
// The sharing kit's sign-in form: the user name and password of one
// service, "取消" and "登录". Signing in marks the service signed in;
// cancelling posts the kit's cancel notification.

#include <memory>

#include "platform/ui/SharingKit.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace ui {

class SharingKitForm : public ViewController {
  public:
    explicit SharingKitForm(SharerService service);

    void loadView() override;
    void viewDidLoad() override;

    void cancel();
    void logIn();

    const std::shared_ptr<TextField>& usernameField() const { return username_; }
    const std::shared_ptr<TextField>& passwordField() const { return password_; }

  private:
    SharerService service_;
    std::shared_ptr<TextField> username_;
    std::shared_ptr<TextField> password_;
};

}  // namespace ui
