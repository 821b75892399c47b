#pragma once
// Application-level helpers of the UVA kit: base folders, the version text,
// run statistics and the system-error log.
//
// The kit's view helpers (the version label, the error alert, the main
// window) belong with the view toolkit and are not here.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/ApplicationNotifications.h"

class UVAEvent;

namespace UIApplicationUVABase {

// The event name under which errors are reported for the log.
inline constexpr const char* kSystemErrorEventName = "UVAEventSystemError";
// Posted by the host when the application is about to end.
inline constexpr const char* kWillTerminateNotification =
    foundation::kApplicationWillTerminateNotification;

std::string appDir();    // the bundle's resource folder
std::string docDir();    // the Documents folder
std::string cacheDir();  // the Caches folder

// "CFBundleVersion" of the bundle's Info.plist as text; empty when absent.
std::string bundleVersion();

// "CFBundleVersion", followed by "." and "CFBundleShortVersionString" when
// the latter reads as an integer above 0 (bundle Info.plist).
std::string versionString();

// Run statistics in the user defaults ("UVARunCount", "UVAQuitCount"),
// written to disk after every change.
std::int64_t runCount();
void setRunCount(std::int64_t count);
std::int64_t quitCount();
void setQuitCount(std::int64_t count);

// Counts this run, records the quit when the application terminates and logs
// every reported system error. Calling it again counts again but does not
// observe twice.
void wantsDetectRunStat();
void onQuit();
// The last run ended without passing through onQuit, or an error was logged.
bool hasCrashOfLastRunning();

// Documents/Logs/<identifier>.SystemError; creates the folder (with an empty
// log) when it is missing.
std::string systemErrorPath();
// Adds one entry for the event: its data describes the exception as a
// dictionary with "name", "reason" and "userInfo"; its sender is the
// reporting object.
void needLogError(const UVAEvent& event);

}  // namespace UIApplicationUVABase
