/*
 * Implements the shared flow of the social sign-in screens. viewDidAppear calls initEngine once
 * through AfterViewDidAppear. A subclass's network callback then calls doSnsLoginAction, which
 * builds tempUser_, sends it through ZTTagRequestsManager and shows an overlay. _userAdded fills
 * the user from the reply, names its network and stores it with ZTAccountManager. The overlay wait
 * ends in loginOkThenAsync, which dismisses the screen and tells the delegate.
 */
#include "app/Controllers/Book/Login/ZTOALoginBaseController.h"

#include "app/Controllers/Book/Login/ZTLoginOverlay.h"
#include "app/Controllers/Book/Login/ZTLoginReply.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTTagRequestsManager.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

namespace {

// Any type other than Tencent Weibo or Renren is titled as Sina Weibo.
const char* titleOf(int snsType) {
    switch (snsType) {
        case ZTUser::kTencentWeiboType:
            return "腾讯微博";
        case ZTUser::kRenrenType:
            return "人人网";
        default:
            return "新浪微博";
    }
}

// Each network keeps its own account.
void storeAccount(int snsType, const std::shared_ptr<ZTUser>& user) {
    auto& accounts = ZTAccountManager::sharedManager();
    switch (snsType) {
        case ZTUser::kTencentWeiboType:
            accounts.setQQAccount(user);
            break;
        case ZTUser::kRenrenType:
            accounts.setRenrenAccount(user);
            break;
        // Likewise, any other type lands in the Sina account, matching titleOf.
        default:
            accounts.setSinaAccount(user);
            break;
    }
}

}  // namespace

ZTOALoginBaseController::ZTOALoginBaseController(std::string nibName, bool addToSection)
    : ui::ViewController(std::move(nibName)), bAddToSectionManager_(addToSection) {}

ui::ViewPtr ZTOALoginBaseController::plainSheetView() {
    auto view = std::make_shared<ui::View>(
        ui::Rect{0, 0, ui::ViewController::kFormSheetWidth,
                 ui::ViewController::kFormSheetHeight - ui::NavigationBar::kHeight});
    view->setBackgroundColor(ui::Color::white());
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    return view;
}

void ZTOALoginBaseController::viewDidLoad() {
    std::weak_ptr<ZTOALoginBaseController> weak =
        std::static_pointer_cast<ZTOALoginBaseController>(shared_from_this());
    navigationItem().setLeftBarButtonItem(
        std::make_shared<ui::BarButtonItem>("完成", ui::BarButtonItemStyle::Bordered, [weak] {
            if (auto self = weak.lock()) self->backButtonPressed();
        }));
    // The tag goes on the enclosing navigation bar; a screen shown without one skips it.
    if (auto* nav = navigationController()) nav->navigationBar().setTag(kNavigationBarTag);
}

void ZTOALoginBaseController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    AfterViewDidAppear();
}

void ZTOALoginBaseController::AfterViewDidAppear() {
    // isInitEngine_ guards the engine start, so a view that appears a second time does not start a
    // second network sign-in.
    if (isInitEngine_) return;
    isInitEngine_ = true;
    initEngine();
}

bool ZTOALoginBaseController::shouldAutorotateToInterfaceOrientation(
    ui::InterfaceOrientation orientation) {
    return orientation == ui::InterfaceOrientation::Portrait;
}

void ZTOALoginBaseController::backButtonPressed() {
    dismissViewController(true);
}

void ZTOALoginBaseController::doSnsLoginAction(int snsType, const std::string& key,
                                               const std::string& secret) {
    iSnsType_ = snsType;
    tempUser_ = std::make_shared<ZTUser>();
    tempUser_->setUserType(snsType);
    tempUser_->setUsername(key);
    // Only Tencent Weibo sends a secret; for the other networks, key carries the access token and
    // the secret argument is dropped.
    if (snsType == ZTUser::kTencentWeiboType) tempUser_->setPassword(secret);
    auto self = std::static_pointer_cast<ZTOALoginBaseController>(shared_from_this());
    ZTTagRequestsManager::sharedManager().snsLoginWithUser(
        tempUser_, self,
        ZTTagRequestsManager::bind<ZTOALoginBaseController>(&ZTOALoginBaseController::_userAdded));
    hud_ = ZTLoginOverlay::show("登录中...", false, self);
}

void ZTOALoginBaseController::_userAdded(const ZTAPIResponse& response,
                                         const foundation::Dictionary&) {
    auto reply = ZTLoginReply::signedInUser(response);
    if (!reply) {
        ZTLoginOverlay::signInFailed(hud_);
        return;
    }
    tempUser_->updateWithSnsLoginJSONDictionary(*reply);
    tempUser_->setSnsTitle(std::string(titleOf(iSnsType_)));
    // For Tencent Weibo the avatar gets "/100" appended, e.g. "abc" becomes "abc/100"; a user
    // without an avatar is left as is.
    if (iSnsType_ == ZTUser::kTencentWeiboType && tempUser_->avatar()) {
        tempUser_->setAvatar(*tempUser_->avatar() + "/100");
    }
    // Stored before the overlay wait starts, so the account exists even if the screen goes away
    // during the wait.
    storeAccount(iSnsType_, tempUser_);
    if (hud_) ZTLoginOverlay::showDone(*hud_, "已添加");
    hideHudAndAsync();
}

void ZTOALoginBaseController::hideHudAndAsync() {
    ZTLoginOverlay::finishAfterWait(hud_, weak_from_this(), [this] { loginOkThenAsync(); });
}

void ZTOALoginBaseController::loginOkThenAsync() {
    // Keeps this controller alive across its own dismissal while the delegate is told.
    auto keep = shared_from_this();
    dismissViewController(true);
    if (auto delegate = loginDelegate_.lock()) delegate->didLogin(tempUser_);
}

void ZTOALoginBaseController::hudWasHidden(ui::ProgressOverlay& overlay) {
    ZTLoginOverlay::dropHidden(overlay, hud_);
}
