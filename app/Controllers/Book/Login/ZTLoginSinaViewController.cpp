/*
 * Runs the Sina Weibo sign-in screen. viewDidLoad builds the OAuth 2 engine and a centred activity
 * indicator, and the base class calls initEngine the first time the view appears. The engine's
 * delegate callbacks then either pass the access token to doSnsLoginAction or stop the indicator
 * and alert the user.
 */
#include "app/Controllers/Book/Login/ZTLoginSinaViewController.h"

#include "app/Controllers/Book/Login/ZTLoginOverlay.h"
#include "app/Controllers/Book/Login/ZTSocialKits.h"
#include "platform/foundation/Log.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_DECLARE_INTERFACE(ZTLoginSinaViewController)

ZTLoginSinaViewController::ZTLoginSinaViewController()
    : ZTOALoginBaseController("ZTLoginSinaViewController") {
    ZT_LINK_INTERFACE(ZTLoginSinaViewController);
}

void ZTLoginSinaViewController::viewDidLoad() {
    ZTOALoginBaseController::viewDidLoad();
    setTitle("登录新浪微博");
    weiBoEngine_ = ZTSocialKits::makeSinaWeiboEngine();
    indicator_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    indicator_->setCenter({160, 240});
    view()->addSubview(indicator_);
}

void ZTLoginSinaViewController::initEngine() {
    // The delegate is this controller itself, cast from shared_from_this, so the controller must
    // already be owned by a shared_ptr when the base calls initEngine.
    weiBoEngine_->logIn(*this,
                        std::dynamic_pointer_cast<ui::OAuth2KitDelegate>(shared_from_this()));
}

void ZTLoginSinaViewController::kitDidLogIn(ui::OAuth2Kit& kit) {
    doSnsLoginAction(ZTUser::kSinaWeiboType, kit.accessToken(), "");
}

void ZTLoginSinaViewController::kitDidFailToLogIn(ui::OAuth2Kit&, int code, const std::string&) {
    indicator_->stopAnimating();
    foundation::logWarning("Sina Weibo: log-in failed (%d)", code);
    ZTLoginOverlay::alert("登录失败！", "");
}

// Only a user-exclusive engine complains, and this one is not.
void ZTLoginSinaViewController::kitAlreadyLoggedIn(ui::OAuth2Kit&) {
    indicator_->stopAnimating();
}

void ZTLoginSinaViewController::kitAuthorizationExpired(ui::OAuth2Kit&) {
    ZTLoginOverlay::alert("请重新登录！", "");
}
