#pragma once
// The application in the headless host, talking to the stand-in service: a
// fresh data folder, the build's bundle (sample books, images), the main run
// loop on a manual clock, and the service's address in the settings.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/support/HostFixture.h"

class ZTAppDelegate;
class ZTSlideViewController;

namespace appfixture {

class ApplicationTest : public testsupport::HostTest {
  protected:
    ApplicationTest();
    ~ApplicationTest() override;

    // Shows a window of the screen's size in the headless host.
    void show(std::shared_ptr<ui::Window> shown);
    // Writes the window to ZT_SCREENSHOT_DIR/<name>.png when that is set.
    void screenshot(const std::string& name);

    // Launches the application through a new delegate, as the program does,
    // and shows its window; kept in `delegate`.
    void launchApplication();
    // The side-bar shell at the root of the delegate's window, or null.
    std::shared_ptr<ZTSlideViewController> shell() const;

    std::shared_ptr<ZTAppDelegate> delegate;
};

// The first view of the given type under `root`, depth first; null when none.
template <class T>
std::shared_ptr<T> findView(const std::shared_ptr<ui::View>& root,
                            const std::function<bool(const T&)>& match = {}) {
    if (!root) return nullptr;
    if (auto typed = std::dynamic_pointer_cast<T>(root); typed && (!match || match(*typed)))
        return typed;
    for (const auto& sub : root->subviews()) {
        if (auto found = findView<T>(sub, match)) return found;
    }
    return nullptr;
}

}  // namespace appfixture
