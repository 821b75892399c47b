/*
 * Test fixture for the store screens, plus a view search. The constructor registers the three
 * service hosts and makes settling also wait for store data to go idle. It then empties the
 * personal shelf, the accounts and the bookshelf list, so that shared managers carry nothing from
 * an earlier test, and opens the window. signIn and signOut act on the account manager.
 * catalogueBook builds an API book from the catalogue JSON in the source tree.
 */
#include "tests/app/Store/CommunityFixture.h"

#include "app/Books/ZTBookshelfManager.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "tests/support/StoreData.h"
#include "tools/service/Catalog.h"

namespace community {

CommunityTest::CommunityTest() {
    useService({"ZT_MAIN_API_HOST", "ZT_CONVERSION_HOST", "ZT_STATIC_HOST"});
    // Without this, settle() could return while store data work is still queued.
    settleAlsoWaitsFor(testsupport::storeDataIdle);
    ZTPersonalShelfManager::sharedManager().setBooksArray({});
    ZTAccountManager::sharedManager().clearAllAccount();
    ZTBookshelfManager::sharedManager().setBookList(ZTBookshelfManager::BookList{});
    openWindow();
}

CommunityTest::~CommunityTest() {
    closeEverything(2);
}

std::shared_ptr<ZTUser> CommunityTest::signIn(const std::string& userId, const std::string& name) {
    auto user = std::make_shared<ZTUser>();
    user->setUserId(userId);
    user->setUsername(name);
    ZTAccountManager::sharedManager().setZentavoSnsAccount(user);
    return user;
}

void CommunityTest::signOut() {
    ZTAccountManager::sharedManager().deleteZentavoSnsAccount();
}

std::shared_ptr<ZTAPIBook> CommunityTest::catalogueBook(const std::string& id) {
    auto text = foundation::files::readTextFile(std::string(ZT_SOURCE_DIR) +
                                                "/tools/service/catalog/books.json");
    // An unreadable file and unparsable text both end here as nullopt, so the method returns null.
    auto books = text ? foundation::json::parse(*text) : std::nullopt;
    if (!books || !books->isArray()) return nullptr;
    for (const auto& entry : *books->array()) {
        if (entry["id"].textForm() != id) continue;
        foundation::Value record = entry.deepCopy();
        // The cover is pointed at the running service's URL, so cover images load from the test
        // service.
        record.dictionary()->set("cover", service().url(service::Catalog::coverPath(id)));
        return std::make_shared<ZTAPIBook>(record);
    }
    return nullptr;
}

ui::View* findText(ui::View& root, const std::string& text) {
    // Only this view's own hidden flag is checked, so the children of a hidden view are still
    // searched.
    if (root.inspectText() == text && !root.isHidden()) return &root;
    for (const auto& child : root.subviews()) {
        if (auto* hit = findText(*child, text)) return hit;
    }
    return nullptr;
}

}  // namespace community
