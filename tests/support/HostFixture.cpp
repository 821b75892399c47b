/*
 * Carries out HostTest, the fixture that runs screens in a headless host on the UiTest window and
 * clock. showWindow replaces the host each time a window is shown. The run helpers lay the window
 * out after running the loop, so frames are current for taps and screenshots. closeEverything
 * releases stalled replies, settles, closes alerts and presented screens, then drops the host; the
 * destructor calls it before dropping the window.
 */
#include "tests/support/HostFixture.h"

#include <cstdlib>

#include "platform/foundation/Sandbox.h"
#include "platform/ui/ViewController.h"

namespace testsupport {

HostTest::HostTest() {
    // The sandbox member was built before this body ran and had set a fresh bundle folder; this
    // replaces it with the build's bundle, and the member restores the earlier one when it is
    // destroyed.
    foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
}

HostTest::~HostTest() {
    // The host goes first, inside closeEverything, and only then the window it was built on.
    closeEverything();
    window.reset();
}

void HostTest::useService(std::initializer_list<const char*> hostVariables) {
    service_.reset();
    service_.emplace(hostVariables);
}

void HostTest::openWindow() {
    auto made = std::make_shared<ui::Window>();
    made->makeKeyAndVisible();
    showWindow(std::move(made));
}

void HostTest::showWindow(std::shared_ptr<ui::Window> shown) {
    window = std::move(shown);
    host = std::make_unique<host::HeadlessHost>(window);
}

bool HostTest::runUntil(const std::function<bool()>& done, double seconds) {
    const bool ok = runLoopUntil(done, seconds);
    // Lays out even when the wait timed out, so the checks that follow see current frames.
    if (window) window->layoutPass();
    return ok;
}

bool HostTest::settle(double seconds) {
    // With no extra wait set, only the HTTP queue has to be empty.
    return runUntil([&] { return networkIdle() && (!idle_ || idle_()); }, seconds);
}

void HostTest::tap(ui::Point at, double after) {
    window->layoutPass();
    host->tap(at);
    host->advance(after);
}

void HostTest::tapView(const ui::View& view, double after) {
    window->layoutPass();
    // Taps the centre of the view, converted into the window's coordinates.
    tap(view.convertPointTo(view.bounds().center(), window.get()), after);
}

std::shared_ptr<ui::AlertView> HostTest::visibleAlert() {
    auto alerts = ui::AlertView::visibleAlerts();
    // The last of the visible alerts is taken as the topmost.
    return alerts.empty() ? nullptr : alerts.back();
}

graphics::ImagePtr HostTest::screenshot(const std::string& name) {
    window->layoutPass();
    auto image = host->render();
    // Writes only when the variable is set and not empty and a render was made.
    if (const char* dir = std::getenv("ZT_SCREENSHOT_DIR"); dir && *dir && image)
        image->writePng(std::string(dir) + "/" + name + ".png");
    return image;
}

void HostTest::closeEverything(double closing) {
    // Without a host there is nothing left to close, so a second call, such as the one from the
    // destructor, does nothing.
    if (!host) return;
    if (service_) {
        service().releaseStalled();
        settle();
    }
    for (const auto& alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    if (auto root = ui::ViewController::rootViewController(*window);
        root && root->presentedViewController()) {
        root->dismissViewController(false);
    }
    // Gives dismissals and other closing work `closing` seconds of the clock before the host is
    // dropped.
    host->advance(closing);
    host.reset();
}

}  // namespace testsupport
