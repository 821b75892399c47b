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

// Points at the running test's log; the delegate and listener append to it, so each test sets it
// first and nulls it last.
std::vector<std::string>* heard = nullptr;

// Logs each delegate callback by a short name, in call order.
struct RecordingDelegate : host::ApplicationDelegate {
    void applicationDidBecomeActive(host::Application&) override { heard->push_back("active"); }
    void applicationWillEnterForeground(host::Application&) override {
        heard->push_back("foreground");
    }
    void applicationDidReceiveMemoryWarning(host::Application&) override {
        heard->push_back("memory");
    }
    void applicationWillResignActive(host::Application&) override { heard->push_back("resign"); }
    void applicationDidEnterBackground(host::Application&) override {
        heard->push_back("background");
    }
    void applicationWillTerminate(host::Application&) override { heard->push_back("terminate"); }
};

struct Listener {
    // Logs the notification's name, so posts and delegate calls interleave in one log.
    void onNotification(const foundation::Notification& note) { heard->push_back(note.name); }
};

TEST(ApplicationTest, ClosingWalksTheLifeCycleAndPostsItsNotifications) {
    std::vector<std::string> log;
    heard = &log;
    auto listener = std::make_shared<Listener>();
    auto& center = foundation::NotificationCenter::defaultCenter();
    for (const char* name : {host::kApplicationDidEnterBackgroundNotification,
                             host::kApplicationWillTerminateNotification}) {
        // Observes both names from any sender (null object).
        center.addObserver(listener, name, nullptr, &Listener::onNotification);
    }
    auto& app = host::Application::shared();
    // The shared application persists across tests, so it is reset here and again at 665.
    app.reset();
    auto delegate = std::make_shared<RecordingDelegate>();
    app.setDelegate(delegate);
    app.launch();
    // Launch's callbacks are dropped so only what terminate causes is compared.
    log.clear();

    app.terminate();
    app.terminate();  // a second close changes nothing

    // Closing from active resigns and enters the background first. The background notification
    // follows the delegate's background call. The terminate notification comes before the
    // delegate's terminate call.
    EXPECT_EQ(log, (std::vector<std::string>{"resign", "background",
                                             "UIApplicationDidEnterBackgroundNotification",
                                             "UIApplicationWillTerminateNotification",
                                             "terminate"}));
    // The observer is removed so later posts cannot reach a log that is gone.
    center.removeObserver(listener.get());
    app.reset();
    heard = nullptr;
}

// What the desktop window's events make of the life cycle: focus comes and
// goes without the background, a minimised window that had lost focus does
// not resign twice, and events that make no sense in a state are ignored.
TEST(ApplicationTest, FocusMinimisingAndMemoryWarningsReachTheDelegateInOrder) {
    using App = host::Application;
    struct Case {
        const char* name;
        std::vector<void (App::*)()> steps;
        std::vector<std::string> expected;
    };
    // In the background, becomeActive and resignActive change nothing. Closing while inactive
    // passes through the background without a second resign.
    const std::vector<Case> cases = {
        {"focus lost and regained", {&App::resignActive, &App::becomeActive}, {"resign", "active"}},
        {"minimised after losing focus",
         {&App::resignActive, &App::enterBackground, &App::enterForeground},
         {"resign", "background", "foreground", "active"}},
        {"focus while in the background", {&App::enterBackground, &App::becomeActive, &App::resignActive},
         {"resign", "background"}},
        {"memory warning", {&App::receiveMemoryWarning}, {"memory"}},
        {"closed while inactive", {&App::resignActive, &App::terminate},
         {"resign", "background", "terminate"}},
    };
    auto& app = App::shared();
    for (const auto& c : cases) {
        std::vector<std::string> log;
        heard = &log;
        app.reset();
        app.setDelegate(std::make_shared<RecordingDelegate>());
        app.launch();
        log.clear();
        // Each step calls an Application member through its pointer on the shared instance.
        for (auto step : c.steps) (app.*step)();
        EXPECT_EQ(log, c.expected) << c.name;
    }
    app.reset();
    heard = nullptr;
}

TEST(ApplicationTest, MemoryWarningIsPostedForCaches) {
    std::vector<std::string> log;
    heard = &log;
    auto listener = std::make_shared<Listener>();
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(listener, host::kApplicationDidReceiveMemoryWarningNotification, nullptr,
                       &Listener::onNotification);
    auto& app = host::Application::shared();
    app.reset();
    // Before launch, a memory warning posts nothing.
    app.receiveMemoryWarning();  // not running: nothing
    app.launch();
    app.receiveMemoryWarning();
    // Exactly one post, from the warning after launch.
    EXPECT_EQ(log, std::vector<std::string>{"UIApplicationDidReceiveMemoryWarningNotification"});
    center.removeObserver(listener.get());
    app.reset();
    heard = nullptr;
}

}  // namespace
