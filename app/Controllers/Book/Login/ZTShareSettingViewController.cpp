/*
 * Builds a grouped table of three switch sections taken from kRows and one e-mail section. Each
 * switch change is stored in user defaults and then leads, by key, to a sign-in screen, a sign-out
 * question or nothing. operationSwitch_ remembers the last changed switch, so a cancelled sign-in
 * form or a declined sign-out alert can flip it back and store the restored state. Read-later
 * services are found in kReadServices by key when a switch changes and by tag when the sign-out
 * alert closes.
 */
#include "app/Controllers/Book/Login/ZTShareSettingViewController.h"

#include <cstdio>

#include "app/Controllers/Book/Login/ZTGlobalSettings.h"
#include "app/Controllers/Book/Login/ZTLoginQQViewController.h"
#include "app/Controllers/Book/Login/ZTLoginRenViewController.h"
#include "app/Controllers/Book/Login/ZTLoginSinaViewController.h"
#include "app/Controllers/Book/Login/ZTLoginTableViewController.h"
#include "app/Controllers/Book/Login/ZTMyReadAccountManager.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/Supports/UI/RGBColor.h"
#include "app/Supports/UI/ZTUIElements.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SharingKit.h"
#include "platform/ui/Window.h"

namespace {

using Settings = ZTGlobalSettings;

// One switch row: the user-defaults key its switch stores under and the title shown in the cell.
struct Row {
    const char* key;
    const char* title;
};

// Sections 0 to 2; the own community's switch has no row.
constexpr Row kRows[3][3] = {
    {{Settings::kShareEvernote, "Evernote"},
     {Settings::kShareInstapaper, "Instapaper"},
     {Settings::kShareReadItLater, "Read it later"}},
    {{Settings::kShareSina, "新浪微博"},
     {Settings::kShareQQ, "腾讯微博"},
     {Settings::kShareRenren, "人人网"}},
    {{Settings::kShareEmailLink, "邮件链接"},
     {Settings::kShareEmailArticle, "邮件全文"},
     {Settings::kShareCopyLink, "复制链接"}},
};
// The section after the three switch sections; it holds the single recipient-address row.
constexpr int kEmailSection = 3;

// Ties one read-later or note service's settings key to its account-manager code, sharing-kit
// service, name used in the sign-out alert, and alert tag.
struct ReadService {
    const char* key;
    int code;
    ui::SharerService service;
    const char* name;
    int tag;
};
constexpr ReadService kReadServices[] = {
    {Settings::kShareEvernote, ZTMyReadAccountManager::kEvernote, ui::SharerService::Evernote,
     "Evernote", ZTShareSettingViewController::kEvernoteAlertTag},
    {Settings::kShareInstapaper, ZTMyReadAccountManager::kInstapaper, ui::SharerService::Instapaper,
     "Instapaper", ZTShareSettingViewController::kInstapaperAlertTag},
    {Settings::kShareReadItLater, ZTMyReadAccountManager::kReadItLater,
     ui::SharerService::ReadItLater, "Read It Later",
     ZTShareSettingViewController::kReadItLaterAlertTag},
};

// A linear search over three entries. It returns null for every key that is not a read service,
// such as the social networks.
const ReadService* readServiceForKey(const std::string& key) {
    for (const auto& service : kReadServices) {
        if (key == service.key) return &service;
    }
    return nullptr;
}

// Maps a closed alert's tag back to its service. It returns null for tags other than 100 to 102.
const ReadService* readServiceForTag(int tag) {
    for (const auto& service : kReadServices) {
        if (tag == service.tag) return &service;
    }
    return nullptr;
}

}  // namespace

ZTShareSettingViewController::ZTShareSettingViewController()
    : ui::TableViewController(ui::TableViewStyle::Grouped) {}

// Settings are loaded before the table asks for switch states. The done button holds only a weak
// pointer, so the button item does not keep the screen alive.
void ZTShareSettingViewController::viewDidLoad() {
    ZTGlobalSettings::sharedSettings().loadSettings();
    auto self = std::static_pointer_cast<ZTShareSettingViewController>(shared_from_this());
    std::weak_ptr<ZTShareSettingViewController> weak = self;
    navigationItem().setRightBarButtonItem(
        std::make_shared<ui::BarButtonItem>("完成", ui::BarButtonItemStyle::Plain, [weak] {
            if (auto screen = weak.lock()) screen->didDonePressed();
        }));
    foundation::NotificationCenter::defaultCenter().addObserver(
        self, ui::SharingKit::kFormCancelledNotification, nullptr,
        &ZTShareSettingViewController::didCancelLogin);
}

