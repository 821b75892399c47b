/*
 * Runs the account registration form: three text fields in a fixed table, an optional round avatar
 * from the photo library or camera, and a register button. updateChecks enables that button only
 * when the nickname, e-mail and password rules all pass. registerButtonPressed builds the device
 * parameters, adds the fields, the avatar as JPEG bytes, a timestamp and an MD5 security key, and
 * posts them to the register endpoint. _registerCallback parses the reply leniently. On success
 * the user becomes the own account and done dismisses the screen and calls didRegister; otherwise
 * an alert shows the service's error or a network message.
 */
#include "app/Controllers/Book/Login/ZTRegistreZentavoController.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <ctime>

#include "app/Controllers/Book/Login/ZTLoginInputCell.h"
#include "app/Controllers/Book/Login/ZTLoginOverlay.h"
#include "app/Controllers/Book/Login/ZTLoginSettings.h"
#include "app/DataProvider/ZTAPIClient.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTBuildSettings.h"
#include "app/Supports/DocumentsFolder.h"
#include "app/Supports/NSStringHelper.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Utf16.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Path.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationController.h"

ZT_DECLARE_INTERFACE(ZTRegistreZentavoController)

namespace {

// Lengths count UTF-16 code units, so a nickname of four Chinese characters passes and one of
// three does not; a character outside the Basic Multilingual Plane counts as two.
constexpr std::size_t kShortestNickname = 4;
constexpr std::size_t kShortestPassword = 6;
constexpr std::size_t kLongestPassword = 20;
constexpr const char* kEmailPattern =
    R"(\b([a-zA-Z0-9%_.+\-]+)@([a-zA-Z0-9.\-]+?\.[a-zA-Z]{2,6})\b)";

// The button shows the picture inside a circle as wide as itself.
graphics::ImagePtr roundPicture(const graphics::ImagePtr& image, ui::Size size) {
    if (!image) return nullptr;
    graphics::Painter painter(size);
    const ui::Rect bounds{0, 0, size.width, size.height};
    // The clip is the ellipse inscribed in the given size, so it is a circle for a square size
    // such as 80 by 80.
    painter.clipToPath(graphics::Path::ellipse(bounds));
    painter.drawImage(*image, bounds);
    return painter.makeImage();
}

std::string paramText(const foundation::Dictionary& params, std::string_view key) {
    const foundation::Value& value = params.get(key);
    // A missing or null key adds an empty string to the digest rather than failing.
    return value.isNull() ? std::string() : value.textForm();
}

// The digest the service checks a registration with.
std::string securityKey(const foundation::Dictionary& params, const std::string& time) {
    // The parts are joined in a fixed order: udid, key, time, devicetype, version and then the
    // constant; changing the order changes the digest.
    return NSStringHelper::md5(paramText(params, "udid") + paramText(params, "key") + time +
                               paramText(params, "devicetype") + paramText(params, "version") +
                               ZTLoginSettings::registerSecurityConstant());
}

}  // namespace

ZTRegistreZentavoController::ZTRegistreZentavoController()
    : ui::ViewController("ZTRegistreZentavoController") {
    ZT_LINK_INTERFACE(ZTRegistreZentavoController);
}

bool ZTRegistreZentavoController::isNicknameOk(std::string_view nickname) {
    return foundation::utf16Length(nickname) >= kShortestNickname;
}

bool ZTRegistreZentavoController::isEmailOk(std::string_view email) {
    UErrorCode status = U_ZERO_ERROR;
    // Compiled once on first use; if compilation fails, the pattern stays null and every address
    // is rejected.
    static const std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(kEmailPattern), 0, status));
    if (!pattern) return false;
    // Reset because status still holds the compile result, and ICU calls do nothing when handed a
    // failure status.
    status = U_ZERO_ERROR;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(email);
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    if (U_FAILURE(status) || !matcher) return false;
    const bool found = matcher->find(status);
    return U_SUCCESS(status) && found;
}

bool ZTRegistreZentavoController::isPasswordOk(std::string_view password) {
    const std::size_t length = foundation::utf16Length(password);
    return length >= kShortestPassword && length <= kLongestPassword;
}

