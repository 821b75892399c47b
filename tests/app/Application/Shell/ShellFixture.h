#pragma once
// The side-bar shell as start-up builds it, in the headless host on a manual
// clock: a navigation controller around the shell, three recording children.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Application/Shell/ZTTabBarController.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/HostFixture.h"

namespace shelltest {

// A child that writes down what the shell sends it.
class RecordingChild : public ui::ViewController {
  public:
    explicit RecordingChild(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    void viewWillAppear(bool animated) override {
        journal_->push_back(name_ + ".willAppear(" + (animated ? "YES" : "NO") + ")");
    }
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation o, double d) override {
        journal_->push_back(name_ + ".willRotate(" + std::to_string(static_cast<int>(o)) + ")");
    }
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation o, double d) override {
        journal_->push_back(name_ + ".willAnimate(" + std::to_string(static_cast<int>(o)) + "," +
                            std::to_string(d).substr(0, 3) + ")");
    }
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation o) override {
        journal_->push_back(name_ + ".didRotate");
    }

  private:
    std::string name_;
    std::vector<std::string>* journal_;
};

class ShellTest : public testsupport::HostTest {
  protected:
    ShellTest();
    ~ShellTest() override;

    // Builds the shell with its three children and shows it in the window.
    void launch(ui::InterfaceOrientation orientation = ui::InterfaceOrientation::Portrait);
    // Taps the centre of a view (window coordinates).
    void tapView(const ui::View& view);
    void pressSideBar(int tag);
    // Writes a screenshot when ZT_SCREENSHOT_DIR names a folder.
    void screenshot(const std::string& name) { HostTest::screenshot(name); }
    std::vector<std::string> journalOf(const std::string& prefix) const;

    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ZTSlideViewController> shell;
    std::vector<std::shared_ptr<RecordingChild>> children;
    std::vector<std::string> journal;
};

}  // namespace shelltest
