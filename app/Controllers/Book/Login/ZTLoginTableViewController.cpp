/*
 * Runs the e-mail or nickname sign-in form on top of ZTBaseLoginTableViewController, which asks
 * rowCaption and rowField for its two rows. The login button stays off until both fields have
 * ended editing non-empty. Pressing it sends a fresh tmpUser_ through ZTTagRequestsManager under a
 * progress overlay. _userAdded turns a good reply into the own account, and done then dismisses
 * the screen and tells the delegate. A bad reply goes to ZTLoginOverlay::signInFailed, and an
 * alert's other button retries beginLogin.
 */
#include "app/Controllers/Book/Login/ZTLoginTableViewController.h"

#include "app/Controllers/Book/Login/ZTLoginOverlay.h"
#include "app/Controllers/Book/Login/ZTLoginReply.h"
#include "app/Controllers/Book/Login/ZTRegistreZentavoController.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTTagRequestsManager.h"
#include "app/Supports/UI/RGBColor.h"
#include "app/Supports/UI/UIBarButtonItemButtons.h"
#include "app/Supports/UI/ZTUIElements.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationController.h"

ZT_DECLARE_INTERFACE(ZTLoginTableViewController)

namespace {

// Row 0 is the username row and also that field's tag; any other row is treated as the password
// row.
constexpr int kUsernameTag = 0;

}  // namespace

ZTLoginTableViewController::ZTLoginTableViewController()
    : ZTBaseLoginTableViewController("ZTLoginTableViewController") {
    ZT_LINK_INTERFACE(ZTLoginTableViewController);
}

std::string ZTLoginTableViewController::rowCaption(int row) const {
    return row == kUsernameTag ? "邮箱" : "密码";
}

ZTLoginInputCell::Field ZTLoginTableViewController::rowField(int row) const {
    ZTLoginInputCell::Field spec;
    spec.tag = row;
    if (row == kUsernameTag) {
        spec.placeholder = "请输入昵称或注册邮箱";
        spec.keyboard = ui::KeyboardType::EmailAddress;
    } else {
        spec.placeholder = "请输入密码";
        spec.returnKey = ui::ReturnKeyType::Done;
        spec.secure = true;
    }
    return spec;
}

// The keyboard goes to the first field once the sheet is on screen (a field
// outside a window cannot take it).
void ZTLoginTableViewController::viewDidAppear(bool animated) {
    ui::TableViewController::viewDidAppear(animated);
    usernameTextField()->becomeFirstResponder();
}

void ZTLoginTableViewController::viewDidLoad() {
    ZTBaseLoginTableViewController::viewDidLoad();
    // The bar buttons' closures hold only a weak pointer, so the controller is not kept alive by
    // its own items.
    auto self = std::static_pointer_cast<ZTLoginTableViewController>(shared_from_this());
    std::weak_ptr<ZTLoginTableViewController> weak = self;
    auto& elements = ZTUIElements::sharedElements();
    loginButton_ = UIBarButtonItemButtons::actualButtonWithImage(
        elements.getLoginZentavoNormalImage(), elements.getLoginZentavoClickImage(),
        [weak](ui::Control&) {
            if (auto screen = weak.lock()) screen->loginButtonPressed();
        });
    loginButton_->setImage(elements.getLoginZentavoDisableImage(), ui::ControlStateDisabled);
    auto item = std::make_shared<ui::BarButtonItem>(loginButton_);
    // Starts disabled; textFieldDidEndEditing decides later through setLoginButtonEnabled.
    item->setEnabled(false);
    navigationItem().setRightBarButtonItem(item);
    bUsername_ = false;
    bPassword_ = false;

    setTitle("登录岚舟帐号");
    auto* nav = navigationController();
    // A cancel button is added only when this screen is the root of its navigation stack; a screen
    // pushed onto another gets none here.
    if (nav && nav->viewControllers().size() == 1) {
        navigationItem().setLeftBarButtonItem(
            std::make_shared<ui::BarButtonItem>("取消", ui::BarButtonItemStyle::Plain, [weak] {
                if (auto screen = weak.lock()) screen->doneButtonPressed();
            }));
    }
    // bShowRegister_ must be set before the view loads to have any effect.
    if (bShowRegister_) addRegistrationPrompt();
}

