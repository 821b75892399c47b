/*
 * Gathers device facts from POSIX calls: free memory from sysconf, kernel name, architecture and
 * release from uname, the IPv4 address of en0 from getifaddrs, and an identifier hashed from a
 * machine-id file. The machine-id path is shared state guarded by a mutex, so it can be swapped
 * while other threads read it. trackInformation joins these facts with the bundle identifier and
 * version text into newline-separated lines.
 */
#include "app/Supports/UIDeviceUVABase.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "app/Supports/UIApplicationUVABase.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace UIDeviceUVABase {

namespace {

std::string bundleIdentifier() {
    auto info =
        foundation::propertylist::readFile(foundation::Sandbox::bundleResources() + "/Info.plist");
    // The result is empty when Info.plist cannot be read or the identifier is not a string.
    if (!info) return {};
    const auto& id = (*info)["CFBundleIdentifier"];
    return id.isString() ? *id.string() : std::string();
}

std::mutex machineIdFileMutex;
std::string machineIdFile;

}  // namespace

std::string deviceIdentifier() {
    std::string path;
    {
        // The path is copied under the lock and the file is read outside it, so a slow read never
        // holds the mutex.
        std::lock_guard lock(machineIdFileMutex);
        path = machineIdFile.empty() ? "/etc/machine-id" : machineIdFile;
    }
    auto machineId = foundation::files::readTextFile(path);
    // A missing or unreadable file gives an empty identifier rather than a digest of nothing.
    return machineId ? foundation::md5Hex(*machineId) : std::string();
}

void setMachineIdFile(const std::string& path) {
    std::lock_guard lock(machineIdFileMutex);
    machineIdFile = path;
}

double availableMemory() {
    long pages = ::sysconf(_SC_AVPHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure, which selects the sentinel.
    if (pages < 0 || pageSize < 0) return 2147483647.0;
    // Example: 262144 free pages of 4096 bytes are 1073741824 bytes, which gives 1024.0.
    return static_cast<double>(pages) * static_cast<double>(pageSize) / 1024.0 / 1024.0;
}

std::string trackInformation() {
    // Value-initialised, so if uname fails the fields stay empty strings in the output.
    struct utsname system {};
    ::uname(&system);
    char memory[64];
    std::snprintf(memory, sizeof memory, "%.3f", availableMemory());
    return bundleIdentifier() + "\n" + UIApplicationUVABase::versionString() + "\n" +
           system.sysname + " " + system.machine + "\n" + system.release + "\n" +
           deviceIdentifier() + "\n" + memory;
}

std::optional<std::string> WIFIAddress() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return std::nullopt;
    std::optional<std::string> address;
    for (ifaddrs* i = interfaces; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        // Only en0 is considered. The first IPv4 entry on it ends the search, even when converting
        // it fails and the result stays empty.
        if (std::strcmp(i->ifa_name, "en0") != 0) continue;
        char text[INET_ADDRSTRLEN];
        auto* in = reinterpret_cast<sockaddr_in*>(i->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) address = text;
        break;
    }
    ::freeifaddrs(interfaces);
    // The interface list is freed on every path once getifaddrs has succeeded.
    return address;
}

bool isWIFIConnected() {
    return WIFIAddress().has_value();
}

bool isBackgroundSupported() {
    return true;
}

}  // namespace UIDeviceUVABase
