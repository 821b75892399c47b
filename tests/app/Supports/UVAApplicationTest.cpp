/*
 * Exercises the application support helpers against a sandboxed bundle and home: the version
 * string built from Info.plist, run and quit counters that spot a run which ended without the
 * terminate notification, and the error log that dispatching a system-error event writes. It also
 * covers event dispatch to listeners that may be gone, the text form of an event and the device
 * summary. Run statistics and the error log share state: a logged error and an unquit run both
 * make hasCrashOfLastRunning report true.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Supports/NSObjectEventDispatcher.h"
#include "app/Supports/NSObjectUVABase.h"
#include "app/Supports/UIApplicationUVABase.h"
#include "app/Supports/UIDeviceUVABase.h"
#include "app/Supports/UVAEvent.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestSupport.h"

using namespace UIApplicationUVABase;
using foundation::Dictionary;
using foundation::Value;

namespace {

// Plain sender object; its class name is what the error log records as the sender.
struct Reporter {
    int id = 0;
};

// Collects one "name:data" string for each event it hears, in arrival order.
struct Listener {
    std::vector<std::string> heard;
};

// Replaces the bundle's Info.plist so each case is read afresh; the ASSERT ends the calling test
// only through this helper's return, so callers go on after a failed write.
void writeInfo(const testsupport::SandboxScope& sandbox, const Dictionary& info) {
    ASSERT_TRUE(foundation::propertylist::writeFile(sandbox.bundle() + "/Info.plist", info));
}

// Builds an event under kSystemErrorEventName whose data carries exactly the name and reason
// fields the log entry is checked for.
std::shared_ptr<UVAEvent> systemError(const char* reason) {
    auto event = UVAEvent::eventWithName(kSystemErrorEventName);
    event->setData(Dictionary{{"name", "NSRangeException"}, {"reason", reason}});
    return event;
}

}  // namespace

TEST(UIApplicationUVABase, VersionStringAddsAPositiveShortVersion) {
    testsupport::SandboxScope sandbox;
    // With no Info.plist at all the version string is empty.
    EXPECT_EQ(versionString(), "");
    const std::tuple<Value, Value, const char*> cases[] = {{"120", "2", "120.2"},
                                                           {"120", "0", "120"},
                                                           {"120", "beta", "120"},
                                                           {"120", Value(), "120"},
                                                           {"1.0.3", "3", "1.0.3.3"}};
    for (const auto& [version, shortVersion, expected] : cases) {
        Dictionary info{{"CFBundleVersion", version}};
        // A null Value marks the case that writes no short-version key at all.
        if (!shortVersion.isNull()) info.set("CFBundleShortVersionString", shortVersion);
        writeInfo(sandbox, info);
        EXPECT_EQ(versionString(), expected);
    }
}

TEST(UIApplicationUVABase, RunStatisticsDetectAnUncleanEnd) {
    testsupport::SandboxScope sandbox;
    EXPECT_EQ(appDir(), sandbox.bundle());
    EXPECT_EQ(cacheDir(), sandbox.home() + "/Library/Caches");
    // The first counted run has no earlier run to judge, so no crash is reported.
    wantsDetectRunStat();
    EXPECT_EQ(runCount(), 1);
    EXPECT_FALSE(hasCrashOfLastRunning());
    // The terminate notification is what counts a quit; without it a run stays unmatched.
    foundation::NotificationCenter::defaultCenter().post(kWillTerminateNotification);
    EXPECT_EQ(quitCount(), 1);

    wantsDetectRunStat();  // the second run ended cleanly before this one
    foundation::NotificationCenter::defaultCenter().post(kWillTerminateNotification);
    wantsDetectRunStat();  // ... but this third run is left without a quit
    // The fourth run sees four runs against two quits: the run before it, the third, never quit,
    // so a crash is reported.
    wantsDetectRunStat();
    EXPECT_EQ(runCount(), 4);
    EXPECT_EQ(quitCount(), 2);
    EXPECT_TRUE(hasCrashOfLastRunning());
    // The counts are on disk at once.
    foundation::UserDefaults fresh(foundation::Sandbox::preferences());
    EXPECT_EQ(fresh.integerForKey("UVARunCount"), 4);
    EXPECT_EQ(fresh.integerForKey("UVAQuitCount"), 2);
}

TEST(UIApplicationUVABase, ReportedErrorsGoToTheLog) {
    testsupport::SandboxScope sandbox;
    // Fixes the clock at the given Date so ErrorTime can be compared exactly.
    foundation::DateFormatScope clock(foundation::Date{1299334029});
    std::string path = systemErrorPath();
    EXPECT_EQ(path, sandbox.home() + "/Documents/Logs/org.ztreader.SystemError");
    // Before any error is logged the file reads as an empty dictionary.
    EXPECT_EQ(foundation::propertylist::readFile(path), Value(Dictionary{}));
    // A run count of 1 alone does not report a crash; the logged errors below are what turn it
    // true.
    setRunCount(1);
    EXPECT_FALSE(hasCrashOfLastRunning());

    wantsDetectRunStat();
    Reporter reporter;
    NSObjectEventDispatcher::dispatchEvent(reporter, systemError("index 3 beyond bounds"));
    // Each dispatched system error adds its own entry, and the file is read straight after with no
    // loop run, so the writes are done at dispatch time.
    NSObjectEventDispatcher::dispatchEvent(reporter, systemError("index 4 beyond bounds"));

    auto log = foundation::propertylist::readFile(path);
    ASSERT_TRUE(log && log->isDictionary());
    ASSERT_EQ(log->dictionary()->size(), 2u);
    // The entry at begin() is the first error's, as its reason shows.
    const Value& entry = log->dictionary()->begin()->second;
    EXPECT_EQ(entry["ErrorSender"], Value("(anonymous namespace)::Reporter"));
    EXPECT_EQ(entry["ErrorName"], Value("NSRangeException"));
    EXPECT_EQ(entry["ErrorReason"], Value("index 3 beyond bounds"));
    // An event without userInfo leaves the ErrorUserInfo key out instead of writing an empty one.
    EXPECT_FALSE(entry.dictionary()->contains("ErrorUserInfo"));
    EXPECT_EQ(entry["ErrorTime"], Value(foundation::Date{1299334029}));
    EXPECT_TRUE(hasCrashOfLastRunning());
}

TEST(UVAEvent, DispatchReachesLiveListenersOnly) {
    auto listener = std::make_shared<Listener>();
    // Receives the listener itself along with the event, so the callback needs no capture of the
    // shared pointer.
    auto record = [](Listener& self, const UVAEvent& event) {
        self.heard.push_back(event.name() + ":" + event.data().textForm());
    };
    NSObjectEventDispatcher::listenToEventWithName(listener, "PageTurned", record);
    Reporter reporter;
    auto event = UVAEvent::eventWithName("PageTurned");
    event->setData(12);
    NSObjectEventDispatcher::dispatchEvent(reporter, event);
    // Dispatch stamps the sender and its class name onto the event it is given.
    EXPECT_EQ(event->sender(), &reporter);
    EXPECT_EQ(event->senderClassName(), NSObjectUVABase::className<Reporter>());
    // An event of another name must not reach the listener.
    NSObjectEventDispatcher::dispatchEvent(reporter, UVAEvent::eventWithName("Other"));
    // A foreign object posted under the event's name is not taken for an event.
    foundation::NotificationCenter::defaultCenter().post("PageTurned",
                                                         std::make_shared<Reporter>());
    // After stopping, the redispatch is not heard, so only the first dispatch shows up in heard.
    NSObjectEventDispatcher::stopListenToEventWithName(listener, "PageTurned");
    NSObjectEventDispatcher::dispatchEvent(reporter, event);
    EXPECT_EQ(listener->heard, std::vector<std::string>{"PageTurned:12"});

    NSObjectEventDispatcher::listenToEventWithName(listener, "PageTurned", record);
    // Dropping the only owner leaves the dispatcher with a dead listener; the dispatch below must
    // skip it rather than call record.
    listener.reset();
    NSObjectEventDispatcher::dispatchEvent(reporter, event);  // no one left to call
}

TEST(UVAEvent, Description) {
    auto event = UVAEvent::event();
    event->setName("Saved");
    // Without a sender the description shows "(null)" and leaves out the Data part.
    EXPECT_EQ(event->description(), "Event: Saved,Sender: (null)");
    event->setData("ok");
    EXPECT_EQ(event->description(), "Event: Saved,Sender: (null),Data: ok");
    Reporter reporter;
    // With a sender the description holds "<ClassName: 0x" and an address that changes each run,
    // so only the prefix is checked.
    event->setSender(&reporter, "Reporter");
    EXPECT_TRUE(event->description().starts_with("Event: Saved,Sender: <Reporter: 0x"));
    EXPECT_EQ(event->notification().name, "Saved");
    // The notification carries the event's name and, here, an empty userInfo.
    EXPECT_TRUE(event->notification().userInfo.empty());
}

TEST(UIDeviceUVABase, TrackInformationHasSixLines) {
    testsupport::SandboxScope sandbox;
    writeInfo(sandbox,
              Dictionary{{"CFBundleIdentifier", "org.ztreader"}, {"CFBundleVersion", "7"}});
    std::string info = UIDeviceUVABase::trackInformation();
    // Five newlines make six lines, the first two being the bundle identifier and version from
    // Info.plist.
    EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 5);
    EXPECT_TRUE(info.starts_with("org.ztreader\n7\n")) << info;
    EXPECT_GT(UIDeviceUVABase::availableMemory(), 0.0);
    // WIFI counts as connected exactly when a WIFI address can be found.
    EXPECT_EQ(UIDeviceUVABase::isWIFIConnected(), UIDeviceUVABase::WIFIAddress().has_value());
    EXPECT_TRUE(UIDeviceUVABase::isBackgroundSupported());
}
