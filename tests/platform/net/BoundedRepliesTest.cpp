// Replies a broken or hostile service sends: each ends as a failure within
// the request's bounds (size after decoding, idle time-out, deadline), and a
// download to a file replaces its destination only when whole.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/AtomicFile.h"
#include "platform/net/HttpRequest.h"
#include "tests/platform/net/NetFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/service/HostileReplies.h"

namespace nettest {
namespace {

namespace fs = std::filesystem;
namespace hostile = service::hostile;
using foundation::files::AtomicFile;
using net::HttpErrorKind;
using net::HttpRequest;
using std::chrono::milliseconds;

constexpr std::uint64_t kKiB = 1 << 10;
constexpr std::uint64_t kMiB = 1 << 20;
// Every case serves this one path, so each setBehaviour replaces the reply the previous case used.
constexpr const char* kPath = "/hostile/reply";

// Sorted because directory iteration order is unspecified, letting results be compared with fixed
// vectors.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Shows whether a download is being written to a side file rather than into its destination.
bool holdsTemporaryFile(const fs::path& folder) {
    auto names = entries(folder);
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return AtomicFile::isTemporaryName(name); });
}

// A case lists only the bounds it changes; the rest keep these defaults of 8 MiB, 30 seconds idle,
// deadline 0 and no retries.
struct Bounds {
    std::uint64_t maxBytes = 8 * kMiB;
    double idleSeconds = 30;
    double deadlineSeconds = 0;
    int retries = 0;
};

// Only the stream is set; every other reply setting keeps its default.
service::Behaviour streamed(hostile::Stream stream) {
    service::Behaviour behaviour;
    behaviour.stream = std::move(stream);
    return behaviour;
}

class BoundedReplies : public NetTest {
  protected:
    static std::shared_ptr<HttpRequest> request(const Bounds& bounds) {
        auto r = HttpRequest::create(svc().url(kPath));
        r->setMaxResponseBytes(bounds.maxBytes);
        r->setTimeOutSeconds(bounds.idleSeconds);
        r->setDeadlineSeconds(bounds.deadlineSeconds);
        r->setNumberOfTimesToRetryOnTimeout(bounds.retries);
        return r;
    }

    // Runs the request to its end and lets it go; true when nothing of it
    // is still held anywhere afterwards.
    bool performAndRelease(std::shared_ptr<HttpRequest>& r) {
        // The weak pointer is taken before the last strong one is dropped, so the loop can keep
        // running until anything else holding the request, such as a pending delivery, has let it
        // go.
        perform(r);
        std::weak_ptr<HttpRequest> weak = r;
        r.reset();
        return runUntil([&] { return weak.expired(); });
    }
};

