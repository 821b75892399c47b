#pragma once
// The names of the application's life-cycle notifications, posted on the
// default notification centre by the host. They live here, beside the
// centre, so that code below the host (the reader, the caches) can observe
// them without seeing the host.

namespace foundation {

// Just before the delegate hears applicationWillTerminate, for screens that
// keep state of their own.
inline constexpr const char* kApplicationWillTerminateNotification =
    "UIApplicationWillTerminateNotification";

// After the delegate has heard applicationDidEnterBackground, for caches
// that give memory back.
inline constexpr const char* kApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";

// When the system is short of memory, for caches that give memory back.
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";

}  // namespace foundation
