#pragma once
// The image-loader tests: one stand-in service and one temporary sandbox for
// the whole program (the shared cache is made once, over the sandbox's
// Caches folder), image bytes made on the spot, and a recorder of the
// loader's notifications.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Supports/WebImage/RMImageCache.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "tools/service/Service.h"

namespace webimagetest {

// A PNG of the given size.
std::string pngBytes(int width, int height);
// A GIF of `frames` frames of the given size, each of its own colour;
// `version` is "89a" or "87a".
std::string gifBytes(int frames, int width, int height, const std::string& version = "89a");
foundation::Bytes toBytes(const std::string& text);

// The four notifications of the loader, in the order they were posted, with
// the object each carried.
class NotificationLog {
  public:
    struct Entry {
        std::string name;
        const void* object;
    };
    static std::shared_ptr<NotificationLog> start();
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> names() const;
    std::size_t count(const std::string& name) const;

  private:
    std::vector<Entry> entries_;
};

class WebImageTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    static service::Service& svc();
    static foundation::RunLoop& loop() { return foundation::RunLoop::main(); }
    // Runs the main loop until the predicate holds or ten seconds passed.
    static bool runUntil(const std::function<bool()>& predicate);
    // Serves the bytes at the path (as the content type says).
    static std::string serve(const std::string& path, const std::string& bytes,
                             const std::string& contentType = "image/png");
    // Holds requests for the path until released.
    static std::string stall(const std::string& path);
    static std::size_t requestsFor(const std::string& path);
    // Until the caches' queues, the downloads and the main loop are idle.
    bool settle(const std::vector<std::shared_ptr<RMImageCache>>& caches);

    // Caches to wait for at the end of the test besides the shared one.
    std::vector<std::shared_ptr<RMImageCache>> caches_;
};

}  // namespace webimagetest
