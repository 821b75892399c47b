// The user centre against the stand-in: the cloud shelf loads behind the
// cache, pages on, follows sign-in changes and opens a book's page.

#include <gtest/gtest.h>

#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/Store/ZTBookDetailViewController.h"
#include "app/Store/ZTPersonalCenterController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/Store/CommunityFixture.h"

namespace {

using community::CommunityTest;

// A page of 24 cloud-shelf books as the service sends them.
std::string shelfPage(int first) {
    foundation::Array books;
    for (int i = first; i < first + 24; ++i) {
        books.push_back(foundation::Dictionary{{"id", std::to_string(i)},
                                               {"title", "书" + std::to_string(i)},
                                               {"author", "作者"},
                                               {"score", 8},
                                               {"shelfType", i % 5 == 0 ? 1 : 0}});
    }
    return foundation::json::write(foundation::Value(std::move(books))).value();
}

class PersonalCenter : public CommunityTest {
  protected:
    std::shared_ptr<ZTPersonalCenterController> open() {
        auto centre = std::make_shared<ZTPersonalCenterController>();
        navigation = std::make_shared<ui::NavigationController>(centre);
        ui::ViewController::setRootViewController(*window, navigation);
        advance(0.5);
        return centre;
    }
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(PersonalCenter, LoadsPagesAndFollowsSignIn) {
    signIn("u2", "夜读客");
    service().setBehaviour("/i/books/shelf.json", service::Behaviour{.body = shelfPage(100)});
    auto centre = open();
    ASSERT_TRUE(runUntil([&] { return !centre->booksArray().empty(); }));
    ASSERT_TRUE(settle());
    auto first = service().requests("/i/books/shelf.json");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].field("type"), "0");
    EXPECT_EQ(first[0].field("count"), "24");
    EXPECT_EQ(first[0].field("zentavoaccount"), "u2");
    // Books of another shelf type stay in the cache but are never shown.
    EXPECT_EQ(ZTPersonalShelfManager::sharedManager().getBookCount(), 24);
    EXPECT_EQ(centre->booksArray().size(), 19u);
    EXPECT_EQ(centre->listGrid()->frame(), (ui::Rect{0, 0, 768, 958}));
    screenshot("personal-centre");

    // Pulling past the end asks for the next page.
    service().clearRequests();
    service().setBehaviour("/i/books/shelf.json", service::Behaviour{.body = shelfPage(124)});
    auto& grid = *centre->listGrid();
    grid.setContentOffset({0, grid.contentSize().height - grid.bounds().height() + 80});
    centre->gridWasReleased();
    ASSERT_TRUE(runUntil([&] { return centre->booksArray().size() == 38; }));
    auto more = service().requests("/i/books/shelf.json");
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].field("pi"), "1");

    // Another account: the old shelf goes at once, the new one is asked for.
    service().clearRequests();
    service().clearBehaviours();
    signIn("u1", "读书人");
    foundation::NotificationCenter::defaultCenter().post("kChangeUserNotification");
    EXPECT_EQ(ZTPersonalShelfManager::sharedManager().getBookCount(), 0);
    EXPECT_TRUE(centre->booksArray().empty());
    ASSERT_TRUE(settle());
    auto changed = service().requests("/i/books/shelf.json");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].field("zentavoaccount"), "u1");
    EXPECT_EQ(changed[0].field("pi"), "0");

    // Rotation.
    centre->updateLayout(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(centre->listGrid()->frame(), (ui::Rect{0, 0, 1024, 702}));
}

// The centre shown again while a pull waits for its reply: the cached shelf
// it shows ends the loading phase, and the header is back to normal.
TEST_F(PersonalCenter, AReappearanceWithACachedShelfEndsAPull) {
    signIn("u2", "夜读客");
    service().setBehaviour("/i/books/shelf.json", service::Behaviour{.body = shelfPage(300)});
    auto centre = open();
    ASSERT_TRUE(runUntil([&] { return !centre->booksArray().empty(); }));
    ASSERT_TRUE(settle());
    auto& header = *centre->refreshHeaderView();
    ASSERT_EQ(header.state(), ui::PullRefreshState::Normal);

    service().setBehaviour("/i/books/shelf.json", service::Behaviour{.stall = true});
    auto& grid = *centre->listGrid();
    grid.setContentOffset({0, -(ZTPersonalCenterController::kPullThreshold + 15)});
    centre->gridWasReleased();
    ASSERT_EQ(header.state(), ui::PullRefreshState::Loading);
    ASSERT_TRUE(centre->isLoadingData());

    centre->viewWillAppear(false);
    ASSERT_TRUE(centre->cacheOverlay());
    ASSERT_TRUE(runUntil([&] { return !centre->cacheOverlay(); }));
    EXPECT_EQ(header.state(), ui::PullRefreshState::Normal);
    EXPECT_FALSE(centre->isLoadingData());
    EXPECT_EQ(centre->booksArray().size(), 19u);
    // The stalled request is not the point any more; left in flight it would
    // hold the test's clock still.
    service().releaseStalled();
    advance(1);
    EXPECT_GE(grid.contentOffset().y, grid.minimumContentOffset().y);
}

TEST_F(PersonalCenter, ABookOpensItsPageMarkedAsFromTheCentre) {
    signIn("u2", "夜读客");
    service().setBehaviour("/i/books/shelf.json", service::Behaviour{.body = shelfPage(200)});
    auto centre = open();
    ASSERT_TRUE(runUntil([&] { return !centre->booksArray().empty(); }));
    centre->didSelectItemAtIndex(*centre->listGrid(), 0);
    advance(1);
    auto page =
        std::dynamic_pointer_cast<ZTBookDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->book(), centre->booksArray()[0]);
    EXPECT_TRUE(page->bEnterFromPersonalCenter());
    EXPECT_EQ(page->baseScrollView->frame().height(), 930 + 49);
    EXPECT_TRUE(page->enterButton->isHidden());
}

}  // namespace
