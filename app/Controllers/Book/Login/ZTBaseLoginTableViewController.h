#pragma once
// The base of the sign-in screen: a one-section table of two input rows
// (user name, password), the sign-in button on the right of the bar and the
// typing rules that enable it. Nothing shows a plain instance.

#include <array>
#include <memory>
#include <string>

#include "app/Controllers/Book/Login/ZTLoginInputCell.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextField.h"

class ZTBaseLoginTableViewController : public ui::TableViewController,
                                       public ui::TextFieldDelegate {
  public:
    static constexpr int kRowCount = 2;
    static constexpr ui::Float kTopInset = 25;

    explicit ZTBaseLoginTableViewController(std::string nibName = {});

    void viewDidLoad() override;

    // The two input fields (made with the view's rows).
    std::shared_ptr<ui::TextField> usernameTextField();
    std::shared_ptr<ui::TextField> passwordTextField();

    // Actions.
    virtual void loginButtonPressed() {}
    void backButtonPressed();

    // --- Table ---
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    std::optional<ui::Float> heightForRowAtIndexPath(ui::TableView& tableView,
                                                     const ui::IndexPath& path) override;

    // --- Typing ---
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                       const std::string& replacement) override;
    // The return key: on to the password, or sign in from there.
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;

  protected:
    virtual std::string rowCaption(int row) const;
    virtual ZTLoginInputCell::Field rowField(int row) const;
    void setLoginButtonEnabled(bool enabled);
    bool isLoginButtonEnabled();

  private:
    std::shared_ptr<ui::TextField> field(int row);

    std::array<std::shared_ptr<ui::TextField>, kRowCount> fields_;
    std::array<std::shared_ptr<ui::TableViewCell>, kRowCount> cells_;
};
