/*
 * Builds version-4 UUID strings. It draws 16 random bytes from the kernel with getrandom, falling
 * back to std::random_device when that fails, stamps the version and variant bits, and prints the
 * bytes as upper-case hex with dashes.
 */
#include "platform/foundation/Uuid.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <random>

namespace foundation {

namespace {

std::array<std::uint8_t, 16> randomBytes() {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may fill fewer bytes than asked or be interrupted by a signal, so the loop
        // keeps going until all 16 are filled; any other error stops it.
        ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    // The kernel source practically never fails; should it, random_device
    // still draws from the system's entropy.
    if (filled < bytes.size()) {
        std::random_device device;
        // All 16 bytes are drawn again, not just the missing ones; only the low 8 bits of each
        // draw are kept.
        for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
    }
    return bytes;
}

}  // namespace

std::string newUuidString() {
    auto bytes = randomBytes();
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // 32 hex digits and 4 dashes make the 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace foundation
