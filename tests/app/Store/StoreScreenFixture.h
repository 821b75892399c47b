#pragma once
// The store's screens in the headless host on a manual clock, in a fresh
// sandbox whose bundle is the build's bundle, talking to the stand-in
// service (started once for the program) on its own catalogue.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/TestSupport.h"
#include "tools/service/Service.h"

namespace storescreen {

class StoreScreenTest : public ::testing::Test {
  protected:
    StoreScreenTest();
    ~StoreScreenTest() override;

    static service::Service& service();
    // Runs the loop until every request is answered and every parse job has run.
    bool settle();
    bool runUntil(const std::function<bool()>& done, double seconds = 30);
    void advance(double seconds) { host->advance(seconds); }
    // Requests the stand-in received on a path since the last clear.
    std::size_t requestCount(const std::string& path) const;
    // The "pi" of each request on the path, in order.
    std::vector<std::string> pagesAsked(const std::string& path) const;
    // Writes a screenshot when ZT_SCREENSHOT_DIR names a folder; the image.
    graphics::ImagePtr screenshot(const std::string& name);
    // Forgets what the shared managers keep in memory, as a new launch would.
    static void forgetMemoryState();
    // Shows the screen as the root of a navigation controller in the window.
    std::shared_ptr<ui::NavigationController> show(std::shared_ptr<ui::ViewController> screen);
    // Waits until every cell on screen shows its cover from the stand-in.
    bool coversLoaded(const ui::GridView& grid);
    // Pulls the grid to the vertical offset and lets go there.
    static void pullAndRelease(ui::GridView& grid, ui::Float offsetY);

    testsupport::SandboxScope sandbox;
    std::shared_ptr<foundation::ManualClock> clock = std::make_shared<foundation::ManualClock>();
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<host::HeadlessHost> host;
};

}  // namespace storescreen