// The keyboard goes to the first field once the sheet is on screen (a field
// outside a window cannot take it).
void ZTRegistreZentavoController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    nicknameTextField_->becomeFirstResponder();
}

void ZTRegistreZentavoController::viewDidLoad() {
    auto self = std::static_pointer_cast<ZTRegistreZentavoController>(shared_from_this());
    std::weak_ptr<ZTRegistreZentavoController> weak = self;
    // chooseAvatarButton_ and tableView_ are used only if set; without them the screen still
    // builds its fields and bar buttons.
    if (chooseAvatarButton_) {
        chooseAvatarButton_->setClipsToBounds(true);
        // The interface's own normal image is redrawn round at load, the same way a picked avatar
        // is later.
        chooseAvatarButton_->setImage(
            roundPicture(chooseAvatarButton_->imageForState(ui::ControlStateNormal),
                         chooseAvatarButton_->bounds().size),
            ui::ControlStateNormal);
    }
    if (tableView_) {
        tableView_->setTableHeaderView(headerView_);
        tableView_->setScrollEnabled(false);
        // The controller is its table's data source and delegate, and only weak pointers are
        // handed over.
        tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
        tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    }
    registerButtonItem_ =
        std::make_shared<ui::BarButtonItem>("注册", ui::BarButtonItemStyle::Done, [weak] {
            if (auto screen = weak.lock()) screen->registerButtonPressed();
        });
    // Starts disabled; updateChecks turns it on once all three fields pass.
    registerButtonItem_->setEnabled(false);
    navigationItem().setRightBarButtonItem(registerButtonItem_);
    setTitle("注册岚舟帐号");
    auto* nav = navigationController();
    if (nav && nav->viewControllers().size() == 1) {
        navigationItem().setLeftBarButtonItem(
            std::make_shared<ui::BarButtonItem>("取消", ui::BarButtonItemStyle::Plain, [weak] {
                if (auto screen = weak.lock()) screen->doneButtonPressed();
            }));
    }
    makeFields();
    if (tableView_) tableView_->reloadData();
}

void ZTRegistreZentavoController::makeFields() {
    auto self = std::static_pointer_cast<ZTRegistreZentavoController>(shared_from_this());
    auto make = [&](const std::string& placeholder, ui::KeyboardType keyboard,
                    ui::ReturnKeyType returnKey, bool secure, int tag) {
        ZTLoginInputCell::Field spec;
        spec.placeholder = placeholder;
        spec.keyboard = keyboard;
        spec.returnKey = returnKey;
        spec.secure = secure;
        spec.tag = tag;
        auto field = ZTLoginInputCell::makeField(spec);
        field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
        // Each keystroke fires editChanged, so the register button follows the text as it is
        // typed, not only when a field ends editing.
        field->addTarget(self, &ZTRegistreZentavoController::editChanged, ui::EditingChanged);
        return field;
    };
    nicknameTextField_ = make("昵称(至少4个字符)", ui::KeyboardType::Default,
                              ui::ReturnKeyType::Next, false, kNicknameTag);
    emailTextField_ = make("请输入你的注册邮箱", ui::KeyboardType::EmailAddress,
                           ui::ReturnKeyType::Next, false, kEmailTag);
    passwordTextField_ = make("请输入你的密码(6到20个字符)", ui::KeyboardType::Default,
                              ui::ReturnKeyType::Done, true, kPasswordTag);
    // The cell order fixes the rows: nickname is row 0, e-mail row 1 and password row 2.
    cells_ = {ZTLoginInputCell::makeCell("昵称", nicknameTextField_),
              ZTLoginInputCell::makeCell("邮箱", emailTextField_),
              ZTLoginInputCell::makeCell("密码", passwordTextField_)};
}

std::shared_ptr<ui::TableViewCell> ZTRegistreZentavoController::cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<int>(cells_.size())) return nullptr;
    return cells_.at(path.row);
}

std::optional<ui::Float> ZTRegistreZentavoController::heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return ZTLoginInputCell::kRowHeight;
}

