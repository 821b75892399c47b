/*
 * Checks base64Encode and base64Decode. It covers the standard vectors in both directions, round
 * trips of every byte value, and decoding that tolerates white space and dropped padding.
 * Malformed text must decode to an empty optional.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Base64.h"

using namespace foundation;

namespace {

std::string text(const std::optional<Bytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

}  // namespace

// RFC 4648, section 10.
TEST(Base64, EncodesTheRfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(base64Encode(std::string_view(plain)), encoded);
        EXPECT_EQ(text(base64Decode(encoded)), plain);
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    // Lengths 0 to 3 cover each remainder modulo 3, and so no, two and one padding characters; 256
    // includes every byte value.
    for (std::size_t n : {0u, 1u, 2u, 3u, 255u, 256u}) {
        Bytes part(all.begin(), all.begin() + n);
        EXPECT_EQ(base64Decode(base64Encode(part)), part) << n;
    }
}

TEST(Base64, DecodingToleratesWhiteSpaceAndMissingPadding) {
    EXPECT_EQ(text(base64Decode(" Zm9v\r\nYmFy\n")), "foobar");
    EXPECT_EQ(text(base64Decode("Zm9vYg")), "foob");
    // The space between the two padding characters is skipped like any other white space.
    EXPECT_EQ(text(base64Decode("Zm9vYg= =")), "foob");
    EXPECT_EQ(text(base64Decode("5Lit5paH")), "中文");
}

TEST(Base64, DecodingRefusesGarbage) {
    // Refused: characters outside the standard alphabet (including the URL variant's "-" and "_"),
    // lengths that leave one character over ("Z", "Zm9vY": 6 bits cannot make a byte), too much
    // padding, padding at the start or in the middle, data after padding, and non-ASCII text.
    for (const char* bad :
         {"Zm9v!", "Zm9v-_", "Z", "Zm9vY", "Zg===", "=Zg=", "Zg==Zg==", "Zm=9", "Zm9v=", "中文"}) {
        EXPECT_FALSE(base64Decode(bad)) << bad;
    }
}
