/*
 * Checks MD5 against the RFC 1321 test suite through md5Hex, on text and on Bytes. It also feeds
 * the incremental Md5 object in pieces, including empty pieces and piece sizes that cross the
 * 64-byte block boundaries.
 */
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
    // Eight copies of "1234567890" make the suite's 80-character vector.
    for (int i = 0; i < 8; ++i) eightyDigits += "1234567890";
    EXPECT_EQ(md5Hex(eightyDigits), "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(Digest, PiecesAndBytesGiveTheSameDigest) {
    foundation::Md5 md5;
    md5.update("message ");
    // An empty update leaves the digest unchanged.
    md5.update("");
    md5.update("digest");
    EXPECT_EQ(md5.hexDigest(), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(md5Hex(foundation::Bytes{'a', 'b', 'c'}), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Digest, PiecesOfEverySizeAcrossBlockBoundaries) {
    // A million "a" (the RFC's long vector), fed in pieces of 1 to 130 bytes.
    const std::string million(1000000, 'a');
    foundation::Md5 md5;
    std::size_t at = 0;
    // piece runs 1, 2, ..., 130 and then back to 1, so pieces start at every offset within a
    // block; take shortens the final piece to what is left.
    for (std::size_t piece = 1; at < million.size(); piece = piece % 130 + 1) {
        const std::size_t take = std::min(piece, million.size() - at);
        md5.update(std::string_view(million).substr(at, take));
        at += take;
    }
    EXPECT_EQ(md5.hexDigest(), "7707d6ae4e027c70eea2a935c2296f21");
    EXPECT_EQ(md5Hex(million), "7707d6ae4e027c70eea2a935c2296f21");
    // Lengths around the 56-byte mark decide whether the length fits the last block.
    for (std::size_t n : {55u, 56u, 63u, 64u, 119u, 120u}) {
        // MD5 padding adds a 0x80 byte and an 8-byte length, which fit in the last block when n %
        // 64 is at most 55; otherwise another block is needed. So 55 and 119 fit, while 56 and 120
        // do not. Each text is split at n / 2 and compared with the one-shot digest.
        foundation::Md5 split;
        const std::string text(n, 'x');
        split.update(std::string_view(text).substr(0, n / 2));
        split.update(std::string_view(text).substr(n / 2));
        EXPECT_EQ(split.hexDigest(), md5Hex(text)) << n;
    }
}
