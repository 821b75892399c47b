/*
 * Runs the settings page. The interface builder hands over the outlets, and viewDidLoad dresses
 * the tagged panel subviews and observes the user-change notification. showUserState only moves
 * the account row to the signed-in look; sign-out in didClickSignUp moves it back. Sign-in,
 * registration, feedback and about are each presented as a form sheet inside a fresh navigation
 * controller. The sign-in and registration pages get a weak handle to this page as their delegate,
 * and their callbacks post the user-change notification and refresh the row.
 */
#include "app/Application/ZTSettingsViewController.h"

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Application/ZTAboutViewController.h"
#include "app/Controllers/Book/Login/ZTLoginTableViewController.h"
#include "app/Controllers/Book/Login/ZTRegistreZentavoController.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTBuildSettings.h"
#include "app/Store/ZTFeedbackViewController.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UrlOpener.h"

ZT_DECLARE_INTERFACE(ZTSettingsViewController)

ZTSettingsViewController::ZTSettingsViewController() : ViewController("ZTSettingsViewController") {
    ZT_LINK_INTERFACE(ZTSettingsViewController);
}

ZTSettingsViewController::~ZTSettingsViewController() {
    // Removed here as well as in viewDidUnload, because the view may never unload.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

std::weak_ptr<ZTSettingsViewController> ZTSettingsViewController::weakSelf() {
    // A weak handle, so neither the notification centre nor a sign-in page keeps this page alive.
    return std::static_pointer_cast<ZTSettingsViewController>(shared_from_this());
}

void ZTSettingsViewController::setOutlets(std::shared_ptr<ui::View> content,
                                          std::shared_ptr<ui::ScrollView> scroll,
                                          std::shared_ptr<ui::Button> login,
                                          std::shared_ptr<ui::Button> signup,
                                          std::shared_ptr<ui::Label> tip) {
    // Any outlet may be null; every method that uses one checks it first.
    contentView_ = std::move(content);
    bgScrollView_ = std::move(scroll);
    loginButton_ = std::move(login);
    signupButton_ = std::move(signup);
    tipLabel_ = std::move(tip);
}

void ZTSettingsViewController::viewDidLoad() {
    // With no navigation controller around the page, nothing is hidden.
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    initSubViews();
    view()->setBackgroundPattern(graphics::ImageLibrary::imageNamed("mainSelBg.png"));
    // Added on each load; viewDidUnload removes it, so a reload does not register twice.
    foundation::NotificationCenter::defaultCenter().addObserver(
        weakSelf(), kChangeUserNotification, nullptr, &ZTSettingsViewController::changeUserNotif);
}

void ZTSettingsViewController::viewDidUnload() {
    // The observer goes with the view, and the outlets are released with it.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    contentView_.reset();
    bgScrollView_.reset();
    loginButton_.reset();
    signupButton_.reset();
}

void ZTSettingsViewController::initSubViews() {
    // Without the panel outlet, nothing is dressed and the account row is not updated.
    if (!contentView_) return;
    // Only the panel's direct subviews are looked at, and they are picked by tag. A missing image
    // clears the view's image.
    for (const auto& sub : contentView_->subviews()) {
        switch (sub->tag()) {
            case kTagFrame:
                if (auto image = std::dynamic_pointer_cast<ui::ImageView>(sub)) {
                    auto frame = graphics::ImageLibrary::imageNamed("kuang.png");
                    image->setImage(frame ? frame->stretchable(14, 14) : nullptr);
                }
                break;
            case kTagDivider:
                sub->setBackgroundPattern(graphics::ImageLibrary::imageNamed("hDivideLine.png"));
                break;
            case kTagShadow:
                if (auto image = std::dynamic_pointer_cast<ui::ImageView>(sub)) {
                    auto shadow = graphics::ImageLibrary::imageNamed("leftSettingShadow.png");
                    image->setImage(shadow ? shadow->stretchable(5, 5) : nullptr);
                }
                break;
            default:
                break;
        }
    }
    contentView_->setBackgroundPattern(graphics::ImageLibrary::imageNamed("settingBg.png"));
    // Runs after the dressing, so a signed-in account is shown as the page first appears.
    showUserState();
}

void ZTSettingsViewController::viewWillAppear(bool) {
    // The shell is held weakly, so the title is set only while the shell and its label exist.
    if (auto shell = slideController(); shell && shell->titleLabel()) {
        shell->titleLabel()->setText("系统设置");
    }
    // Resized on every appearance and after each rotation, since the page's bounds can change in
    // between.
    sizeScrollView();
}

void ZTSettingsViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    ViewController::didRotateFromInterfaceOrientation(from);
    sizeScrollView();
}

