#pragma once
// The application in the headless host, talking to the stand-in service: a
// fresh data folder, the build's bundle (sample books, images), the main run
// loop on a manual clock, and the service's address in the settings.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/TestSupport.h"
#include "tools/service/Service.h"

namespace appfixture {

class ApplicationTest : public ::testing::Test {
  protected:
    ApplicationTest();
    ~ApplicationTest() override;

    static service::Service& service();

    // Shows a window of the screen's size in the headless host.
    void show(std::shared_ptr<ui::Window> shown);
    // Runs the loop until the predicate holds; false after `seconds` of the clock.
    bool runUntil(const std::function<bool()>& done, double seconds = 30);
    // Runs until no request is in flight.
    bool settle(double seconds = 30);
    void advance(double seconds);
    void tapView(const ui::View& view);
    void tap(ui::Point at);
    // The topmost alert on screen, or null.
    static std::shared_ptr<ui::AlertView> visibleAlert();
    // Writes the window to ZT_SCREENSHOT_DIR/<name>.png when that is set.
    void screenshot(const std::string& name);
    // Drops every presented screen and alert, and the host.
    void closeEverything();

    testsupport::SandboxScope sandbox;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<host::HeadlessHost> host;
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
