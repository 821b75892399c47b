#pragma once
// The base of the fixtures that run the application's screens in the
// headless host: a fresh sandbox whose bundle is the build's bundle, the
// emptied run loop on a manual clock, a window, and on demand the stand-in
// service. Each test ends with every request answered, alerts and presented
// screens closed and the host gone.

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiFixture.h"

namespace testsupport {

class HostTest : public UiTest {
  protected:
    HostTest();
    ~HostTest() override;

    static service::Service& service() { return standInService(); }
    // The stand-in, cleared, with the named host variables pointing at it
    // for the rest of the test.
    void useService(std::initializer_list<const char*> hostVariables = {"ZT_MAIN_API_HOST",
                                                                        "ZT_CONVERSION_HOST"});
    // settle() waits for this too (work queues of the layers under test).
    void settleAlsoWaitsFor(std::function<bool()> idle) { idle_ = std::move(idle); }

    // A new window of the screen's size, key and visible, in a new host.
    void openWindow();
    // The given window in a new host.
    void showWindow(std::shared_ptr<ui::Window> shown);

    // Runs the loop until the predicate holds (false after `seconds` of the
    // clock), then lays the window out.
    bool runUntil(const std::function<bool()>& done, double seconds = 30);
    // Runs until no request is in flight and the extra wait holds.
    bool settle(double seconds = 30);
    void advance(double seconds) { host->advance(seconds); }
    // A tap at the point, then `after` seconds (past the wait for a second tap).
    void tap(ui::Point at, double after = 0.4);
    void tapView(const ui::View& view, double after = 0.4);
    // The topmost alert on screen, or null.
    static std::shared_ptr<ui::AlertView> visibleAlert();
    // The window as drawn; written to ZT_SCREENSHOT_DIR/<name>.png when that is set.
    graphics::ImagePtr screenshot(const std::string& name);
    // Lets stalled replies go and settles, closes alerts and presented
    // screens, runs `closing` seconds and drops the host.
    void closeEverything(double closing = 1);

    testsupport::SandboxScope sandbox;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<host::HeadlessHost> host;

  private:
    std::function<bool()> idle_;
    std::optional<StandInScope> service_;
};

}  // namespace testsupport
