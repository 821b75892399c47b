/*
 * Implements the helpers declared in WebImageFixture.h. A global gtest environment builds one
 * sandbox and one started service for the whole program, and removes them in reverse order at the
 * end; svc() hands out that service. Image bytes are generated in memory: PNGs through the
 * service's cover renderer, and GIFs by hand with a minimal LZW stream. WebImageTest::SetUp
 * empties the shared cache and the service's state before each test. TearDown releases held
 * requests, then waits with settle until the caches, HTTP queue, detached threads, downloads and
 * main loop are all idle.
 */
#include "tests/app/Supports/WebImage/WebImageFixture.h"

#include <algorithm>
#include <cstdint>

#include "app/Supports/WebImage/RMWebImageManager.h"
#include "app/Supports/WebImage/WebImageTypes.h"
#include "platform/foundation/Thread.h"
#include "platform/net/HttpQueue.h"
#include "tests/support/TestSupport.h"
#include "tools/service/CoverImages.h"

namespace webimagetest {

namespace {

struct Globals {
    std::unique_ptr<testsupport::SandboxScope> sandbox;
    std::unique_ptr<service::Service> service;
};

// A function-local static, so the holder exists whenever the environment first touches it,
// whatever the static initialisation order across files.
Globals& globals() {
    static Globals g;
    return g;
}

class Environment : public ::testing::Environment {
  public:
    // The sandbox comes first so that the service and the shared cache live under it; a service
    // that fails to start fails the run with its error message.
    void SetUp() override {
        globals().sandbox = std::make_unique<testsupport::SandboxScope>();
        globals().service = std::make_unique<service::Service>();
        ASSERT_TRUE(globals().service->start()) << globals().service->error();
    }
    // Reverse order of SetUp: the service stops before its sandbox is removed.
    void TearDown() override {
        globals().service.reset();
        globals().sandbox.reset();
    }
};

::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

// Appends a value as two bytes, low byte first, as GIF stores its 16-bit fields; 300 gives 0x2C
// and then 0x01.
void put16(std::string& out, int value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

// LZW image data with a clear code before every pixel, so that the code
// width stays at 3 bits and no table is needed.
std::string lzwPixels(int count, int colour) {
    // With a minimum code size of 2, as written into the stream below, GIF fixes the clear code at
    // 4, the end code at 5 and the first code width at 3.
    constexpr int kClear = 4, kEnd = 5, kWidth = 3;
    std::string packed;
    std::uint32_t bits = 0;
    int used = 0;
    // Packs each 3-bit code above the bits already held, least significant first, and moves out
    // whole bytes as they fill; eight codes fill exactly three bytes.
    auto emit = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << used;
        used += kWidth;
        while (used >= 8) {
            packed += static_cast<char>(bits & 0xff);
            bits >>= 8;
            used -= 8;
        }
    };
    // For a 4x2 frame, 8 pixels give 17 codes, or 51 bits: six full bytes plus one more byte for
    // the last 3 bits.
    for (int i = 0; i < count; ++i) {
        emit(kClear);
        emit(colour);
    }
    emit(kEnd);
    // Flushes the partly filled last byte.
    if (used > 0) packed += static_cast<char>(bits & 0xff);
    std::string blocks(1, '\x02');  // minimum code size
    // Splits the packed data into sub-blocks of at most 255 bytes, each led by its length byte;
    // 300 bytes would become a 255-byte block and a 45-byte block.
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        std::string chunk = packed.substr(at, 255);
        blocks += static_cast<char>(chunk.size());
        blocks += chunk;
    }
    // A zero-length sub-block ends the image data.
    return blocks + '\0';
}

}  // namespace

std::string pngBytes(int width, int height) {
    // The size also forms the "WxH" label passed to the cover renderer.
    return service::makeCoverPng(std::to_string(width) + "x" + std::to_string(height), width,
                                 height);
}