void ZTRegistreZentavoController::updateChecks() {
    _isUserNameOk = isNicknameOk(nicknameTextField_->text());
    _isEmailOk = isEmailOk(emailTextField_->text());
    _isPasswordOk = isPasswordOk(passwordTextField_->text());
    registerButtonItem_->setEnabled(_isUserNameOk && _isEmailOk && _isPasswordOk);
}

void ZTRegistreZentavoController::editChanged(ui::Control&) {
    updateChecks();
}

void ZTRegistreZentavoController::textFieldDidEndEditing(ui::TextField&) {
    updateChecks();
}

bool ZTRegistreZentavoController::textFieldShouldReturn(ui::TextField& field) {
    if (field.tag() == kNicknameTag) {
        emailTextField_->becomeFirstResponder();
    } else if (field.tag() == kEmailTag) {
        passwordTextField_->becomeFirstResponder();
    } else if (field.tag() == kPasswordTag && registerButtonItem_->isEnabled()) {
        registerButtonPressed();
    }
    return true;
}

bool ZTRegistreZentavoController::textFieldShouldClear(ui::TextField&) {
    // Clearing any field disables the button at once; the next edit or end of editing rechecks it.
    registerButtonItem_->setEnabled(false);
    return true;
}

void ZTRegistreZentavoController::doneButtonPressed() {
    dismissViewController(true);
}

void ZTRegistreZentavoController::_didChooseAvatarImageButtonPressed() {
    // Both the anchor button and the header view are needed to place the sheet and the popover.
    if (!chooseAvatarButton_ || !headerView_) return;
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", std::dynamic_pointer_cast<ui::ActionSheetDelegate>(shared_from_this()));
    sheet->addButtonWithTitle("从本地图库载入");
    if (ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera)) {
        sheet->addButtonWithTitle("使用照相机拍摄");
    }
    sheet->showFromRect(chooseAvatarButton_->frame(), *headerView_, true);
}

void ZTRegistreZentavoController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet,
                                                                  int index) {
    // Buttons are told apart by title, not by index, because the camera entry may be missing;
    // these titles must match those added in _didChooseAvatarImageButtonPressed.
    const std::string title = sheet.buttonTitleAtIndex(index);
    if (title == "从本地图库载入") {
        showPicker(ui::ImagePickerSourceType::PhotoLibrary);
    } else if (title == "使用照相机拍摄") {
        showPicker(ui::ImagePickerSourceType::Camera);
    }
}

void ZTRegistreZentavoController::showPicker(ui::ImagePickerSourceType source) {
    if (!chooseAvatarButton_ || !headerView_) return;
    auto self = std::static_pointer_cast<ZTRegistreZentavoController>(shared_from_this());
    auto picker = std::make_shared<ui::ImagePickerController>();
    picker->setSourceType(source);
    picker->setAllowsEditing(true);
    picker->setDelegate(std::weak_ptr<ui::ImagePickerDelegate>(self));
    // Kept in imagePopoverController_ so it can be dismissed on a pick or a cancel; those paths
    // and the popover's own dismissal each reset it.
    imagePopoverController_ = std::make_shared<ui::PopoverController>(picker);
    imagePopoverController_->setDelegate(std::weak_ptr<ui::PopoverControllerDelegate>(self));
    imagePopoverController_->presentPopoverFromRect(chooseAvatarButton_->frame(), *headerView_,
                                                    ui::PopoverArrowUp, true);
}

void ZTRegistreZentavoController::imagePickerDidFinishPickingImage(ui::ImagePickerController&,
                                                                   graphics::ImagePtr image) {
    avatarImage_ = std::move(image);
    if (chooseAvatarButton_) {
        chooseAvatarButton_->setImage(
            roundPicture(avatarImage_, chooseAvatarButton_->bounds().size), ui::ControlStateNormal);
    }
    if (imagePopoverController_) imagePopoverController_->dismissPopover(true);
    imagePopoverController_.reset();
}

void ZTRegistreZentavoController::imagePickerDidCancel(ui::ImagePickerController&) {
    if (imagePopoverController_) imagePopoverController_->dismissPopover(true);
    imagePopoverController_.reset();
}

void ZTRegistreZentavoController::popoverControllerDidDismissPopover(ui::PopoverController&) {
    imagePopoverController_.reset();
}

