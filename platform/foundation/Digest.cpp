/*
 * Computes MD5 digests in pieces: update packs incoming bytes into 64-byte blocks, each full block
 * goes through State::transform, which mixes it into four 32-bit words, and hexDigest pads the
 * last block, appends the bit length and writes those words out as 32 hex digits. The state sits
 * behind a pointer the object allocates and deletes itself, and a spent flag stops any further
 * update or digest after the first hexDigest.
 */
#include "platform/foundation/Digest.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace foundation {

namespace {

// RFC 1321, written out here: a process that only names files need not load
// and set up a whole cryptography library for it.
constexpr std::array<std::uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// Four shift amounts per round of sixteen steps, picked as (i / 16) * 4 + i % 4: step 17 uses
// index 5, which is 9.
constexpr std::array<int, 16> kShifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

std::uint32_t rotateLeft(std::uint32_t x, int n) {
    // n is always 4 to 23 here, so neither shift reaches 32.
    return (x << n) | (x >> (32 - n));
}

}  // namespace

struct Md5::State {
    std::array<std::uint32_t, 4> h = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    // Counts bytes with padding included, which is why hexDigest reads it before padding.
    std::uint64_t length = 0;  // bytes given so far
    std::array<unsigned char, 64> block{};
    std::size_t buffered = 0;
    bool spent = false;

    void transform(const unsigned char* data) {
        std::uint32_t m[16];
        for (int i = 0; i < 16; ++i) {
            m[i] = std::uint32_t(data[4 * i]) | std::uint32_t(data[4 * i + 1]) << 8 |
                   std::uint32_t(data[4 * i + 2]) << 16 | std::uint32_t(data[4 * i + 3]) << 24;
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        // Four rounds of sixteen steps, each round with its own mixing function and its own order
        // g for visiting the sixteen words.
        for (int i = 0; i < 64; ++i) {
            std::uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            f += a + kSines[i] + m[g];
            a = d;
            d = c;
            c = b;
            b += rotateLeft(f, kShifts[(i / 16) * 4 + i % 4]);
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
    }
};

Md5::Md5() : state_(new State) {}

Md5::~Md5() {
    delete state_;
}

void Md5::update(std::string_view bytes) {
    State& s = *state_;
    if (s.spent) return;
    s.length += bytes.size();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    if (s.buffered > 0) {
        // A partial block left from before is topped up first; if this input cannot fill it, the
        // bytes stay buffered and nothing is transformed.
        const std::size_t take = std::min(size, s.block.size() - s.buffered);
        std::memcpy(s.block.data() + s.buffered, data, take);
        s.buffered += take;
        data += take;
        size -= take;
        if (s.buffered < s.block.size()) return;
        s.transform(s.block.data());
        s.buffered = 0;
    }
    // Whole blocks are hashed straight from the input without copying; the tail under 64 bytes is
    // kept for later.
    for (; size >= 64; data += 64, size -= 64) s.transform(data);
    std::memcpy(s.block.data(), data, size);
    s.buffered = size;
}

std::string Md5::hexDigest() {
    State& s = *state_;
    if (s.spent) return {};
    const std::uint64_t bits = s.length * 8;
    unsigned char padding[72] = {0x80};
    // Pads so the 8 length bytes end a block: 20 buffered bytes get 36 of padding (56, then 64
    // with the length); 60 get 60, reaching 120 and then 128, two blocks.
    const std::size_t padLength = (s.buffered < 56 ? 56 : 120) - s.buffered;
    unsigned char lengthBytes[8];
    for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    update(std::string_view(reinterpret_cast<const char*>(padding), padLength));
    update(std::string_view(reinterpret_cast<const char*>(lengthBytes), 8));
    // Set only after the padding went through update, which would otherwise ignore it.
    s.spent = true;
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    // Each word goes out low byte first, each byte as two lower-case digits.
    for (std::uint32_t word : s.h) {
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<unsigned char>(word >> (8 * i));
            text += kHex[byte >> 4];
            text += kHex[byte & 0x0f];
        }
    }
    return text;
}

std::string md5Hex(std::string_view bytes) {
    Md5 md5;
    md5.update(bytes);
    return md5.hexDigest();
}

std::string md5Hex(const Bytes& bytes) {
    return md5Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace foundation
