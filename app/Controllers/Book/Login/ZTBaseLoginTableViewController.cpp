/*
 * Shows a two-row login table (user name, then password), each row a ZTLoginInputCell around a
 * text field. The fields and cells are built on first use and cached per row, with the controller
 * as the fields' delegate. The "登录" bar button starts disabled. Edits turn it on only while both
 * fields are non-empty, and clearing a field turns it off. Return in the user name field moves
 * focus to the password field. Return in the password field calls loginButtonPressed when the
 * button is on.
 */
#include "app/Controllers/Book/Login/ZTBaseLoginTableViewController.h"

#include "app/Supports/UI/UIBarButtonItemButtons.h"
#include "platform/foundation/Utf16.h"
#include "platform/ui/NavigationController.h"

namespace {

// The row numbers also serve as the fields' tags.
constexpr int kUsernameRow = 0;
constexpr int kPasswordRow = 1;

}  // namespace

ZTBaseLoginTableViewController::ZTBaseLoginTableViewController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {}

void ZTBaseLoginTableViewController::viewDidLoad() {
    // The button's handler holds the controller weakly, so the navigation item does not own the
    // controller.
    std::weak_ptr<ZTBaseLoginTableViewController> weak =
        std::static_pointer_cast<ZTBaseLoginTableViewController>(shared_from_this());
    auto item = UIBarButtonItemButtons::buttonWithTitle("登录", [weak](ui::Control&) {
        if (auto self = weak.lock()) self->loginButtonPressed();
    });
    item->setEnabled(false);
    navigationItem().setRightBarButtonItem(item);
    tableView()->setContentInset({kTopInset, 0, 0, 0});
    tableView()->reloadData();
}

std::shared_ptr<ui::TextField> ZTBaseLoginTableViewController::usernameTextField() {
    return field(kUsernameRow);
}

std::shared_ptr<ui::TextField> ZTBaseLoginTableViewController::passwordTextField() {
    return field(kPasswordRow);
}

// fields_.at throws std::out_of_range for a row outside fields_. Each field is made once, so the
// cell and both accessors share it.
std::shared_ptr<ui::TextField> ZTBaseLoginTableViewController::field(int row) {
    auto& slot = fields_.at(row);
    if (!slot) {
        slot = ZTLoginInputCell::makeField(rowField(row));
        slot->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    }
    return slot;
}

void ZTBaseLoginTableViewController::backButtonPressed() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

std::string ZTBaseLoginTableViewController::rowCaption(int row) const {
    // Every row other than the user name row gets the password caption.
    return row == kUsernameRow ? "用户名    :" : "密   码    :";
}

ZTLoginInputCell::Field ZTBaseLoginTableViewController::rowField(int row) const {
    ZTLoginInputCell::Field spec;
    spec.tag = row;
    spec.x = 100;
    spec.width = 350;
    if (row == kUsernameRow) {
        spec.placeholder = "请您输入用户名(昵称)";
    } else {
        spec.placeholder = "请输入你的密码";
        // Only the password row gets the Done return key and secure entry.
        spec.returnKey = ui::ReturnKeyType::Done;
        spec.secure = true;
    }
    return spec;
}

int ZTBaseLoginTableViewController::numberOfRowsInSection(ui::TableView&, int) {
    return kRowCount;
}

std::shared_ptr<ui::TableViewCell> ZTBaseLoginTableViewController::cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& path) {
    // Each cell is cached per row, so a reload reuses it together with the text it holds.
    if (path.row < 0 || path.row >= kRowCount) return nullptr;
    auto& cell = cells_.at(path.row);
    if (!cell) cell = ZTLoginInputCell::makeCell(rowCaption(path.row), field(path.row));
    return cell;
}

std::optional<ui::Float> ZTBaseLoginTableViewController::heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return ZTLoginInputCell::kRowHeight;
}

void ZTBaseLoginTableViewController::setLoginButtonEnabled(bool enabled) {
    if (const auto& item = navigationItem().rightBarButtonItem()) item->setEnabled(enabled);
}

bool ZTBaseLoginTableViewController::isLoginButtonEnabled() {
    const auto& item = navigationItem().rightBarButtonItem();
    return item && item->isEnabled();
}

// The change has not happened yet, so the edited field's new length is
// estimated from the change (a deletion counts as one unit less).
bool ZTBaseLoginTableViewController::shouldChangeCharactersInRange(ui::TextField& edited,
                                                                   ui::TextRange,
                                                                   const std::string& replacement) {
    // Suppose the user name is "ab" and the password is empty. Typing "x" into the password gives
    // 0+1=1, and the button turns on. Deleting from a one-letter user name gives 1-1=0, and the
    // button turns off.
    auto lengthOf = [&](const std::shared_ptr<ui::TextField>& f) -> long {
        long length = static_cast<long>(foundation::utf16Length(f->text()));
        if (f.get() != &edited) return length;
        return replacement.empty()
                   ? length - 1
                   : length + static_cast<long>(foundation::utf16Length(replacement));
    };
    setLoginButtonEnabled(lengthOf(usernameTextField()) > 0 && lengthOf(passwordTextField()) > 0);
    return true;
}

bool ZTBaseLoginTableViewController::textFieldShouldReturn(ui::TextField& returned) {
    if (&returned == usernameTextField().get()) {
        passwordTextField()->becomeFirstResponder();
    } else if (&returned == passwordTextField().get() && isLoginButtonEnabled()) {
        loginButtonPressed();
    }
    // Returning true always lets the return key proceed.
    return true;
}

bool ZTBaseLoginTableViewController::textFieldShouldClear(ui::TextField&) {
    // Clearing either field leaves it empty, so the button cannot stay on.
    setLoginButtonEnabled(false);
    return true;
}