void ZTShareSettingViewController::didDonePressed() {
    ZTGlobalSettings::sharedSettings().loadSettings();
    dismissViewController(true);
}

int ZTShareSettingViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // Section 3 holds only the e-mail row; sections 0 to 2 each hold the three rows of their kRows
    // line.
    return section == kEmailSection ? 1 : 3;
}

std::shared_ptr<ui::TableViewCell> ZTShareSettingViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    char identifier[32];
    // Each row gets its own identifier, for example "Cell1_2" for section 1 row 2, so a reused
    // cell always belongs to the same row. The longest text, "Cell" plus two 11-character ints and
    // "_", takes 27 bytes plus the terminator, which fits in 32.
    std::snprintf(identifier, sizeof identifier, "Cell%d_%d", path.section, path.row);
    // A reused cell comes back as it is, and its switch keeps the state it had, without a new read
    // from the settings.
    if (auto cell = table.dequeueReusableCell(identifier)) return cell;
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto self = std::static_pointer_cast<ZTShareSettingViewController>(shared_from_this());
    // kRows can be indexed directly here because sections below 3 report exactly three rows.
    if (path.section < kEmailSection) {
        const Row& row = kRows[path.section][path.row];
        cell->textLabel()->setText(row.title);
        auto keyed = std::make_shared<ui::KeyedSwitch>(ui::Rect{300, 0, 79, 27}, row.key);
        keyed->setOn(ZTGlobalSettings::sharedSettings().isShareOn(row.key));
        keyed->addTarget(self, &ZTShareSettingViewController::switchButtonStateChange,
                         ui::ValueChanged);
        cell->setAccessoryView(keyed);
        return cell;
    }
    auto label = std::make_shared<ui::Label>(ui::Rect{10, 0, 140, 50});
    label->setText("默认收件人邮箱");
    label->setBackgroundColor(ui::Color::clear());
    cell->contentView()->addSubview(label);
    // Each new e-mail cell replaces emailField_, so the member always points at the latest field
    // built.
    emailField_ = std::make_shared<ui::TextField>(ui::Rect{150, 0, 300, 50});
    emailField_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    emailField_->setAdjustsFontSizeToFitWidth(true);
    emailField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    emailField_->setAutocorrectionType(ui::TextAutocorrectionType::No);
    emailField_->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    emailField_->setTextColor(RGBColor(50, 90, 192));
    emailField_->setTextAlignment(graphics::TextAlignment::Right);
    emailField_->setEnablesReturnKeyAutomatically(true);
    emailField_->setKeyboardType(ui::KeyboardType::EmailAddress);
    emailField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    cell->contentView()->addSubview(emailField_);
    return cell;
}

// Returns null for a key with no row in kRows and for a row whose cell the table does not return.
std::shared_ptr<ui::KeyedSwitch> ZTShareSettingViewController::switchForKey(
    const std::string& key) {
    for (int section = 0; section < kEmailSection; ++section) {
        for (int row = 0; row < 3; ++row) {
            if (key != kRows[section][row].key) continue;
            auto cell = tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section));
            return cell ? std::dynamic_pointer_cast<ui::KeyedSwitch>(cell->accessoryView())
                        : nullptr;
        }
    }
    return nullptr;
}

void ZTShareSettingViewController::textFieldDidEndEditing(ui::TextField& field) {
    // Stores the text as it is, empty text included, with no address check.
    auto defaults = foundation::UserDefaults::standardUserDefaults();
    defaults->setObject(ZTGlobalSettings::kDefaultEmail, field.text());
    defaults->synchronize();
}

void ZTShareSettingViewController::storeSwitch(ui::KeyedSwitch& keyed, bool on) {
    auto defaults = foundation::UserDefaults::standardUserDefaults();
    // The switch's state is stored as a boolean under its own key.
    defaults->setObject(keyed.key(), on);
    defaults->synchronize();
}

