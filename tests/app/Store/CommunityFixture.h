#pragma once
// The book page, comments, personal centre and feedback screens in the
// headless host on a manual clock, against the stand-in service (started
// once for the program on 127.0.0.1), in a fresh sandbox whose bundle is the
// build's bundle. Shared managers are emptied between tests.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/DataProvider/ZTAPIBook.h"
#include "app/DataProvider/ZTUser.h"
#include "platform/foundation/Clock.h"
#include "platform/graphics/Image.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Window.h"
#include "tests/support/TestSupport.h"
#include "tools/service/Service.h"

namespace community {

class CommunityTest : public ::testing::Test {
  protected:
    CommunityTest();
    ~CommunityTest() override;

    static service::Service& service();

    // Runs the main loop until the predicate holds; false after `seconds`.
    bool runUntil(const std::function<bool()>& predicate, double seconds = 10);
    // Until every request is answered and every parse job has run.
    bool settle();
    void advance(double seconds);
    void tap(ui::Point at);
    void tapView(const ui::View& view);
    // Writes a screenshot when ZT_SCREENSHOT_DIR names a folder; the image.
    graphics::ImagePtr screenshot(const std::string& name);

    // Signs the own account in as a user of the stand-in's catalogue.
    std::shared_ptr<ZTUser> signIn(const std::string& userId, const std::string& name);
    void signOut();
    // A store record of a catalogue book, as a store list sends it.
    std::shared_ptr<ZTAPIBook> catalogueBook(const std::string& id);

    testsupport::SandboxScope sandbox;
    std::shared_ptr<foundation::ManualClock> clock = std::make_shared<foundation::ManualClock>();
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<host::HeadlessHost> host;
};

// Views under `root` (depth-first) of the type with the text, or null.
ui::View* findText(ui::View& root, const std::string& text);
// The first subview of the type, depth-first.
template <class T>
T* findView(ui::View& root) {
    if (auto* hit = dynamic_cast<T*>(&root)) return hit;
    for (const auto& child : root.subviews()) {
        if (auto* hit = findView<T>(*child)) return hit;
    }
    return nullptr;
}

}  // namespace community