TEST_F(BoundedReplies, EachHostileReplyEndsWithinItsBounds) {
    struct Case {
        const char* what;
        service::Behaviour behaviour;
        Bounds bounds;
        HttpErrorKind error;
        std::uint64_t bodySize;  // on success
    };
    // Of these 256 KiB, the cut-short case sends only 100 KiB.
    const std::string kilobyteBody(256 * kKiB, 'x');
    service::Behaviour announcedTooLong;
    // A plain 2 MiB body, twice the 1 MiB bound it is tested against.
    announcedTooLong.body = std::string(2 * kMiB, 'x');
    const Case cases[] = {
        {"a reply that never ends", streamed(hostile::endless()), {.maxBytes = kMiB},
         HttpErrorKind::TooLarge, 0},
        {"a gzip bomb, counted as it inflates", streamed(hostile::gzipBomb(64 * kMiB)),
         {.maxBytes = 8 * kMiB}, HttpErrorKind::TooLarge, 0},
        {"a huge JSON array without a length", streamed(hostile::hugeJsonArray(9 * kMiB)),
         {.maxBytes = 8 * kMiB}, HttpErrorKind::TooLarge, 0},
        {"a body announced longer than the bound", announcedTooLong, {.maxBytes = kMiB},
         HttpErrorKind::TooLarge, 0},
        {"an array exactly at the bound", streamed(hostile::hugeJsonArray(kMiB)),
         {.maxBytes = kMiB}, HttpErrorKind::None, kMiB},
        {"a gzip body inflating exactly to the bound", streamed(hostile::gzipBomb(kMiB)),
         {.maxBytes = kMiB}, HttpErrorKind::None, kMiB},
        {"a reply cut short", streamed(hostile::truncated(kilobyteBody, 100 * kKiB)), {},
         HttpErrorKind::Connection, 0},
        // A byte every 20 ms keeps the idle time-out away; the deadline ends it.
        {"a trickle past its deadline",
         streamed(hostile::trickle(std::string(200, '1'), milliseconds(20))),
         {.idleSeconds = 30, .deadlineSeconds = 0.3, .retries = 2}, HttpErrorKind::TimedOut,
         0},
        {"a trickle within its deadline", streamed(hostile::trickle("[1]", milliseconds(1))),
         {.deadlineSeconds = 60}, HttpErrorKind::None, 3},
    };
    // Each case sets its reply and then makes a fresh request, so no state carries over between
    // cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        svc().setBehaviour(kPath, c.behaviour);
        auto r = request(c.bounds);
        perform(r);
        EXPECT_EQ(r->error(), c.error) << r->result().errorMessage;
        // One attempt even for the trickle case with two retries: reaching the deadline does not
        // start another try.
        EXPECT_EQ(r->result().attempts, 1);
        if (c.error == HttpErrorKind::None) {
            EXPECT_EQ(r->responseData().size(), c.bodySize);
        } else if (c.error == HttpErrorKind::TooLarge) {
            // After TooLarge the received bytes are given back, not just cleared: the buffer's
            // capacity must be zero.
            EXPECT_TRUE(r->responseData().empty());
            EXPECT_EQ(r->responseData().capacity(), 0u);
        }
    }
}

// Retries after idle time-outs stay within the deadline: without it this
// request would wait six times 0.2 seconds.
TEST_F(BoundedReplies, RetriesEndAtTheDeadline) {
    // The service holds the connection and sends nothing, so every attempt ends by the idle
    // time-out.
    service::Behaviour stall;
    stall.stall = true;
    svc().setBehaviour(kPath, stall);
    // At 0.2 seconds per attempt, a 0.5-second deadline leaves room for two whole attempts and
    // part of a third, hence at most 3.
    auto r = request({.idleSeconds = 0.2, .deadlineSeconds = 0.5, .retries = 5});
    perform(r);
    EXPECT_EQ(r->error(), HttpErrorKind::TimedOut);
    EXPECT_GE(r->result().attempts, 1);
    EXPECT_LE(r->result().attempts, 3);
}

TEST_F(BoundedReplies, AWholeDownloadReplacesItsDestinationByRename) {
    testsupport::TempDir dir;
    const fs::path destination = dir.path() / "book.epub";
    testsupport::writeFile(destination, "old");
    // 300 bytes at one per millisecond give the progress callback many chances to look at the
    // folder mid-download.
    const std::string body(300, 'b');
    svc().setBehaviour(kPath, streamed(hostile::trickle(body, milliseconds(1))));
    auto r = request({.maxBytes = kMiB});
    r->setDownloadDestinationPath(destination.string());
    int progressed = 0;
    bool streamedBesideTheOldFile = true;
    // Latches false if any single call sees the destination already changed or no side file next
    // to it.
    r->setOnProgress([&](HttpRequest&, std::int64_t received, std::int64_t expected) {
        ++progressed;
        streamedBesideTheOldFile = streamedBesideTheOldFile &&
                                   testsupport::readFile(destination) == "old" &&
                                   holdsTemporaryFile(dir.path());
        // The full 300-byte length must be known on every progress call, not only at the end.
        EXPECT_EQ(expected, static_cast<std::int64_t>(body.size()));
    });
    std::string atFinish;
    // Reads the destination inside the callback, so the rename must already have happened when it
    // runs.
    r->setOnFinished([&](HttpRequest&) { atFinish = testsupport::readFile(destination); });
    // Asserted because a request still held could leave its side file in the folder and spoil the
    // checks below.
    ASSERT_TRUE(performAndRelease(r));
    EXPECT_GT(progressed, 0);
    EXPECT_TRUE(streamedBesideTheOldFile);
    EXPECT_EQ(atFinish, body);
    // Only the destination is left: the side file was renamed onto it, not copied.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"book.epub"});
}

