/*
 * Runs the Renren OAuth 2 sign-in through the shared Renren kit. initEngine calls loadAuthView,
 * which ends any existing session and starts the kit's sign-in with this screen as delegate. On
 * success the kit's access token goes to doSnsLoginAction; each of the two failure callbacks shows
 * an alert with the error code in its title. viewDidLoad must run before initEngine, because
 * viewDidLoad sets iRenren_.
 */
#include "app/Controllers/Book/Login/ZTLoginRenViewController.h"

#include <cstdio>

#include "app/Controllers/Book/Login/ZTSocialKits.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_DECLARE_INTERFACE(ZTLoginRenViewController)

ZTLoginRenViewController::ZTLoginRenViewController()
    : ZTOALoginBaseController("ZTLoginRenViewController") {
    ZT_LINK_INTERFACE(ZTLoginRenViewController);
}

void ZTLoginRenViewController::viewDidLoad() {
    ZTOALoginBaseController::viewDidLoad();
    setTitle("登录人人网");
    iRenren_ = ZTSocialKits::sharedRenren();
}

// The stand-in web view keeps no cookies, so there are none of the
// network's hosts to clear; a session of an earlier sign-in is ended.
void ZTLoginRenViewController::loadAuthView() {
    if (iRenren_->isLoggedIn()) iRenren_->logOut();
    // The screen passes itself both as the presenter and, through the cast, as the kit delegate
    // that receives the three callbacks below.
    iRenren_->logIn(*this, std::dynamic_pointer_cast<ui::OAuth2KitDelegate>(shared_from_this()));
}

void ZTLoginRenViewController::kitDidLogIn(ui::OAuth2Kit& kit) {
    // OAuth 2 gives no token secret, so an empty secret is passed on.
    doSnsLoginAction(ZTUser::kRenrenType, kit.accessToken(), "");
}

namespace {

void showError(const char* format, int code, const std::string& description, const char* button) {
    char title[32];
    // snprintf cuts the title to fit the 32-byte buffer; the longest code, -2147483648, makes
    // "Error code:-2147483648", which is 22 characters.
    std::snprintf(title, sizeof title, format, code);
    auto alert = std::make_shared<ui::AlertView>(title, description,
                                                 std::weak_ptr<ui::AlertViewDelegate>{}, button);
    alert->show();
}

}  // namespace

// The two failure callbacks differ only in the title format and the button text.
void ZTLoginRenViewController::kitDidFailToLogIn(ui::OAuth2Kit&, int code,
                                                 const std::string& description) {
    showError("Error code:%d", code, description, "ok");
}

void ZTLoginRenViewController::kitRequestDidFail(ui::OAuth2Kit&, int code,
                                                 const std::string& description) {
    showError("Error:%d", code, description, "确定");
}
