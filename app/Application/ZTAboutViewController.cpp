/*
 * Shows the about screen: a title, a Done button that dismisses it, a rounded logo and the bundle
 * version. checkVersionUpdate makes this screen the delegate of the shared version checker, then
 * either starts a fresh check or compares against what is already known. The checker reports back
 * through the delegate, and a "no update" answer shows an alert. The destructor clears the shared
 * checker's delegate.
 */
#include "app/Application/ZTAboutViewController.h"

#include "app/Supports/UIApplicationUVABase.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_DECLARE_INTERFACE(ZTAboutViewController)

ZTAboutViewController::ZTAboutViewController() : ViewController("ZTAboutViewController") {
    ZT_LINK_INTERFACE(ZTAboutViewController);
}

// Clears the delegate that checkVersionUpdate set on the shared checker, whether or not this
// screen is still it.
ZTAboutViewController::~ZTAboutViewController() {
    ui::VersionCheck::shared().setDelegate({});
}

void ZTAboutViewController::viewDidLoad() {
    setTitle("关于岚舟读书");
    // The button's action captures a weak pointer, because the button lives in this screen's
    // navigation item; a strong capture would make the screen own a callback that owns the screen.
    auto weak = std::weak_ptr<ZTAboutViewController>(
        std::static_pointer_cast<ZTAboutViewController>(shared_from_this()));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        "完成", ui::BarButtonItemStyle::Plain, [weak] {
            if (auto self = weak.lock()) self->didBackClicked();
        }));
    // Either outlet may be missing, and each step is skipped without it.
    if (logoImageView_) {
        logoImageView_->setCornerRadius(8);
        logoImageView_->setClipsToBounds(true);
    }
    if (lblVersion_) lblVersion_->setText("岚舟读书 v" + UIApplicationUVABase::bundleVersion());
}

void ZTAboutViewController::didBackClicked() {
    dismissViewController(true);
}

void ZTAboutViewController::checkVersionUpdate() {
    auto& check = ui::VersionCheck::shared();
    check.setDelegate(std::static_pointer_cast<ZTAboutViewController>(shared_from_this()));
    check.setIgnoredVersion("");
    // One press, one answer: a fresh check compares when it ends, so what is
    // known already is compared only when no fresh check is due.
    if (check.shouldCheckForNewVersion())
        check.checkForNewVersion();
    else
        check.checkIfNewVersion();
}

void ZTAboutViewController::versionCheckDidNotDetectNewVersion() {
    // A plain one-button alert with no delegate; dismissing it triggers nothing further.
    auto alert = std::make_shared<ui::AlertView>("没有更新", "您的已经是最新版本，无需更新",
                                                 std::weak_ptr<ui::AlertViewDelegate>{}, "确定");
    alert->show();
}
