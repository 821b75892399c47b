/*
 * Builds the sign-in form's view in code, with a user-name field and a secure password field, and
 * puts cancel and sign-in buttons in its navigation item. Signing in marks the service signed in;
 * cancelling posts the kit's cancel notification. Either way the form dismisses itself.
 */
#include "platform/ui/SharingKitForm.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {

// Each field is 460 by 44 points at x 40, with correction and capitalization off so names and
// passwords arrive exactly as typed.
std::shared_ptr<TextField> formField(Float top, const std::string& placeholder, bool secure) {
    auto field = std::make_shared<TextField>(Rect{40, top, 460, 44});
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    field->setContentVerticalAlignment(ContentVerticalAlignment::Center);
    field->setPlaceholder(placeholder);
    field->setSecureTextEntry(secure);
    field->setAutocorrectionType(TextAutocorrectionType::No);
    field->setAutocapitalizationType(TextAutocapitalizationType::None);
    return field;
}

}  // namespace

SharingKitForm::SharingKitForm(SharerService service) : service_(service) {}

void SharingKitForm::loadView() {
    auto view = std::make_shared<View>(Rect{0, 0, kFormSheetWidth, kFormSheetHeight - 44});
    view->setBackgroundColor(Color::fromWhite(0.94));
    username_ = formField(40, "用户名或邮箱", false);
    password_ = formField(100, "密码", true);
    view->addSubview(username_);
    view->addSubview(password_);
    setView(view);
}

void SharingKitForm::viewDidLoad() {
    setTitle(SharingKit::serviceName(service_));
    // The buttons live in the form's own navigation item, so capturing the form weakly keeps them
    // from holding it alive; a tap after the form is gone does nothing.
    std::weak_ptr<SharingKitForm> weak =
        std::static_pointer_cast<SharingKitForm>(shared_from_this());
    navigationItem().setLeftBarButtonItem(
        std::make_shared<BarButtonItem>("取消", BarButtonItemStyle::Bordered, [weak] {
            if (auto form = weak.lock()) form->cancel();
        }));
    navigationItem().setRightBarButtonItem(
        std::make_shared<BarButtonItem>("登录", BarButtonItemStyle::Done, [weak] {
            if (auto form = weak.lock()) form->logIn();
        }));
}

void SharingKitForm::cancel() {
    // Keeps the form alive through its dismissal, so the notification is posted after it.
    auto keep = shared_from_this();
    dismissViewController(true);
    foundation::NotificationCenter::defaultCenter().post(SharingKit::kFormCancelledNotification);
}

// The stand-in has no service to ask: a name and a password sign in.
void SharingKitForm::logIn() {
    // With either field empty the tap is ignored and the form stays up.
    if (username_->text().empty() || password_->text().empty()) return;
    SharingKit::shared().setAuthorized(service_, true);
    // The password is cleared from its field before the form goes away.
    password_->setText("");
    dismissViewController(true);
}

}  // namespace ui
