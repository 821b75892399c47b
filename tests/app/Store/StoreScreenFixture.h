#pragma once
// The store's screens in the headless host on a manual clock, in a fresh
// sandbox whose bundle is the build's bundle, talking to the stand-in
// service (started once for the program) on its own catalogue.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/GridView.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/HostFixture.h"

namespace storescreen {

class StoreScreenTest : public testsupport::HostTest {
  protected:
    StoreScreenTest();
    ~StoreScreenTest() override;

    // Requests the stand-in received on a path since the last clear.
    std::size_t requestCount(const std::string& path) const;
    // The "pi" of each request on the path, in order.
    std::vector<std::string> pagesAsked(const std::string& path) const;
    // Forgets what the shared managers keep in memory, as a new launch would.
    static void forgetMemoryState();
    // Shows the screen as the root of a navigation controller in the window.
    std::shared_ptr<ui::NavigationController> show(std::shared_ptr<ui::ViewController> screen);
    // Waits until every cell on screen shows its cover from the stand-in.
    bool coversLoaded(const ui::GridView& grid);
    // Pulls the grid to the vertical offset and lets go there.
    static void pullAndRelease(ui::GridView& grid, ui::Float offsetY);
};

}  // namespace storescreen