// The picture travels as the file part "picture" (its bytes, not the path of
// a file on this device), and the file written on the way is not left
// behind.
std::optional<foundation::Bytes> ZTRegistreZentavoController::avatarJpeg() const {
    if (!avatarImage_) return std::nullopt;
    // The documents folder is created if missing so the JPEG can be written.
    foundation::files::createDirectories(documentsFolderPath());
    const std::string path = documentsFolderPath() + "/" + kAvatarFileName;
    // Scaled to kAvatarSide on both sides whatever the picked shape, then written at full quality.
    auto scaled = avatarImage_->scaledToSize({kAvatarSide, kAvatarSide});
    // A failure to scale or to write drops the picture, and registration goes on without it.
    if (!scaled || !scaled->writeJpeg(path, 1.0)) return std::nullopt;
    auto bytes = foundation::files::readFile(path);
    foundation::files::removeItem(path);
    return bytes;
}

void ZTRegistreZentavoController::registerButtonPressed() {
    tempUser_ = std::make_shared<ZTUser>();
    tempUser_->setUsername(nicknameTextField_->text());
    tempUser_->setPassword(passwordTextField_->text());
    tempUser_->setEmail(emailTextField_->text());

    foundation::Dictionary params = ZTAPIClient::generateParamsForCurrentDevice();
    params.set("email", emailTextField_->text());
    params.set("nickname", nicknameTextField_->text());
    params.set("password", passwordTextField_->text());
    // The picture is added if there is one, but it is not part of the digest.
    if (auto picture = avatarJpeg()) params.set("pictureData", foundation::Data{*picture});
    // Unix seconds as decimal text; the same string is sent and hashed, so the two always agree.
    const std::string time = std::to_string(static_cast<long long>(std::time(nullptr)));
    params.set("time", time);
    params.set("securitykey", securityKey(params, time));

    auto self = std::static_pointer_cast<ZTRegistreZentavoController>(shared_from_this());
    hud_ = ZTLoginOverlay::show("注册中...", true, self);
    ZTAPIClient::sharedClient().startRequest(
        ZTBuildSettings::mainAPIHost() + "/i/user/register.json", std::move(params), "POST", self,
        &ZTRegistreZentavoController::_registerCallback);
}

void ZTRegistreZentavoController::_registerCallback(const ZTAPIResponse& response,
                                                    const foundation::Dictionary&) {
    std::optional<foundation::Value> reply;
    if (response.body) {
        std::string_view text(reinterpret_cast<const char*>(response.body->data()),
                              response.body->size());
        reply = foundation::json::parse(text, foundation::json::Mode::Lenient);
    }
    const bool isDictionary = reply && reply->isDictionary();
    // A reply that is not a dictionary yields a null error, so the alert falls back to the network
    // message.
    const foundation::Value& error = isDictionary ? (*reply)["error"] : foundation::Value();
    // Success needs a dictionary reply, a succeeded response and no string "error"; an error of
    // any other type does not count as failure.
    if (isDictionary && response.succeeded && !error.isString()) {
        tempUser_->updateRegisterWithJSONDictionary(*reply);
        ZTAccountManager::sharedManager().setZentavoSnsAccount(tempUser_);
        if (hud_) ZTLoginOverlay::showDone(*hud_, "注册成功");
        hideHud();
        return;
    }
    // The overlay is hidden without animation and the user stays on the form, fields intact, to
    // try again.
    if (hud_) hud_->hide(false);
    ZTLoginOverlay::alert("注册失败", error.isString() ? *error.string() : "网络失败，请重试");
}

void ZTRegistreZentavoController::hideHud() {
    ZTLoginOverlay::finishAfterWait(hud_, weak_from_this(), [this] { done(); });
}

void ZTRegistreZentavoController::done() {
    // Holds a strong reference so the controller lives through its dismissal while the delegate is
    // told.
    auto keep = shared_from_this();
    dismissViewController(true);
    if (auto delegate = loginDelegate_.lock()) delegate->didRegister(tempUser_);
}

void ZTRegistreZentavoController::hudWasHidden(ui::ProgressOverlay& overlay) {
    ZTLoginOverlay::dropHidden(overlay, hud_);
}
