// The store's lists against a broken or hostile service: every reply ends
// the screen's loading as a failure within its bound, the cached list is
// not lost, and no server id writes anything outside Documents and Caches.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/DataProvider/StoreFiles.h"
#include "app/DataProvider/ZTAPIClient.h"
#include "app/DataProvider/ZTTagManager.h"
#include "app/DataProvider/ZTTagRequestsManager.h"
#include "platform/foundation/Sandbox.h"
#include "tests/app/DataProvider/StoreFixture.h"
#include "tools/service/HostileReplies.h"

namespace {

namespace fs = std::filesystem;
namespace hostile = service::hostile;
using storefixture::NotificationRecorder;
using Ids = std::vector<std::string>;

constexpr const char* kTagBooks = "/i/books/gettags.json";

std::shared_ptr<ZTTag> category(const std::string& id) {
    auto t = std::make_shared<ZTTag>();
    t->setTagid(id);
    return t;
}

class HostileReplies : public storefixture::ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        recorder_ = NotificationRecorder::observeListNotifications();
    }
    void TearDown() override {
        ZTAPIClient::sharedClient().setDeadlineSeconds(ZTAPIClient::kDeadlineSeconds);
        ServiceTest::TearDown();
    }
    // Asks for a category's first page and waits for its notification.
    void loadTag(const std::string& tagid) {
        std::size_t before = recorder_->count();
        ZTTagRequestsManager::sharedManager().loadTagBooks(category(tagid), 2);
        ASSERT_TRUE(runUntil([&] { return recorder_->count() > before; }));
        EXPECT_EQ(recorder_->records().back().name, "kTagBooksLoadNotification");
    }
    std::optional<Ids> cache(const std::string& name) const {
        auto books = storefiles::readBooks(documents() + "/" + name);
        if (!books) return std::nullopt;
        return storefixture::idsOf(*books);
    }

    std::shared_ptr<NotificationRecorder> recorder_;
};

service::Behaviour streamed(hostile::Stream stream) {
    service::Behaviour behaviour;
    behaviour.stream = std::move(stream);
    return behaviour;
}

service::Behaviour body(std::string text) {
    service::Behaviour behaviour;
    behaviour.body = std::move(text);
    behaviour.contentType = "application/json";
    return behaviour;
}

TEST_F(HostileReplies, EachEndsTheLoadingAndLeavesTheCachedListAlone) {
    ZTTagManager::sharedManager().updateTagsList();
    ASSERT_TRUE(settle());
    loadTag("11");
    const Ids cached = {"1001", "1004"};
    ASSERT_EQ(cache("tag_11_0.plist"), cached);

    // The deadline is the client's; a short one stands in for five minutes.
    ZTAPIClient::sharedClient().setDeadlineSeconds(0.3);
    const struct {
        const char* what;
        service::Behaviour behaviour;
    } cases[] = {
        {"a reply that never ends", streamed(hostile::endless())},
        {"a gzip bomb", streamed(hostile::gzipBomb(64 << 20))},
        {"a JSON array longer than any reply", streamed(hostile::hugeJsonArray(12 << 20))},
        {"deeply nested JSON", body(hostile::nestedJson(200000))},
        {"a reply cut short",
         streamed(hostile::truncated(R"([{"id":"7","title":"书"},{"id":"8","title":"书"}])", 20))},
        {"a trickle", streamed(hostile::trickle(R"([{"id":"7"}])", std::chrono::milliseconds(50)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service().setBehaviour(kTagBooks, c.behaviour);
        loadTag("11");
        EXPECT_EQ(cache("tag_11_0.plist"), cached);
        EXPECT_TRUE(settle());
    }
}

// Ids name cache files; ids made to reach into other folders name none, and
// nothing at all is written outside Documents and Caches.
TEST_F(HostileReplies, IdsWithPathSeparatorsWriteNothingOutsideTheDataFolders) {
    const auto ids = hostile::pathSeparatorIds();
    std::string tags = R"({"list":[)";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) tags += ",";
        tags += R"({"tagid":)" + nlohmann::json(ids[i]).dump() + R"(,"tagname":"坏"})";
    }
    tags += "]}";
    service().setBehaviour("/i/books/tags.json", body(tags));
    ZTTagManager::sharedManager().updateTagsList();
    ASSERT_TRUE(settle());
    EXPECT_EQ(ZTTagManager::sharedManager().tags().size(), ids.size());

    service().setBehaviour(kTagBooks, body(hostile::booksReply(ids, "file:///etc/passwd")));
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        loadTag(id);
    }
    ASSERT_TRUE(settle());

    const fs::path home = foundation::Sandbox::home();
    const fs::path documents = foundation::Sandbox::documents();
    const fs::path caches = foundation::Sandbox::caches();
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        if (!entry.is_regular_file()) continue;
        const fs::path path = entry.path();
        const bool inside = path.string().rfind(documents.string() + "/", 0) == 0 ||
                            path.string().rfind(caches.string() + "/", 0) == 0;
        EXPECT_TRUE(inside) << path;
        written.push_back(fs::relative(path, documents).string());
    }
    // Only the category list and files named by ids without a separator
    // ("tag_.._0.plist" is a name like any other), all in Documents itself.
    EXPECT_GE(written.size(), 1u);
    for (const auto& name : written) {
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
    }
    for (const auto& entry : fs::directory_iterator(home.parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find("escaped"), std::string::npos);
    }
}

}  // namespace
