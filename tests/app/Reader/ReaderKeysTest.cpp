// The keyboard and the mouse wheel in the reader, through the host's event
// path: the keys turn exactly as the taps in the turn zones do, Escape is
// the back button while the bars are shown, and the wheel scrolls the
// contents panel.

#include <optional>
#include <string>
#include <vector>

#include "app/Reader/ZTBookSummary.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "tests/app/Reader/ReaderHostFixture.h"

namespace readerscreen {
namespace {

// What a turn leaves: the page shown and the place the book keeps.
struct Shown {
    int number;
    ZTBookPoint saved;
    std::size_t leftStart;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "page " << s.number << " at (" << s.saved.chapter << ", " << s.saved.page << ", "
               << s.saved.location << ", " << s.saved.length << ") from " << s.leftStart;
}

class ReaderKeysTest : public ReaderHostTest {
  protected:
    void SetUp() override {
        corpus = testsupport::corpusFile("debmake-doc.zh-cn.epub");
        if (!corpus) GTEST_SKIP() << "corpus book debmake-doc.zh-cn.epub is not available";
    }
    void open(ZTBookPoint at) {
        auto opened = openCorpusBook(*corpus);
        ASSERT_TRUE(opened);
        opened->setLastTimePoint(at);
        openReader(opened);
    }
    Shown shown() { return {leftNumber(), position(), leftRange().location}; }
    // A key, then past the slide of a page turn.
    void press(ui::Key key) {
        host->pressKey(key);
        advance(0.6);
    }
    void tapRight() { tap(belowThePage(view().bounds().width() - 60)); }
    void tapLeft() { tap(belowThePage(60)); }

    // A chapter a few pages long.
    static constexpr std::int32_t kChapter = 2;
    std::optional<std::filesystem::path> corpus;
};

TEST_F(ReaderKeysTest, KeysTurnToTheSamePagesAndPlacesAsTheTaps) {
    ASSERT_NO_FATAL_FAILURE(open({kChapter, 0, 0, 0}));
    // Taps forward into the next chapter and one page on, and back.
    std::vector<Shown> forward{shown()};
    while (forward.back().saved.chapter == kChapter && forward.size() < 80) {
        tapRight();
        forward.push_back(shown());
    }
    ASSERT_EQ(forward.back().saved.chapter, kChapter + 1) << "a chapter boundary within 80 pages";
    tapRight();
    forward.push_back(shown());
    std::vector<Shown> backward{forward.back()};
    tapLeft();
    backward.push_back(shown());
    tapLeft();
    backward.push_back(shown());

    // Back to the start with the keys for the previous page, then on with
    // those for the next, every one in turn: the same pages and places.
    const ui::Key previous[] = {ui::Key::Left, ui::Key::Up, ui::Key::PageUp};
    const ui::Key next[] = {ui::Key::Right, ui::Key::Down, ui::Key::PageDown, ui::Key::Space};
    for (std::size_t i = 1; i < backward.size(); ++i) tapRight();
    ASSERT_EQ(shown(), forward.back());
    for (std::size_t i = forward.size() - 1; i > 0; --i) {
        press(previous[i % 3]);
        ASSERT_EQ(shown(), forward[i - 1]) << "key " << static_cast<int>(previous[i % 3]);
    }
    for (std::size_t i = 1; i < forward.size(); ++i) {
        press(next[i % 4]);
        ASSERT_EQ(shown(), forward[i]) << "key " << static_cast<int>(next[i % 4]);
    }
    for (std::size_t i = 1; i < backward.size(); ++i) {
        press(ui::Key::Left);
        ASSERT_EQ(shown(), backward[i]);
    }

    // Landscape: a spread a key.
    rotate(ui::InterfaceOrientation::LandscapeLeft);
    const int spread = leftNumber();
    press(ui::Key::Right);
    EXPECT_EQ(leftNumber(), spread + 2);
    press(ui::Key::Left);
    EXPECT_EQ(leftNumber(), spread);
}

TEST_F(ReaderKeysTest, AtTheFirstPageTheKeyShowsTheTapsTip) {
    ASSERT_NO_FATAL_FAILURE(open({0, 0, 0, 0}));
    press(ui::Key::Left);
    EXPECT_EQ(view().tip()->text(), "没有上一页内容！");
    EXPECT_EQ(position(), (ZTBookPoint{0, 0, 0, position().length}));
}

TEST_F(ReaderKeysTest, EscapeIsTheBackButtonWhileTheBarsAreShown) {
    ASSERT_NO_FATAL_FAILURE(open({kChapter, 0, 0, 0}));
    // Bars hidden: Escape does nothing.
    EXPECT_FALSE(host->pressKey(ui::Key::Escape));
    advance(0.5);
    EXPECT_EQ(shelf->backs, 0);

    // With the contents open, back (and so Escape) only closes them.
    showBars();
    tapView(*view().iBtnChapter());
    ASSERT_TRUE(reader->isChapterListShowed());
    EXPECT_TRUE(host->pressKey(ui::Key::Escape));
    advance(1);
    EXPECT_FALSE(reader->isChapterListShowed());
    EXPECT_EQ(shelf->backs, 0);

    const ZTBookPoint shown = position();
    EXPECT_TRUE(host->pressKey(ui::Key::Escape));
    advance(1);
    EXPECT_EQ(shelf->backs, 1);
    EXPECT_EQ(shelf->pointAtBack, shown);
    EXPECT_EQ(shelf->navigation->topViewController(), shelf->navigation->viewControllers().front());
}

TEST_F(ReaderKeysTest, TheWheelScrollsTheContentsPanel) {
    ASSERT_NO_FATAL_FAILURE(open({kChapter, 0, 0, 0}));
    showBars();
    tapView(*view().iBtnChapter());
    ASSERT_TRUE(reader->isChapterListShowed());
    auto& table = *reader->chapterList()->listTableView();
    ASSERT_GT(table.maximumContentOffset().y, 300) << "contents longer than the panel";
    const ui::Point over = table.convertPointTo(table.bounds().center(), window.get());
    const ui::Float step = ui::ScrollView::kWheelStep;

    EXPECT_TRUE(host->scrollWheel(over, {0, -3}));
    advance(1);
    EXPECT_EQ(table.contentOffset().y, 3 * step);
    EXPECT_TRUE(host->scrollWheel(over, {0, 1}));
    advance(1);
    EXPECT_EQ(table.contentOffset().y, 2 * step);
    // Up past the top it springs back.
    EXPECT_TRUE(host->scrollWheel(over, {0, 5}));
    advance(1);
    EXPECT_EQ(table.contentOffset().y, 0);
    EXPECT_TRUE(reader->isChapterListShowed());
}

}  // namespace
}  // namespace readerscreen
