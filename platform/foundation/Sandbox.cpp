/*
 * Resolves the application's folders from explicit overrides, else environment variables and
 * fallbacks. Overrides live in function-local statics guarded by one mutex, and defaults are
 * recomputed on every call, so later environment changes show; each folder getter builds on
 * home().
 */
#include "platform/foundation/Sandbox.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace foundation {

namespace {

std::mutex& settingsMutex() {
    static std::mutex mutex;
    return mutex;
}

// Guarded by settingsMutex(); empty means "use the default".
std::string& homeSetting() {
    static std::string value;
    return value;
}

std::string& bundleSetting() {
    static std::string value;
    return value;
}

// An unset and an empty variable both give the empty string, which callers treat as absent.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string userHome() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    // Without HOME the password database's entry for the user is used, then /tmp.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::string defaultHome() {
    if (std::string home = environment("ZT_HOME"); !home.empty()) return home;
    // The XDG rules ignore a relative data folder.
    if (std::string xdg = environment("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        return xdg + "/ztreader";
    }
    return userHome() + "/.local/share/ztreader";
}

std::string defaultBundle() {
    if (std::string dir = environment("ZT_BUNDLE_DIR"); !dir.empty()) return dir;
    std::error_code ec;
    // On Linux /proc/self/exe links to the running executable; for /opt/zt/bin/reader the result
    // is /opt/zt/bin/bundle. On failure the relative "bundle" resolves against the working
    // directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "bundle";
    return (exe.parent_path() / "bundle").string();
}

}  // namespace

std::string Sandbox::home() {
    std::lock_guard lock(settingsMutex());
    // The default is computed while the lock is held, so a concurrent setter waits for it.
    return homeSetting().empty() ? defaultHome() : homeSetting();
}

void Sandbox::setHome(const std::string& path) {
    std::lock_guard lock(settingsMutex());
    homeSetting() = path;
}

std::string Sandbox::documents() {
    return home() + "/Documents";
}

std::string Sandbox::caches() {
    return home() + "/Library/Caches";
}

std::string Sandbox::preferences() {
    return home() + "/Library/Preferences";
}

std::string Sandbox::bundleResources() {
    std::lock_guard lock(settingsMutex());
    return bundleSetting().empty() ? defaultBundle() : bundleSetting();
}

void Sandbox::setBundleResources(const std::string& path) {
    std::lock_guard lock(settingsMutex());
    bundleSetting() = path;
}

}  // namespace foundation