void ZTSettingsViewController::sizeScrollView() {
    if (!bgScrollView_ || !isViewLoaded()) return;
    const ui::Rect bounds = view()->bounds();
    bgScrollView_->setFrame(bounds);
    // One point taller than the bounds, so the panel always scrolls. For example, 768×956 bounds
    // give a 768×957 content size.
    bgScrollView_->setContentSize({bounds.width(), bounds.height() + 1});
}

void ZTSettingsViewController::setSignupTitle(const std::string& title) {
    if (!signupButton_) return;
    // The same title for normal and highlighted, so the title does not change while the button is
    // pressed.
    signupButton_->setTitle(title, ui::ControlStateNormal);
    signupButton_->setTitle(title, ui::ControlStateHighlighted);
}

void ZTSettingsViewController::showUserState() {
    auto user = ZTAccountManager::sharedManager().getZentavoSnsAccount();
    // With no account, the row keeps whatever it shows, which after launch is the signed-out tip
    // from the interface.
    if (!user) return;
    // A user without a name shows an empty tip.
    if (tipLabel_) tipLabel_->setText(user->username().value_or(""));
    if (loginButton_) loginButton_->setHidden(true);
    setSignupTitle("退出登录");
}

void ZTSettingsViewController::changeUserNotif(const foundation::Notification&) {
    showUserState();
}

void ZTSettingsViewController::presentFormSheet(std::shared_ptr<ui::ViewController> controller) {
    // Each presented page gets its own navigation controller and slides in as a form sheet.
    auto nav = std::make_shared<ui::NavigationController>(std::move(controller));
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    presentViewController(nav, true);
}

void ZTSettingsViewController::didClickLogin() {
    auto login = std::make_shared<ZTLoginTableViewController>();
    login->setLoginDelegate(weakSelf());
    presentFormSheet(login);
}

void ZTSettingsViewController::didClickSignUp() {
    auto& accounts = ZTAccountManager::sharedManager();
    // The registration button doubles as sign-out while an account exists. Sign-out deletes the
    // account, restores the signed-out row and tells the other observers.
    if (accounts.getZentavoSnsAccount()) {
        accounts.deleteZentavoSnsAccount();
        if (tipLabel_) tipLabel_->setText(kSignedOutTip);
        if (loginButton_) loginButton_->setHidden(false);
        setSignupTitle("注册");
        foundation::NotificationCenter::defaultCenter().post(kChangeUserNotification);
        return;
    }
    auto registration = std::make_shared<ZTRegistreZentavoController>();
    registration->setLoginDelegate(weakSelf());
    presentFormSheet(registration);
}

std::string ZTSettingsViewController::ratingURL(const std::string& appStoreId) {
    // The id is appended as given; for example, "123" ends the address with "&id=123".
    return "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews"
           "?type=Purple+Software&id=" +
           appStoreId;
}

// The review page's address is one only the store application opens; where
// the desktop refuses it, the press still gets an answer.
void ZTSettingsViewController::didRatingClicked() {
    if (ui::UrlOpener::shared()->openURL(ratingURL(ZTBuildSettings::appStoreID()))) return;
    auto alert = std::make_shared<ui::AlertView>(kRatingFailedTitle, kRatingFailedMessage,
                                                 std::weak_ptr<ui::AlertViewDelegate>{}, "确定");
    alert->show();
}

void ZTSettingsViewController::didFeedbackClicked() {
    presentFormSheet(std::make_shared<ZTFeedbackViewController>());
}

void ZTSettingsViewController::didAboutClicked() {
    presentFormSheet(std::make_shared<ZTAboutViewController>());
}

void ZTSettingsViewController::didBack() {
    // Pops with animation, and does nothing outside a navigation controller.
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void ZTSettingsViewController::didLogin(const std::shared_ptr<ZTUser>&) {
    // The user passed in is not read; showUserState fetches the account back from the account
    // manager.
    foundation::NotificationCenter::defaultCenter().post(kChangeUserNotification);
    showUserState();
}

void ZTSettingsViewController::didRegister(const std::shared_ptr<ZTUser>&) {
    // Handled the same way as sign-in.
    foundation::NotificationCenter::defaultCenter().post(kChangeUserNotification);
    showUserState();
}
