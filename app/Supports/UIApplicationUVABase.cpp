/*
 * Implements the application helpers: folder lookups through the sandbox, version text from the
 * bundle's Info.plist, run and quit counters kept in the standard user defaults, and a
 * property-list log of reported system errors. wantsDetectRunStat adds one to the run count and
 * registers one process-wide observer. On termination that observer calls onQuit, which copies the
 * run count into the quit count. On a system-error event it calls needLogError, which appends an
 * entry to the log. hasCrashOfLastRunning compares the two counters and then looks at the error
 * log, so it means most after wantsDetectRunStat has counted the current run.
 */
#include "app/Supports/UIApplicationUVABase.h"

#include "app/Supports/NSObjectEventDispatcher.h"
#include "app/Supports/UVAEvent.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Uuid.h"

namespace UIApplicationUVABase {

namespace {

constexpr const char* kRunCountKey = "UVARunCount";
constexpr const char* kQuitCountKey = "UVAQuitCount";
constexpr const char* kErrorLogName = "org.ztreader.SystemError";

// Info.plist is read from disk on every call. An unreadable or non-dictionary file gives an empty
// dictionary, so later lookups see null values.
foundation::Dictionary infoDictionary() {
    auto info = foundation::propertylist::readFile(appDir() + "/Info.plist");
    if (!info || !info->isDictionary()) return {};
    return *info->dictionary();
}

// The defaults are synchronised at once so the count survives an abrupt end of the process. A
// failed save only logs a warning.
void storeCount(const char* key, std::int64_t count) {
    auto defaults = foundation::UserDefaults::standardUserDefaults();
    defaults->setObject(key, foundation::Value(count));
    if (!defaults->synchronize()) foundation::logWarning("cannot save the run statistics");
}

// Holds the run-statistics observations for the life of the process.
struct RunStatObserver {
    void quit(const foundation::Notification&) { onQuit(); }
};

// The function-local static makes the observer exist once. Because the same shared pointer is
// passed to removeObserver and addObserver, the notification-centre registration stays single.
std::shared_ptr<RunStatObserver>& runStatObserver() {
    static auto observer = std::make_shared<RunStatObserver>();
    return observer;
}

foundation::Dictionary readErrorLog(const std::string& path) {
    auto log = foundation::propertylist::readFile(path);
    if (!log || !log->isDictionary()) return {};
    return *log->dictionary();
}

void setIfPresent(foundation::Dictionary& entry, const char* key, const foundation::Value& value) {
    if (!value.isNull()) entry.set(key, value);
}

}  // namespace

std::string appDir() {
    return foundation::Sandbox::bundleResources();
}

std::string docDir() {
    return foundation::Sandbox::documents();
}

std::string cacheDir() {
    return foundation::Sandbox::caches();
}

std::string bundleVersion() {
    const foundation::Dictionary info = infoDictionary();
    const foundation::Value& version = info.get("CFBundleVersion");
    return version.isNull() ? std::string() : version.textForm();
}

std::string versionString() {
    auto info = infoDictionary();
    std::string version = bundleVersion();
    const foundation::Value& shortVersion = info.get("CFBundleShortVersionString");
    // Example: CFBundleVersion "3" and short version "2" give "3.2". A short version whose integer
    // reading is 0 or below leaves "3".
    if (shortVersion.intValue() > 0) version += "." + shortVersion.textForm();
    return version;
}

std::int64_t runCount() {
    return foundation::UserDefaults::standardUserDefaults()->integerForKey(kRunCountKey);
}

void setRunCount(std::int64_t count) {
    storeCount(kRunCountKey, count);
}

std::int64_t quitCount() {
    return foundation::UserDefaults::standardUserDefaults()->integerForKey(kQuitCountKey);
}

void setQuitCount(std::int64_t count) {
    storeCount(kQuitCountKey, count);
}

void wantsDetectRunStat() {
    setRunCount(runCount() + 1);
    auto& observer = runStatObserver();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Removing first keeps a second call from adding a second termination observation.
    center.removeObserver(observer);
    center.addObserver(observer, kWillTerminateNotification, nullptr, &RunStatObserver::quit);
    NSObjectEventDispatcher::listenToEventWithName(
        observer, kSystemErrorEventName,
        [](RunStatObserver&, const UVAEvent& event) { needLogError(event); });
}

void onQuit() {
    // After a clean end the quit count equals the run count.
    setQuitCount(runCount());
}

bool hasCrashOfLastRunning() {
    std::int64_t runs = runCount();
    // The current run is already counted, so a clean previous run left quits equal to runs - 1.
    // Example: runs 5 and quits 3 gives 3 < 4, so the previous run never reached onQuit. With runs
    // 1 there is no earlier run to judge.
    if (runs > 1 && quitCount() < runs - 1) return true;
    // Any entry ever logged also counts, because nothing here clears the log.
    return !readErrorLog(systemErrorPath()).empty();
}

std::string systemErrorPath() {
    std::string folder = docDir() + "/Logs";
    std::string path = folder + "/" + kErrorLogName;
    // The empty log is written only when the folder itself is missing. A missing file in an
    // existing folder is still read as an empty log by readErrorLog.
    if (!foundation::files::isDirectory(folder)) {
        foundation::files::createDirectories(folder);
        foundation::propertylist::writeFile(path, foundation::Dictionary{});
    }
    return path;
}

void needLogError(const UVAEvent& event) {
    std::string path = systemErrorPath();
    // Every call rewrites the whole log: it reads it, adds one entry and writes it back.
    foundation::Dictionary log = readErrorLog(path);
    const foundation::Value& exception = event.data();
    foundation::Dictionary entry;
    entry.set("ErrorSender", event.senderClassName());
    // Fields missing from the exception dictionary are left out rather than stored as null.
    setIfPresent(entry, "ErrorName", exception["name"]);
    setIfPresent(entry, "ErrorReason", exception["reason"]);
    setIfPresent(entry, "ErrorUserInfo", exception["userInfo"]);
    entry.set("ErrorTime", foundation::DateFormat::now());
    // A fresh UUID key means entries never overwrite each other. The dictionary keeps no order, so
    // ErrorTime is the only ordering.
    log.set(foundation::newUuidString(), std::move(entry));
    // On a failed write only a warning is logged, and this entry is lost.
    if (!foundation::propertylist::writeFile(path, log)) {
        foundation::logWarning("cannot write the system-error log");
    }
}

}  // namespace UIApplicationUVABase