void ZTLoginTableViewController::addRegistrationPrompt() {
    noAccount_ = std::make_shared<ui::Label>(ui::Rect{150, 150, 130, 30});
    noAccount_->setText("还没有岚舟帐号?");
    noAccount_->setTextColor(RGBColor(133, 145, 158));
    noAccount_->setFont(graphics::Font::systemFont(16));
    noAccount_->setBackgroundColor(ui::Color::clear());
    registerBtn_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect{290, 150, 70, 30});
    registerBtn_->setTitle("点击注册", ui::ControlStateNormal);
    registerBtn_->setTitleColor(RGBColor(34, 127, 204), ui::ControlStateNormal);
    registerBtn_->titleLabel()->setFont(graphics::Font::systemFont(16));
    registerBtn_->addTarget(
        std::static_pointer_cast<ZTLoginTableViewController>(shared_from_this()),
        &ZTLoginTableViewController::registerButtonPressed, ui::TouchUpInside);
    tableView()->addSubview(noAccount_);
    tableView()->addSubview(registerBtn_);
}

void ZTLoginTableViewController::viewWillDisappear(bool animated) {
    ZTBaseLoginTableViewController::viewWillDisappear(animated);
    usernameTextField()->resignFirstResponder();
    passwordTextField()->resignFirstResponder();
}

void ZTLoginTableViewController::textFieldDidEndEditing(ui::TextField& field) {
    (field.tag() == kUsernameTag ? bUsername_ : bPassword_) = !field.text().empty();
    setLoginButtonEnabled(bUsername_ && bPassword_);
}

void ZTLoginTableViewController::loginButtonPressed() {
    beginLogin();
}

void ZTLoginTableViewController::doneButtonPressed() {
    dismissViewController(true);
}

void ZTLoginTableViewController::registerButtonPressed() {
    auto registration = std::make_shared<ZTRegistreZentavoController>();
    registration->setLoginDelegate(loginDelegate_);
    if (auto* nav = navigationController()) nav->pushViewController(registration, true);
}

void ZTLoginTableViewController::beginLogin() {
    // A fresh user is made on every attempt, so a retry from the alert uses the fields' current
    // text.
    tmpUser_ = std::make_shared<ZTUser>();
    tmpUser_->setUsername(usernameTextField()->text());
    tmpUser_->setPassword(passwordTextField()->text());
    auto self = std::static_pointer_cast<ZTLoginTableViewController>(shared_from_this());
    ZTTagRequestsManager::sharedManager().zentavoLoginWithUser(
        tmpUser_, self,
        ZTTagRequestsManager::bind<ZTLoginTableViewController>(
            &ZTLoginTableViewController::_userAdded));
    // The overlay's delegate is this controller, so hudWasHidden hears when it goes away.
    hud_ = ZTLoginOverlay::show("登录中...", false, self);
}

void ZTLoginTableViewController::_userAdded(const ZTAPIResponse& response,
                                            const foundation::Dictionary&) {
    // A null reply means the service did not sign the user in; the failure is handed to
    // ZTLoginOverlay with the overlay, and no account is stored.
    auto reply = ZTLoginReply::signedInUser(response);
    if (!reply) {
        ZTLoginOverlay::signInFailed(hud_);
        return;
    }
    tmpUser_->updateWithJSONDictionary(*reply);
    ZTAccountManager::sharedManager().setZentavoSnsAccount(tmpUser_);
    // Tags the overlay with kSignedInTag before it is finished; the check covers hud_ being empty.
    if (hud_) hud_->setTag(ZTLoginOverlay::kSignedInTag);
    hideHud();
}

void ZTLoginTableViewController::hideHud() {
    ZTLoginOverlay::finishAfterWait(hud_, weak_from_this(), [this] { done(); });
}

void ZTLoginTableViewController::done() {
    // Holds a strong reference so the controller outlives its own dismissal while the delegate is
    // told.
    auto keep = shared_from_this();
    dismissViewController(true);
    // The delegate is held weakly; if it is gone, the account is still stored but nobody is told.
    if (auto delegate = loginDelegate_.lock()) delegate->didLogin(tmpUser_);
}

void ZTLoginTableViewController::hudWasHidden(ui::ProgressOverlay& overlay) {
    ZTLoginOverlay::dropHidden(overlay, hud_);
}

void ZTLoginTableViewController::alertViewDidDismissWithButtonIndex(ui::AlertView& alert,
                                                                    int index) {
    // Only the alert's first other button retries; any other button does nothing.
    if (index == alert.firstOtherButtonIndex()) beginLogin();
}
