/*
 * Declares a single controller that is its own table source and the delegate of its text fields,
 * picture action sheet, image picker, popover and progress overlay, so every callback of the form
 * reaches this one object. The interface file hands over the picture button, header and table
 * through the outlet setters. The table's three rows keep their cells in cells_. Three flags hold
 * each field's last check result. The picked image, the progress overlay and the temporary user
 * are kept as members between the picture step, the registration request and its callback.
 */
#pragma once
// The registration screen: nickname, e-mail, password and an optional
// picture. The registration button is enabled only while all three fields
// pass their checks; the service's new user becomes the own account, the
// screen closes and tells its delegate. Shown inside a navigation
// controller as a form sheet.

#include <memory>
#include <string>
#include <string_view>

#include "app/Controllers/Book/Login/ZTLoginViewDelegate.h"
#include "app/DataProvider/ZTAPIResponse.h"
#include "app/DataProvider/ZTUser.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

class ZTRegistreZentavoController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::TextFieldDelegate,
                                    public ui::ActionSheetDelegate,
                                    public ui::ImagePickerDelegate,
                                    public ui::PopoverControllerDelegate,
                                    public ui::ProgressOverlayDelegate {
  public:
    // The three tags are distinct, so the shared text field callbacks can tell the nickname,
    // e-mail and password fields apart by tag alone.
    static constexpr int kNicknameTag = 100;
    static constexpr int kEmailTag = 101;
    static constexpr int kPasswordTag = 102;
    // Side of the square copy that avatarJpeg encodes, matching the 120 × 120 named there.
    static constexpr ui::Float kAvatarSide = 120;
    static constexpr const char* kAvatarFileName = "postViewCaptureImage.jpg";

    // Loads the interface file "ZTRegistreZentavoController".
    ZTRegistreZentavoController();

    // The field checks; lengths count UTF-16 code units.
    static bool isNicknameOk(std::string_view nickname);
    static bool isEmailOk(std::string_view email);
    static bool isPasswordOk(std::string_view password);

    // Kept as a weak pointer, so the screen never keeps its delegate alive. loginDelegate()
    // returns null once the delegate is gone, and callers must check for that.
    void setLoginDelegate(std::weak_ptr<ZTLoginViewDelegate> delegate) {
        loginDelegate_ = std::move(delegate);
    }
    std::shared_ptr<ZTLoginViewDelegate> loginDelegate() const { return loginDelegate_.lock(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // Accepts every orientation.
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }

    // Actions.
    void registerButtonPressed();
    void doneButtonPressed();
    void _didChooseAvatarImageButtonPressed();
    void editChanged(ui::Control& sender);

    // Receives the service's answer together with the parameters the registration request was sent
    // with.
    void _registerCallback(const ZTAPIResponse& response, const foundation::Dictionary& params);
    void done();
    void hideHud();

    // --- Table ---
    int numberOfRowsInSection(ui::TableView& tableView, int section) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    std::optional<ui::Float> heightForRowAtIndexPath(ui::TableView& tableView,
                                                     const ui::IndexPath& path) override;

    // --- Fields ---
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;

    // --- Picture ---
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void imagePickerDidFinishPickingImage(ui::ImagePickerController& picker,
                                          graphics::ImagePtr image) override;
    void imagePickerDidCancel(ui::ImagePickerController& picker) override;
    void popoverControllerDidDismissPopover(ui::PopoverController& popover) override;

    void hudWasHidden(ui::ProgressOverlay& overlay) override;

    // Outlets of the interface file.
    void setChooseAvatarButton(std::shared_ptr<ui::Button> button) {
        chooseAvatarButton_ = std::move(button);
    }
    void setHeaderView(ui::ViewPtr view) { headerView_ = std::move(view); }
    void setTableView(std::shared_ptr<ui::TableView> table) { tableView_ = std::move(table); }

    const std::shared_ptr<ui::Button>& chooseAvatarButton() const { return chooseAvatarButton_; }
    const ui::ViewPtr& headerView() const { return headerView_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::PopoverController>& imagePopoverController() const {
        return imagePopoverController_;
    }
    const std::shared_ptr<ui::BarButtonItem>& registerButtonItem() const {
        return registerButtonItem_;
    }
    const std::shared_ptr<ui::TextField>& nicknameTextField() const { return nicknameTextField_; }
    const std::shared_ptr<ui::TextField>& emailTextField() const { return emailTextField_; }
    const std::shared_ptr<ui::TextField>& passwordTextField() const { return passwordTextField_; }
    const graphics::ImagePtr& avatarImage() const { return avatarImage_; }
    const std::shared_ptr<ui::ProgressOverlay>& hud() const { return hud_; }
    const std::shared_ptr<ZTUser>& tempUser() const { return tempUser_; }
    bool isUploadLocalData() const { return isUploadLocalData_; }
    void setIsUploadLocalData(bool on) { isUploadLocalData_ = on; }

  private:
    void makeFields();
    void updateChecks();
    // The chosen picture as the JPEG bytes of its 120 × 120 copy; nothing
    // without a picture or when it cannot be written.
    std::optional<foundation::Bytes> avatarJpeg() const;
    void showPicker(ui::ImagePickerSourceType source);

    std::shared_ptr<ui::Button> chooseAvatarButton_;
    ui::ViewPtr headerView_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::PopoverController> imagePopoverController_;
    std::shared_ptr<ui::BarButtonItem> registerButtonItem_;
    std::shared_ptr<ui::TextField> nicknameTextField_;
    std::shared_ptr<ui::TextField> passwordTextField_;
    std::shared_ptr<ui::TextField> emailTextField_;
    ui::Color defaultBkColor_;
    graphics::ImagePtr avatarImage_;
    std::shared_ptr<ui::ProgressOverlay> hud_;
    std::shared_ptr<ZTUser> tempUser_;
    std::weak_ptr<ZTLoginViewDelegate> loginDelegate_;
    // One result per field, filled from the static checks; per the comment above, the registration
    // button is usable only while all three are true.
    bool _isUserNameOk = false;
    bool _isEmailOk = false;
    bool _isPasswordOk = false;
    bool isUploadLocalData_ = false;
    // Cells of the three rows, indexed by row number. Three rows make indexes 0 to 2 the only
    // ones.
    std::array<std::shared_ptr<ui::TableViewCell>, 3> cells_;
};
