// In-book search: matches and their excerpts, and what a new search or the
// screen going away does to the searches still to come.

#include "app/Reader/ZTBookSearchC.h"
#include "platform/foundation/Utf16.h"
#include "tests/app/Reader/ReaderFixture.h"

namespace readertest {
namespace {

TEST(ZTBookSearchCText, ExcerptsStayInsideTheText) {
    const std::string digits = "0123456789012345678901234567890123456789012345678901234567890";
    struct Case {
        std::string text;
        std::string aim;
        std::vector<std::int32_t> locations;
        std::vector<std::string> excerpts;
    };
    const Case cases[] = {
        // Near the start: from the start to 10 after the match.
        {digits,
         "45",
         {4, 14, 24, 34, 44, 54},
         {digits.substr(0, 16), digits.substr(0, 26), digits.substr(8, 28), digits.substr(18, 28),
          digits.substr(41), digits.substr(51)}},
        // A short text: the excerpt ends with the text.
        {"abcdefghij", "ij", {8}, {"abcdefghij"}},
        {"abcdefghij", "cd", {2}, {"abcdefghij"}},
        // Left to right, without overlap.
        {"aaaaa", "aa", {0, 2}, {"aaaaa", "aaaaa"}},
        // Offsets and lengths in UTF-16 units.
        {"一二三四五六七八九十", "三四", {2}, {"一二三四五六七八九十"}},
        {"no match here", "xyz", {}, {}},
    };
    for (const Case& c : cases) {
        const auto found = ZTBookSearchC::searchText(c.text, c.aim);
        ASSERT_EQ(found.size(), c.locations.size()) << c.text;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].location, c.locations[i]) << c.text << " #" << i;
            EXPECT_EQ(found[i].result, c.excerpts[i]) << c.text << " #" << i;
        }
    }
}

class Searching : public ReaderTest, public ZTBookSearchCDelegate {
  protected:
    void onBookReadPointChang() override { ++moved; }
    void search(ZTBookSearchC& screen, const std::string& text) {
        ui::SearchBar bar;
        bar.setText(text);
        screen.searchBarSearchButtonClicked(bar);
    }
    int moved = 0;
};

TEST_F(Searching, ANewSearchDropsTheOldOneAndAResultMovesThePosition) {
    book_ = makeBook(std::vector<int>(12, 30));
    auto delegate = std::shared_ptr<ZTBookSearchCDelegate>(this, [](auto*) {});
    auto screen = ZTBookSearchC::initWithBook(book_, delegate);
    search(*screen, "l0007");
    search(*screen, "  l0012 ");
    EXPECT_EQ(screen->searchAim(), "l0012");
    settle();
    ASSERT_EQ(screen->result().size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        const auto& r = screen->result()[i];
        EXPECT_EQ(r.chapterIndex, static_cast<std::int32_t>(i));
        EXPECT_EQ(r.chapter, "Chapter " + std::to_string(i));
        EXPECT_NE(r.result.find("l0012"), std::string::npos);
    }
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 12);

    book_->setLastTimePoint({0, 3, 0, 40});
    screen->didSelectRowAtIndexPath(*screen->tableView(), ui::IndexPath::forRow(5, 0));
    EXPECT_EQ(book_->lastTimePoint(), (ZTBookPoint{5, 3, screen->result()[5].location, 40}));
    EXPECT_EQ(moved, 1);
}

TEST_F(Searching, TooShortATargetSearchesNothingAndClosingCancels) {
    book_ = makeBook(std::vector<int>(12, 30));
    auto delegate = std::shared_ptr<ZTBookSearchCDelegate>(this, [](auto*) {});
    auto screen = ZTBookSearchC::initWithBook(book_, delegate);
    search(*screen, " l ");
    EXPECT_EQ(screen->searchAim(), "");
    EXPECT_EQ(screen->queue()->operationCount(), 0u);

    search(*screen, "l0001");
    screen->viewWillDisappear(false);
    settle();
    // Whatever had started may finish, but its results are not taken.
    EXPECT_TRUE(screen->result().empty());
    EXPECT_EQ(screen->queue()->operationCount(), 0u);
}

}  // namespace
}  // namespace readertest
