#pragma once
// What the data-provider tests share: a temporary sandbox whose bundle holds
// the project's rank tags, shared managers emptied between tests, book
// dictionaries as the service sends them, and a recorder of the list
// notifications.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestSupport.h"

namespace storefixture {

// A sandbox for one test. The shared managers keep living between tests,
// so their memory state is emptied here; the rank tags are read from the
// project's own resource, which the sandbox's bundle holds.
class StoreTest : public testsupport::LoopTest {
  protected:
    StoreTest() : LoopTest(RealClock{}) {}
    void SetUp() override;
    void TearDown() override;

    std::string documents() const;
    // Runs the main loop until the predicate holds; false after 10 s.
    static bool runUntil(const std::function<bool()>& predicate);

    testsupport::SandboxScope sandbox_;
};

// The stand-in service, started once for the whole program, with a sandbox
// whose settings point both hosts at it. Waits at the end of each test until
// no request or parse job is left in flight.
class ServiceTest : public StoreTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    static service::Service& service() { return testsupport::standInService(); }
    // Runs the main loop until every request has been answered and every
    // parse job has run.
    static bool settle();
};

// A book dictionary of a store list.
foundation::Value bookJson(const std::string& id, const std::string& title = "书");
foundation::Value bookListJson(int first, int count);
// The JSON text of a value, or the bytes of a text, as a reply body.
foundation::Bytes jsonBytes(const foundation::Value& json);
foundation::Bytes textBytes(const std::string& text);

// The ids of a list of records.
template <class List>
std::vector<std::string> idsOf(const List& books) {
    std::vector<std::string> ids;
    for (const auto& book : books) ids.push_back(book->bookId().value_or("(absent)"));
    return ids;
}

// Every list notification delivered, in order, with where it ran.
class NotificationRecorder {
  public:
    struct Record {
        std::string name;
        const void* object;
        foundation::Dictionary userInfo;
        bool onMainThread;
    };

    static std::shared_ptr<NotificationRecorder> observeListNotifications();

    std::vector<Record> records() const;
    std::size_t count() const;

  private:
    void record(const foundation::Notification& notification);

    mutable std::mutex mutex_;
    std::vector<Record> records_;
};

// The twelve names, in the order of the job types.
extern const std::vector<std::string> kListNotifications;

}  // namespace storefixture