void ZTShareSettingViewController::switchButtonStateChange(ui::Control& sender) {
    auto* keyed = dynamic_cast<ui::KeyedSwitch*>(&sender);
    if (!keyed) return;
    // Kept only weakly, so the remembered switch never outlives its cell.
    operationSwitch_ = std::static_pointer_cast<ui::KeyedSwitch>(keyed->shared());
    const bool on = keyed->isOn();
    // The new state is stored before any sign-in or sign-out. If that step is cancelled,
    // didCancelLogin or the alert handler stores the reverse.
    storeSwitch(*keyed, on);
    const std::string& key = keyed->key();
    auto& accounts = ZTAccountManager::sharedManager();
    // For read services, switching on opens the account manager. Switching off asks about signing
    // out only when the kit is authorised for that service, and otherwise does nothing more.
    if (const ReadService* service = readServiceForKey(key)) {
        if (on) {
            ZTMyReadAccountManager::enterReadAccountManager(service->code, navigationController());
        } else if (ui::SharingKit::shared().isAuthorized(service->service)) {
            askToSignOut(service->name, service->tag);
        }
        return;
    }
    // Switching a network off, or switching on an e-mail or copy row, needs no further step.
    if (!on) return;
    // Each network is checked against its own account.
    if (key == ZTGlobalSettings::kShareSina && !accounts.getSinaAccount()) {
        openSignIn(std::make_shared<ZTLoginSinaViewController>());
    } else if (key == ZTGlobalSettings::kShareQQ && !accounts.getQQAccount()) {
        openSignIn(std::make_shared<ZTLoginQQViewController>());
    } else if (key == ZTGlobalSettings::kShareRenren && !accounts.getRenrenAccount()) {
        openSignIn(std::make_shared<ZTLoginRenViewController>());
    } else if (key == ZTGlobalSettings::kShareZentavo && !accounts.getZentavoSnsAccount()) {
        openSignIn(std::make_shared<ZTLoginTableViewController>());
    }
}

// Every sign-in screen is wrapped in its own navigation controller and shown as a form sheet.
void ZTShareSettingViewController::openSignIn(const std::shared_ptr<ui::ViewController>& screen) {
    auto nav = std::make_shared<ui::NavigationController>(screen);
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    presentViewController(nav, true);
}

// The tag goes with the alert so the dismissal handler can find the service again through
// readServiceForTag.
void ZTShareSettingViewController::askToSignOut(const std::string& service, int tag) {
    auto alert = std::make_shared<ui::AlertView>(
        "注销" + service, "是否注销您的" + service + "帐号?",
        std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()), "取消",
        std::vector<std::string>{"注销"});
    alert->setTag(tag);
    alert->show();
}

void ZTShareSettingViewController::alertViewDidDismissWithButtonIndex(ui::AlertView& alert,
                                                                      int index) {
    // The first other button is "注销". The kit logs out only when the tag matches a read service,
    // and the confirmation overlay is shown either way.
    if (index == alert.firstOtherButtonIndex()) {
        if (const ReadService* service = readServiceForTag(alert.tag())) {
            ui::SharingKit::shared().logout(service->service);
        }
        ui::Window* window = ui::Screen::main().keyWindow();
        // Without a key window the logout has already happened, and only the confirmation is
        // skipped.
        if (!window) return;
        auto overlay = std::make_shared<ui::ProgressOverlay>(*window);
        window->addSubview(overlay);
        overlay->setCustomView(std::make_shared<ui::ImageView>(
            ZTUIElements::sharedElements().getFinalImageSaveOkImage()));
        overlay->setMode(ui::ProgressOverlayMode::CustomView);
        overlay->setLabelText("注销账户成功");
        overlay->setRemoveFromSuperViewOnHide(true);
        overlay->show(true);
        // The overlay hides after one second and removes itself from the window because of the
        // flag set above.
        overlay->hide(true, 1.0);
        return;
    }
    // Any other button keeps the account, so the remembered switch is turned back on and true is
    // stored again.
    if (auto keyed = operationSwitch_.lock()) {
        keyed->setOn(true);
        storeSwitch(*keyed, true);
    }
    operationSwitch_.reset();
}

// A cancelled sign-in form turns the remembered switch off and stores false, undoing the earlier
// store.
void ZTShareSettingViewController::didCancelLogin(const foundation::Notification&) {
    if (auto keyed = operationSwitch_.lock()) {
        keyed->setOn(false);
        storeSwitch(*keyed, false);
    }
    operationSwitch_.reset();
}
