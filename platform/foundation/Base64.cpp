/*
 * Encodes bytes to standard padded base64 and decodes it back, skipping white space. Decoding
 * packs six bits per character into a group and emits three bytes for every four characters. It
 * then checks the padding and flushes a partial group.
 */
#include "platform/foundation/Base64.h"

#include <cstdint>

namespace foundation {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string text;
    // Exact size: every started three bytes take four characters, so 4 bytes need 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t n = (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8) |
                          std::uint8_t(bytes[i + 2]);
        text += kAlphabet[(n >> 18) & 63];
        text += kAlphabet[(n >> 12) & 63];
        text += kAlphabet[(n >> 6) & 63];
        text += kAlphabet[n & 63];
    }
    std::size_t rest = bytes.size() - i;
    // One leftover byte gives two characters and "=="; two give three characters and "=". So "Ma"
    // encodes as "TWE=".
    if (rest > 0) {
        std::uint32_t n = std::uint8_t(bytes[i]) << 16;
        if (rest == 2) n |= std::uint8_t(bytes[i + 1]) << 8;
        text += kAlphabet[(n >> 18) & 63];
        text += kAlphabet[(n >> 12) & 63];
        text += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::string base64Encode(const Bytes& bytes) {
    return base64Encode(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<Bytes> base64Decode(std::string_view text) {
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int count = 0;    // sextets in the current group
    int padding = 0;  // "=" seen; only more "=" and white space may follow
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int value = sextet(c);
        // A character outside the alphabet, including the URL-safe "-" and "_", rejects the text,
        // as does any letter after "=".
        if (value < 0 || padding > 0) return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++count == 4) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    // A lone sextet holds only six bits, not a whole byte.
    if (count == 1) return std::nullopt;
    // Padding must complete the group: "TQ==" passes, "TQ=" and "TQ===" fail, and text without "="
    // is accepted unpadded.
    if (padding > 0 && (count == 0 || count + padding != 4)) return std::nullopt;
    // Two sextets carry 12 bits and give one byte; three carry 18 bits and give two. The spare low
    // bits are dropped.
    if (count == 2) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (count == 3) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return bytes;
}

}  // namespace foundation