std::string gifBytes(int frames, int width, int height, const std::string& version) {
    // The version follows "GIF" directly, so "87a" or "89a" picks the signature.
    std::string out = "GIF" + version;
    put16(out, width);
    put16(out, height);
    out += '\x81';  // a global table of 4 colours
    out += std::string("\0\0", 2);
    out += std::string("\0\0\0\xff\0\0\0\xff\0\0\0\xff", 12);
    for (int f = 0; f < frames; ++f) {
        // Only the 89a form gets an extension block before each frame; 87a frames have none.
        if (version == "89a") out += std::string("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);
        out += '\x2c';
        put16(out, 0);
        put16(out, 0);
        put16(out, width);
        put16(out, height);
        out += '\0';
        // Colour indexes cycle 1, 2, 3, 1, ... with the frame number, so neighbouring frames
        // differ.
        out += lzwPixels(width * height, 1 + f % 3);
    }
    // Ends with the GIF trailer byte.
    return out + '\x3b';
}

foundation::Bytes toBytes(const std::string& text) {
    // Copies the characters byte for byte, so strings holding zero bytes keep their full length.
    return {text.begin(), text.end()};
}

std::shared_ptr<NotificationLog> NotificationLog::start() {
    // Registers for each of the four names with a null object argument, and records the name and
    // the raw sender pointer in posting order; the pointer is only compared, never used.
    auto log = std::make_shared<NotificationLog>();
    for (const char* name :
         {kImageViewImageWillDownload, kImageViewImageDidDownload,
          kRMWebImageDownloadStartNotification, kRMWebImageDownloadStopNotification}) {
        foundation::NotificationCenter::defaultCenter().addObserver(
            log, name, nullptr, [](NotificationLog& self, const foundation::Notification& n) {
                self.entries_.push_back({n.name, n.object.get()});
            });
    }
    return log;
}

std::vector<std::string> NotificationLog::names() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_) names.push_back(entry.name);
    return names;
}

std::size_t NotificationLog::count(const std::string& name) const {
    // Counts the entries whose name matches exactly.
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [&](const Entry& e) { return e.name == name; }));
}

service::Service& WebImageTest::svc() {
    return *globals().service;
}

// The shared cache and the service outlive single tests, so the loop is reset and their memory,
// disk, behaviours and request records are wiped here.
void WebImageTest::SetUp() {
    loop().reset();
    svc().clearBehaviours();
    svc().clearRequests();
    auto shared = RMImageCache::sharedImageCache();
    shared->clearMemory();
    shared->clearDisk();
}

void WebImageTest::TearDown() {
    // Held requests are released first; otherwise settle would wait on them until its deadline.
    svc().releaseStalled();
    // Copied so the shared cache can be added without changing caches_.
    auto all = caches_;
    all.push_back(RMImageCache::sharedImageCache());
    EXPECT_TRUE(settle(all));
}

bool WebImageTest::settle(const std::vector<std::shared_ptr<RMImageCache>>& caches) {
    auto& queue = net::HttpQueue::shared();
    auto shared = RMWebImageManager::sharedManager();
    // The predicate is re-checked as the main loop runs. Any cache with queued in or out
    // operations keeps it false. Otherwise the HTTP queue, detached threads, the manager's
    // downloads and the loop's pending tasks must all be zero. Returns false if that never happens
    // before the runUntil deadline.
    return runUntil([&] {
        for (const auto& cache : caches) {
            if (cache->cacheInQueue().operationCount() || cache->cacheOutQueue().operationCount()) {
                return false;
            }
        }
        return queue.runningCount() == 0 && queue.waitingCount() == 0 &&
               foundation::detachedThreadCount() == 0 && shared->downloadCount() == 0 &&
               loop().pendingTaskCount() == 0;
    });
}

bool WebImageTest::runUntil(const std::function<bool()>& predicate) {
    // The deadline is ten units of the loop's clock past now; returns whether the predicate held
    // before it.
    return loop().runUntil(predicate, loop().now() + 10);
}

std::string WebImageTest::serve(const std::string& path, const std::string& bytes,
                                const std::string& contentType) {
    // Registers the body and content type for the path and returns its full URL.
    service::Behaviour behaviour;
    behaviour.body = bytes;
    behaviour.contentType = contentType;
    svc().setBehaviour(path, behaviour);
    return svc().url(path);
}

std::string WebImageTest::stall(const std::string& path) {
    // A stalling behaviour: the service keeps such requests until releaseStalled.
    service::Behaviour behaviour;
    behaviour.stall = true;
    svc().setBehaviour(path, behaviour);
    return svc().url(path);
}

std::size_t WebImageTest::requestsFor(const std::string& path) {
    // The number of requests the service recorded for the path since the last clearRequests.
    return svc().requests(path).size();
}

}  // namespace webimagetest
