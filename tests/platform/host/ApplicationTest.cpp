// The application's life cycle: the delegate's order and the notifications
// that screens and caches observe.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/host/Application.h"
#include "platform/host/ApplicationDelegate.h"

namespace {

std::vector<std::string>* heard = nullptr;

struct RecordingDelegate : host::ApplicationDelegate {
    void applicationWillResignActive(host::Application&) override { heard->push_back("resign"); }
    void applicationDidEnterBackground(host::Application&) override {
        heard->push_back("background");
    }
    void applicationWillTerminate(host::Application&) override { heard->push_back("terminate"); }
};

struct Listener {
    void onNotification(const foundation::Notification& note) { heard->push_back(note.name); }
};

TEST(ApplicationTest, ClosingWalksTheLifeCycleAndPostsItsNotifications) {
    std::vector<std::string> log;
    heard = &log;
    auto listener = std::make_shared<Listener>();
    auto& center = foundation::NotificationCenter::defaultCenter();
    for (const char* name : {host::kApplicationDidEnterBackgroundNotification,
                             host::kApplicationWillTerminateNotification}) {
        center.addObserver(listener, name, nullptr, &Listener::onNotification);
    }
    auto& app = host::Application::shared();
    app.reset();
    auto delegate = std::make_shared<RecordingDelegate>();
    app.setDelegate(delegate);
    app.launch();
    log.clear();

    app.terminate();
    app.terminate();  // a second close changes nothing

    EXPECT_EQ(log, (std::vector<std::string>{"resign", "background",
                                             "UIApplicationDidEnterBackgroundNotification",
                                             "UIApplicationWillTerminateNotification",
                                             "terminate"}));
    center.removeObserver(listener.get());
    app.reset();
    heard = nullptr;
}

}  // namespace