TEST_F(BoundedReplies, AnUnfinishedDownloadLeavesNoFileAndNothingHeld) {
    struct Case {
        const char* what;
        service::Behaviour behaviour;
        Bounds bounds;
        bool cancelHalfWay;
        HttpErrorKind error;
    };
    service::Behaviour notFound;
    notFound.status = 404;
    const Case cases[] = {
        {"cut short", streamed(hostile::truncated(std::string(512 * kKiB, 'e'), 200 * kKiB)),
         {}, false, HttpErrorKind::Connection},
        {"longer than the bound", streamed(hostile::endless()), {.maxBytes = 2 * kMiB}, false,
         HttpErrorKind::TooLarge},
        {"an error page", notFound, {}, false, HttpErrorKind::HttpStatus},
        {"past the deadline", streamed(hostile::trickle(std::string(500, 'e'), milliseconds(20))),
         {.deadlineSeconds = 0.3}, false, HttpErrorKind::TimedOut},
        {"cancelled half-way", streamed(hostile::trickle(std::string(500, 'e'), milliseconds(5))),
         {}, true, HttpErrorKind::Cancelled},
    };
    for (const auto& c : cases) {
        // Each failure is run both over an existing file and into an empty folder.
        for (bool hadFile : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (hadFile ? ", over an older file" : ""));
            testsupport::TempDir dir;
            const fs::path destination = dir.path() / "book.epub";
            if (hadFile) testsupport::writeFile(destination, "old");
            svc().setBehaviour(kPath, c.behaviour);
            auto r = request(c.bounds);
            r->setDownloadDestinationPath(destination.string());
            bool sawTemporaryFile = false;
            if (c.cancelHalfWay) {
                // Cancels from inside the first call that has received bytes, and records whether
                // a side file existed at that moment.
                r->setOnProgress([&](HttpRequest& self, std::int64_t received, std::int64_t) {
                    sawTemporaryFile = holdsTemporaryFile(dir.path());
                    if (received > 0) self.cancel();
                });
            }
            HttpErrorKind error = HttpErrorKind::None;
            // The error is kept here because the request is released before the checks run.
            r->setOnFailed([&](HttpRequest& self) { error = self.error(); });
            ASSERT_TRUE(performAndRelease(r));
            EXPECT_EQ(error, c.error);
            if (c.cancelHalfWay) {
                EXPECT_TRUE(sawTemporaryFile);
            }
            // No side file and no partial destination may remain; an older file is left exactly as
            // it was.
            EXPECT_EQ(entries(dir.path()),
                      hadFile ? std::vector<std::string>{"book.epub"} : std::vector<std::string>{});
            if (hadFile) {
                EXPECT_EQ(testsupport::readFile(destination), "old");
            }
        }
    }
}

TEST_F(BoundedReplies, ADownloadIntoAMissingFolderFailsAtOnce) {
    testsupport::TempDir dir;
    auto r = HttpRequest::create(svc().url("/books/1001.epub"));
    // The parent folder does not exist, so the destination cannot be written.
    r->setDownloadDestinationPath((dir.path() / "missing" / "b.epub").string());
    perform(r);
    EXPECT_EQ(r->error(), HttpErrorKind::Other);
    // The service never saw a request: the failure comes before anything is sent.
    EXPECT_TRUE(svc().requests("/books/1001.epub").empty());
    EXPECT_TRUE(entries(dir.path()).empty());
}

}  // namespace
}  // namespace nettest
