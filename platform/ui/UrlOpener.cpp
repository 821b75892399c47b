/*
 * Checks an address against an allow-list of schemes before handing it to a replaceable opener.
 * The process-wide opener defaults to one that spawns xdg-open directly and reaps it on a detached
 * thread. openURL does the check, and subclasses supply only launch.
 */
#include "platform/ui/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <thread>

#include "platform/foundation/Log.h"

extern char** environ;

namespace ui {

namespace {

std::shared_ptr<UrlOpener>& sharedSlot() {
    // Built on first use, inside a function-local static.
    static std::shared_ptr<UrlOpener> opener = std::make_shared<DesktopUrlOpener>();
    return opener;
}

}  // namespace

std::shared_ptr<UrlOpener> UrlOpener::shared() {
    return sharedSlot();
}

void UrlOpener::setShared(std::shared_ptr<UrlOpener> opener) {
    // Null puts the desktop opener back, so shared() never returns null.
    sharedSlot() = opener ? std::move(opener) : std::make_shared<DesktopUrlOpener>();
}

bool UrlOpener::isAllowed(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    // The scheme is lowercased, so "HTTPS:" passes like "https:".
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string rest = url.substr(colon + 1);
    bool schemeOk = false;
    if (scheme == "http" || scheme == "https")
        schemeOk = rest.rfind("//", 0) == 0 && rest.size() > 2;
    if (scheme == "mailto") schemeOk = !rest.empty();
    if (!schemeOk) return false;
    // The whole address is scanned: spaces, tabs, newlines and DEL are refused, while bytes from
    // 0x80 up pass.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool UrlOpener::openURL(const std::string& url) {
    if (!isAllowed(url)) {
        foundation::logWarning("ui: refusing to open an address that is not http, https or mailto");
        return false;
    }
    return launch(url);
}

bool DesktopUrlOpener::launch(const std::string& url) {
    std::string program = "xdg-open";
    // The address is a single argv entry, passed without a shell.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp looks up xdg-open on PATH.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        foundation::logWarning("ui: xdg-open could not be started");
        return false;
    }
    // Reaped on the side so that no zombie is left.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace ui
