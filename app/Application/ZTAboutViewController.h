#pragma once
// The about page: the application's logo, name and version, and a manual
// check for a newer version through the version-check component. Made from
// its interface file "ZTAboutViewController" and shown as a form sheet by
// the settings page.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/VersionCheck.h"
#include "platform/ui/ViewController.h"

class ZTAboutViewController : public ui::ViewController, public ui::VersionCheckDelegate {
  public:
    ZTAboutViewController();
    ~ZTAboutViewController() override;

    void viewDidLoad() override;

    // Actions.
    void didBackClicked();
    void checkVersionUpdate();

    // ui::VersionCheckDelegate
    void versionCheckDidNotDetectNewVersion() override;

    const std::shared_ptr<ui::ImageView>& logoImageView() const { return logoImageView_; }
    const std::shared_ptr<ui::Label>& lblVersion() const { return lblVersion_; }
    // Outlets, connected by the interface file.
    void setLogoImageView(std::shared_ptr<ui::ImageView> view) { logoImageView_ = std::move(view); }
    void setLblVersion(std::shared_ptr<ui::Label> label) { lblVersion_ = std::move(label); }

  private:
    std::shared_ptr<ui::ImageView> logoImageView_;
    std::shared_ptr<ui::Label> lblVersion_;
};
