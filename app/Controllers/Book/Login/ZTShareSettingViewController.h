#pragma once
// The share settings: one keyed switch per share target (read-later and
// note services, social networks, e-mail and clipboard actions) and the
// default recipient address. A service switched on is signed in to; one
// switched off may be signed out; a social network switched on without its
// own account stored opens its sign-in screen. Portrait only.

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/KeyedSwitch.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextField.h"

class ZTShareSettingViewController : public ui::TableViewController,
                                     public ui::TextFieldDelegate,
                                     public ui::AlertViewDelegate {
  public:
    // The tags of the sign-out alerts.
    static constexpr int kEvernoteAlertTag = 100;
    static constexpr int kInstapaperAlertTag = 101;
    static constexpr int kReadItLaterAlertTag = 102;

    ZTShareSettingViewController();

    void viewDidLoad() override;

    // Actions.
    void didDonePressed();
    void switchButtonStateChange(ui::Control& sender);
    void didCancelLogin(const foundation::Notification& notification);

    // --- Table ---
    int numberOfSectionsInTableView(ui::TableView& tableView) override { return 4; }
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;

    void textFieldDidEndEditing(ui::TextField& field) override;
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) override;

    std::shared_ptr<ui::KeyedSwitch> operationSwitch() const { return operationSwitch_.lock(); }
    // The switch of a key, once its row has been shown.
    std::shared_ptr<ui::KeyedSwitch> switchForKey(const std::string& key);
    const std::shared_ptr<ui::TextField>& emailField() const { return emailField_; }

  private:
    void askToSignOut(const std::string& service, int tag);
    void openSignIn(const std::shared_ptr<ui::ViewController>& screen);
    void storeSwitch(ui::KeyedSwitch& keyed, bool on);

    std::weak_ptr<ui::KeyedSwitch> operationSwitch_;
    std::shared_ptr<ui::TextField> emailField_;
};
