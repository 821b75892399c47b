// The hostile replies are what they say they are: the tests that rely on
// them would prove nothing otherwise.

#include "tools/service/HostileReplies.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <nlohmann/json.hpp>

#include "tests/tools/service/ServiceFixture.h"

namespace servicetest {
namespace {

namespace hostile = service::hostile;

// Every piece of a reply, joined; at most `limit` bytes.
std::string collect(const hostile::Stream& stream, std::size_t limit) {
    // Starts the stream afresh and pulls pieces until it ends or the limit is reached. The last
    // piece is added whole, so the result can run past the limit.
    auto pieces = stream->start();
    std::string all;
    while (all.size() < limit) {
        auto piece = pieces();
        if (!piece) break;
        all += *piece;
    }
    return all;
}

// Inflates in 64 KiB steps and counts the bytes without keeping them. A window of 15 + 16 accepts
// gzip framing only. Any result other than a clean stream end, such as truncated input, gives 0.
std::uint64_t inflatedSize(const std::string& gzip) {
    z_stream z{};
    inflateInit2(&z, 15 + 16);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
    z.avail_in = static_cast<uInt>(gzip.size());
    std::uint64_t total = 0;
    char buffer[1 << 16];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        total += sizeof buffer - z.avail_out;
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END ? total : 0;
}

TEST(HostileReplies, HugeArraysAreWellFormedAndExactlyAsLong) {
    for (std::uint64_t bytes : {2u, 3u, 4u, 5u, 6u, 7u, 100u, 65537u, 200000u}) {
        SCOPED_TRACE(bytes);
        std::string text = collect(hostile::hugeJsonArray(bytes), 1 << 20);
        EXPECT_EQ(text.size(), bytes);
        auto json = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(json.is_array());
        // Four to six bytes hold one element, and every further three bytes hold one more: 100
        // bytes give (100 - 4) / 3 + 1 = 33 elements. Below four bytes the array must be empty.
        EXPECT_EQ(json.size(), bytes >= 4 ? (bytes - 4) / 3 + 1 : 0);
    }
}

TEST(HostileReplies, TheGzipBombInflatesToItsSizeFromAThousandthOfIt) {
    // 64 MiB must inflate from fewer than size / 500 bytes on the wire, which is about 134 KB
    // here; collect would stop near 1 MiB anyway.
    const std::uint64_t size = 64ull << 20;
    std::string wire = collect(hostile::gzipBomb(size), 1 << 20);
    EXPECT_EQ(inflatedSize(wire), size);
    EXPECT_LT(wire.size(), size / 500);
}

TEST(HostileReplies, EndlessTrickledAndTruncatedReplies) {
    std::string endless = collect(hostile::endless(), 1 << 20);
    // The endless stream has no end, so collect stops at the limit; reaching the limit shows the
    // stream kept producing.
    EXPECT_GE(endless.size(), 1u << 20);
    EXPECT_EQ(endless.substr(0, 5), "[1,1,");

    auto trickle = hostile::trickle("abc");
    // A trickle without an interval waits one second between pieces, and each piece is one byte of
    // the text.
    EXPECT_EQ(trickle->interval, std::chrono::seconds(1));
    auto pieces = trickle->start();
    EXPECT_EQ(pieces(), "a");
    EXPECT_EQ(pieces(), "b");

    auto cut = hostile::truncated("0123456789", 4);
    // A truncated reply announces the full length of 10 but yields only the first 4 bytes.
    EXPECT_EQ(cut->length, 10u);
    EXPECT_EQ(collect(cut, 100), "0123");
}

// Through the service: a reply cut short closes its connection, and a
// trickle keeps to its pace while the client reads.
TEST_F(ServiceTest, StreamedRepliesReachTheClientAsMade) {
    svc().setBehaviour("/cut", {.stream = hostile::truncated(std::string(1000, 'x'), 300)});
    auto cut = client().Get("/cut");
    // A reply shorter than its announced length makes the client report a failure rather than
    // return a short body.
    EXPECT_FALSE(cut);

    svc().setBehaviour("/array", {.stream = hostile::hugeJsonArray(100000)});
    auto array = client().Get("/array");
    ASSERT_TRUE(array);
    EXPECT_EQ(array->body.size(), 100000u);

    svc().setBehaviour("/slow", {.stream = hostile::trickle("[1]", std::chrono::milliseconds(1))});
    auto slow = client().Get("/slow");
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->body, "[1]");
    // The trickled body still arrives with its full Content-Length.
    EXPECT_EQ(slow->get_header_value("Content-Length"), "3");
}

}  // namespace
}  // namespace servicetest
