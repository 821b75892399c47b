#include <gtest/gtest.h>

#include "platform/foundation/Digest.h"

using foundation::md5Hex;

// The test suite of RFC 1321, appendix A.5.
TEST(Digest, Md5MatchesTheRfc1321Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
    };
    for (const auto& [input, digest] : vectors) EXPECT_EQ(md5Hex(input), digest) << input;
    std::string eightyDigits;
    for (int i = 0; i < 8; ++i) eightyDigits += "1234567890";
    EXPECT_EQ(md5Hex(eightyDigits), "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(Digest, PiecesAndBytesGiveTheSameDigest) {
    foundation::Md5 md5;
    md5.update("message ");
    md5.update("");
    md5.update("digest");
    EXPECT_EQ(md5.hexDigest(), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(md5Hex(foundation::Bytes{'a', 'b', 'c'}), "900150983cd24fb0d6963f7d28e17f72");
}
