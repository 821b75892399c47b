#pragma once
// Device information of the UVA kit. The screenshot helper belongs with the
// view toolkit and is not here.

#include <optional>
#include <string>

namespace UIDeviceUVABase {

// Free memory in megabytes; 2147483647.0 when it cannot be read.
double availableMemory();

// A stable identifier of this machine that does not reveal its machine id:
// the id's MD5 digest, empty on a machine without one (containers, chroots).
std::string deviceIdentifier();
// Where the machine id is read, /etc/machine-id unless set; tests point it at
// a file of their own. An empty path goes back to the default.
void setMachineIdFile(const std::string& path);

// Six lines: bundle identifier, version text, device model, system version,
// the device's identifier, free memory with three decimals.
std::string trackInformation();

// The IPv4 address of the interface "en0" as dotted text; nothing without one.
std::optional<std::string> WIFIAddress();
bool isWIFIConnected();

// Whether the device can tell if it supports multitasking (this one can).
bool isBackgroundSupported();

}  // namespace UIDeviceUVABase
