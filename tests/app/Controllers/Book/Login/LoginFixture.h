#pragma once
// The sign-in screens in the headless host, talking to the stand-in
// service: a fresh sandbox whose bundle is the build's bundle, the main run
// loop on a manual clock, a presenting screen that records what the
// sign-in screens tell it, and an empty account store.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Controllers/Book/Login/ZTLoginViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "tests/support/HostFixture.h"

namespace loginfixture {

// What the presenter heard, in order.
class Presenter : public ZTLoginViewDelegate {
  public:
    void didLogin(const std::shared_ptr<ZTUser>& user) override;
    void didRegister(const std::shared_ptr<ZTUser>& user) override;

    std::vector<std::string> calls;
    std::shared_ptr<ZTUser> user;
    // Whether the signed-in screen had already left the screen.
    std::vector<bool> closedBeforeCall;
    std::shared_ptr<ui::ViewController> root;
};

class LoginTest : public testsupport::HostTest {
  protected:
    // The registration digest's constant while the tests run.
    static constexpr const char* kSecurityConstant = "test-constant-17c";
    static constexpr const char* kConsumerKey = "test-consumer";
    static constexpr const char* kConsumerSecret = "test-consumer-secret";

    LoginTest();
    ~LoginTest() override;

    // Shows the screen inside a navigation controller as a form sheet.
    void present(const std::shared_ptr<ui::ViewController>& screen);
    bool isPresenting() const { return presenter->root->presentedViewController() != nullptr; }
    void type(const std::string& text) { host->typeText(text); }
    // Writes the window to ZT_SCREENSHOT_DIR/<name>.png when that is set.
    void screenshot(const std::string& name) { ASSERT_TRUE(HostTest::screenshot(name)); }
    std::string documents() const;
    std::string accountFileText() const;

    std::shared_ptr<Presenter> presenter = std::make_shared<Presenter>();
};

}  // namespace loginfixture
