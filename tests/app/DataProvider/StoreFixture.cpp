#include "tests/app/DataProvider/StoreFixture.h"

#include <filesystem>

#include "app/DataProvider/ZTBookListsManager.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/DataProvider/ZTTagManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/StoreData.h"

namespace storefixture {

namespace fs = std::filesystem;
using foundation::Value;

const std::vector<std::string> kListNotifications = {
    "kTagBooksLoadNotification",           "kTagBooksLoadMoreNotification",
    "kBookListBooksLoadNotification",      "kBookListBooksLoadMoreNotification",
    "kLatestBooksLoadNotification",        "kLatestBooksLoadMoreNotification",
    "kClassicRecommendLoadNotification",   "kClassicRecommendLoadMoreNotification",
    "kRankingBooksLoadNotification",       "kRankingBooksLoadMoreNotification",
    "kPersonalShelfBooksLoadNotification", "kPersonalShelfBooksLoadMoreNotification",
};

void StoreTest::SetUp() {
    // `copy_file` with default options throws if the target exists, so this relies on each test
    // getting a new, empty bundle.
    fs::copy_file(fs::path(ZT_SOURCE_DIR) / "resources" / "rankTags.plist",
                  fs::path(sandbox_.bundle()) / "rankTags.plist");
    auto& tags = ZTTagManager::sharedManager();
    // Only memory is reset here. Files start empty because the sandbox is new for each test.
    tags.setTags({});
    tags.setCurrentSelectedTag(nullptr);
    tags.setCurrentTagBooksArray({});
    auto& lists = ZTBookListsManager::sharedManager();
    lists.setBookListArray({});
    lists.setCurrentSelectedBookList(nullptr);
    ZTPersonalShelfManager::sharedManager().setBooksArray({});
}

void StoreTest::TearDown() {}

std::string StoreTest::documents() const {
    return foundation::Sandbox::documents();
}

bool StoreTest::runUntil(const std::function<bool()>& predicate) {
    return runLoopUntil(predicate, 10);
}

void ServiceTest::SetUp() {
    StoreTest::SetUp();
    // An `ASSERT` in `SetUp` stops the test before its body runs, with the service's error as the
    // message.
    ASSERT_TRUE(service().running()) << service().error();
    // The service lives for the whole program, so behaviours and requests left over from earlier
    // tests are cleared here.
    service().clearBehaviours();
    service().clearRequests();
    foundation::Dictionary settings{{"MainAPIHost", service().baseUrl()},
                                    {"ConversionHost", service().baseUrl()}};
    ASSERT_TRUE(foundation::propertylist::writeFile(sandbox_.bundle() + "/Settings.plist",
                                                    Value(std::move(settings))));
}

void ServiceTest::TearDown() {
    // Stalled requests are released first. Otherwise `settle` would wait on requests that are held
    // open and run out its whole timeout.
    service().releaseStalled();
    settle();
    StoreTest::TearDown();
}

bool ServiceTest::settle() {
    // Waits on both conditions, since a reply that has arrived may still have a parse job queued.
    return runUntil([] { return testsupport::networkIdle() && testsupport::storeDataIdle(); });
}

Value bookJson(const std::string& id, const std::string& title) {
    // Only the id and title vary; author, score and time are the same for every book.
    return Value(foundation::Dictionary{
        {"id", id}, {"title", title}, {"author", "作者"}, {"score", 8.5}, {"time", 1325376000}});
}

Value bookListJson(int first, int count) {
    foundation::Array books;
    // Ids run from `first` to `first + count - 1`; for example `bookListJson(3, 2)` gives "3" and
    // "4", and a count of 0 gives an empty array.
    for (int i = first; i < first + count; ++i) books.push_back(bookJson(std::to_string(i)));
    return Value(std::move(books));
}

foundation::Bytes textBytes(const std::string& text) {
    return foundation::Bytes(text.begin(), text.end());
}

foundation::Bytes jsonBytes(const Value& json) {
    return textBytes(foundation::json::write(json).value());
}

std::shared_ptr<NotificationRecorder> NotificationRecorder::observeListNotifications() {
    auto recorder = std::make_shared<NotificationRecorder>();
    for (const auto& name : kListNotifications) {
        // The recorder registers once for each of the twelve names, so it sees every list
        // notification.
        foundation::NotificationCenter::defaultCenter().addObserver(recorder, name, nullptr,
                                                                    &NotificationRecorder::record);
    }
    return recorder;
}

void NotificationRecorder::record(const foundation::Notification& notification) {
    // The lock is needed because `record` may run on a thread other than the one reading
    // `records()`. The thread flag is stored so tests can check where delivery happened.
    std::lock_guard lock(mutex_);
    // Only the sender's address is kept, for identity checks; the recorder does not keep the
    // sender alive.
    records_.push_back({notification.name, notification.object.get(), notification.userInfo,
                        foundation::RunLoop::isMainThread()});
}

std::vector<NotificationRecorder::Record> NotificationRecorder::records() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so callers can iterate over it without holding the
    // mutex.
    return records_;
}

std::size_t NotificationRecorder::count() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

}  // namespace storefixture
