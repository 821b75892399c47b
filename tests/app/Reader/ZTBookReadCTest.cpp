// The reader screen end to end on a corpus book in the headless host: a
// book opened at a stored position, pages turned by taps and swipes in
// both orientations, rotation, font levels, bookmarks, the contents panel
// and leaving; screenshots checked for where things are drawn.

#include <cstdlib>

#include "app/Books/ZTBOOKM.h"
#include "app/Reader/ZTBookReadC.h"
#include "app/Reader/ZTBookSummary.h"
#include "app/Reader/ZTFontSettingView.h"
#include "app/Reader/ZTLightSettingView.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Utf16.h"
#include "platform/host/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLinkButton.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/ViewTree.h"
#include "tests/app/Reader/ReaderHostFixture.h"

namespace readerscreen {
namespace {

using ui::InterfaceOrientation;

// Pixels darker than this count as ink.
constexpr double kInk = 0.45;

double luminance(const ui::Color& c) {
    return c.a <= 0 ? 1 : 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
}

// The share of pixels of a rectangle that are ink.
double inkIn(const graphics::Image& image, const ui::Rect& r) {
    int ink = 0, all = 0;
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); y += 2) {
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); x += 2) {
            ++all;
            if (luminance(image.colorAt(x, y)) < kInk) ++ink;
        }
    }
    return all ? static_cast<double>(ink) / all : 0;
}

// The share of pixels of a rectangle that differ between two images.
double changedIn(const graphics::Image& a, const graphics::Image& b, const ui::Rect& r) {
    int changed = 0, all = 0;
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); y += 2) {
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); x += 2) {
            ++all;
            const ui::Color p = a.colorAt(x, y), q = b.colorAt(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1) ++changed;
        }
    }
    return all ? static_cast<double>(changed) / all : 0;
}

bool contains(const text::TextRange& range, std::int32_t offset) {
    return static_cast<std::size_t>(offset) >= range.location &&
           static_cast<std::size_t>(offset) < range.end();
}

class ZTBookReadCTest : public ReaderHostTest {
  protected:
    // The corpus book at a stored position in the middle of chapter 2.
    void openAtStoredPosition() {
        auto opened = openCorpusBook(*corpus);
        ASSERT_TRUE(opened);
        opened->setLastTimePoint({2, 0, kStoredLocation, 0});
        openReader(opened);
    }
    // The number of pages the position's chapter has in the orientation shown.
    std::int32_t chapterPages() {
        const auto& chapter = *book->chapters()[position().chapter];
        return reader->isPortraitPages() ? chapter.pageCount() : chapter.pageCountLandscape();
    }
    std::string titleOf(std::int32_t chapter) {
        return book->chapters()[chapter]->title().value_or("");
    }
    void SetUp() override {
        corpus = testsupport::corpusFile("debmake-doc.zh-cn.epub");
        if (!corpus) GTEST_SKIP() << "corpus book debmake-doc.zh-cn.epub is not available";
    }

    static constexpr std::int32_t kStoredLocation = 1500;
    std::optional<std::filesystem::path> corpus;
};

TEST_F(ZTBookReadCTest, OpensAtTheStoredPositionAndTurnsPagesInBothOrientations) {
    openAtStoredPosition();
    EXPECT_EQ(window->subviews().front().get(), shelf->navigation->view().get());
    EXPECT_EQ(view().window(), window.get());
    // The stored location selects the page that holds it.
    EXPECT_EQ(position().chapter, 2);
    EXPECT_TRUE(contains(leftRange(), kStoredLocation));
    EXPECT_EQ(view().topPageView()->lblTitle()->text(), titleOf(2));
    const std::int32_t total = book->countOfPages();
    ASSERT_GT(total, 100);
    const int first = leftNumber();
    EXPECT_EQ(first, reader->getChapterPageLocation(2) + position().page);
    EXPECT_EQ(view().topPageView()->lblPageNumber()->text(),
              std::to_string(first) + "/" + std::to_string(total - 1));
    EXPECT_FLOAT_EQ(view().progressSlider()->value(),
                    static_cast<float>(first + 1) / static_cast<float>(total));

    struct Turn {
        const char* how;
        int step;  // pages forward (negative: back)
    };
    const Turn portraitTurns[] = {{"tap right", 1},  {"tap right", 1},    {"tap left", -1},
                                  {"swipe left", 1}, {"swipe right", -1}, {"swipe right", -1}};
    auto turn = [&](const Turn& t, ui::Float w) {
        const std::string how = t.how;
        if (how == "tap right") tap(belowThePage(w - 60));
        if (how == "tap left") tap(belowThePage(60));
        if (how == "swipe left") swipe(belowThePage(w * 0.7), belowThePage(w * 0.2));
        if (how == "swipe right") swipe(belowThePage(w * 0.2), belowThePage(w * 0.7));
    };
    int expected = first;
    for (const Turn& t : portraitTurns) {
        turn(t, 768);
        expected += t.step;
        SCOPED_TRACE(t.how);
        ASSERT_EQ(leftNumber(), expected);
        EXPECT_EQ(reader->getChapterPageLocation(position().chapter) + position().page, expected);
        EXPECT_EQ(leftRange().location, static_cast<std::size_t>(position().location));
        EXPECT_FLOAT_EQ(view().progressSlider()->value(),
                        static_cast<float>(expected + 1) / static_cast<float>(total));
    }
    const auto portraitHidden = screenshot("portrait");
    showBars();
    const auto portraitBars = screenshot("portrait-bars");

    // Rotating keeps the first character shown on the spread.
    const std::int32_t shownLocation = position().location;
    rotate(InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(view().frame(), (ui::Rect{0, 0, 1024, 768}));
    ASSERT_TRUE(rightRange());
    EXPECT_TRUE(contains(leftRange(), shownLocation) || contains(*rightRange(), shownLocation));
    const std::int32_t totalLandscape = book->countOfPagesLandscape();
    const int spread = leftNumber();
    EXPECT_EQ(spread % 2, 0);
    EXPECT_EQ(view().topPageView()->lblPageNumberRight()->text(),
              std::to_string(spread + 1) + "/" + std::to_string(totalLandscape - 1));
    const auto landscapeBars = screenshot("landscape-bars");
    tap({512, 400});
    const auto landscapeHidden = screenshot("landscape");

    expected = spread;
    const Turn landscapeTurns[] = {
        {"tap right", 2}, {"swipe left", 2}, {"tap left", -2}, {"swipe right", -2}};
    for (const Turn& t : landscapeTurns) {
        turn(t, 1024);
        expected += t.step;
        SCOPED_TRACE(t.how);
        ASSERT_EQ(leftNumber(), expected);
        EXPECT_FLOAT_EQ(view().progressSlider()->value(),
                        static_cast<float>(expected + 2) / static_cast<float>(totalLandscape));
    }
    // Spreads of one chapter carry its title on both pages.
    if (position().page + 1 < chapterPages()) {
        EXPECT_EQ(view().topPageView()->lblTitle()->text(), titleOf(position().chapter));
        EXPECT_EQ(view().topPageView()->lblTitleRight()->text(), titleOf(position().chapter));
    }

    // Where things are drawn. Portrait: text inside the page rectangle, none
    // in the margin to its right; the bars and slider only when shown.
    const ui::Rect page{75, 93, 618, 838};
    EXPECT_GT(inkIn(*portraitHidden, page), 0.01);
    EXPECT_LT(inkIn(*portraitHidden, {700, 100, 50, 800}), 0.001);
    const ui::Rect backButton{75, 55, 50, 36};
    EXPECT_GT(changedIn(*portraitHidden, *portraitBars, backButton), 0.3);
    EXPECT_GT(changedIn(*portraitHidden, *portraitBars, {45, 954, 678, 30}), 0.05);
    EXPECT_LT(changedIn(*portraitHidden, *portraitBars, {100, 300, 500, 500}), 0.01);
    // Landscape: two pages either side of the centre line.
    EXPECT_GT(inkIn(*landscapeHidden, {46, 86, 421, 596}), 0.01);
    EXPECT_GT(inkIn(*landscapeHidden, {557, 86, 421, 596}), 0.01);
    EXPECT_LT(inkIn(*landscapeHidden, {480, 100, 64, 560}), 0.001);
    EXPECT_GT(changedIn(*landscapeHidden, *landscapeBars, {942, 46, 36, 36}), 0.3);
}

TEST_F(ZTBookReadCTest, FontLevelStepsKeepTheChapterAndPageIndex) {
    openAtStoredPosition();
    tap({700, 500});
    tap({700, 500});
    showBars();
    tapView(*view().iBtnAdjustFont());
    auto panel = std::dynamic_pointer_cast<ZTFontSettingView>(reader->iSubView());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(view().isShowingSubView());
    // The box sits under the font button.
    const ui::Rect button = view().iBtnAdjustFont()->frame();
    EXPECT_EQ(panel->bkView()->frame().y(), button.maxY() + 49);

    // Larger twice: level 0, then 3, then 4; the chapter and the page index
    // stay (page 0 when the chapter has fewer pages now).
    for (std::int32_t level : {3, 4}) {
        const ZTBookPoint before = position();
        tapView(*panel->largeFontButton());
        EXPECT_EQ(ZTBOOKM::shared().fontSize(), level);
        waitForChapter();
        ASSERT_TRUE(runUntil([&] { return view().progressSlider()->isEnabled(); }));
        advance(1);
        const std::int32_t pages = pageCountOf(reader->curChapterPages());
        EXPECT_EQ(position().chapter, before.chapter);
        EXPECT_EQ(position().page, before.page < pages ? before.page : 0) << "level " << level;
        EXPECT_EQ(leftRange().location, static_cast<std::size_t>(position().location));
        EXPECT_EQ(pages, chapterPages());
    }
    // At the largest level a larger size changes nothing and loads nothing.
    tapView(*panel->largeFontButton());
    EXPECT_EQ(ZTBOOKM::shared().fontSize(), 4);
    EXPECT_FALSE(reader->isOpeningPending());
    // A touch beside the box closes the panel.
    tap({60, 900});
    EXPECT_EQ(reader->iSubView(), nullptr);
    EXPECT_EQ(panel->superview(), nullptr);
    EXPECT_FALSE(view().isShowingSubView());
}

TEST_F(ZTBookReadCTest, BookmarkFlagFollowsAddingAndDeleting) {
    openAtStoredPosition();
    const auto before = screenshot("bookmark-none");
    showBars();
    EXPECT_EQ(view().btnBookMarkFlag()->alpha(), 0);
    tapView(*view().iBtnAddMark());
    ASSERT_EQ(book->bookMarks().size(), 1u);
    const ZTBookMark& mark = *book->bookMarks()[0];
    EXPECT_EQ(mark.chapter(), position().chapter);
    EXPECT_EQ(mark.location(), position().location);
    EXPECT_EQ(mark.length(), position().length);
    const std::string pageText =
        view().topPageView()->leftView()->layoutFrame()->attributedString()->plainText();
    EXPECT_FALSE(mark.content().empty());
    EXPECT_LE(foundation::utf16Length(mark.content()), ZTBookReadC::kBookMarkExcerptLength);
    EXPECT_NE(pageText.find(mark.content()), std::string::npos);
    EXPECT_EQ(view().btnBookMarkFlag()->alpha(), 1);
    EXPECT_FALSE(view().iBtnAddMark()->isUserInteractionEnabled());
    tap({384, 500});  // hide the bars: the flag stays
    const auto flagged = screenshot("bookmark-flag");
    EXPECT_GT(changedIn(*before, *flagged, {665, 10, 28, 100}), 0.3);

    // A second bookmark on the same page: deleting one keeps the flag.
    book->bookMarks().push_back(std::make_shared<ZTBookMark>(mark.content(), position()));
    tapView(*view().btnBookMarkFlag());
    EXPECT_EQ(book->bookMarks().size(), 1u);
    EXPECT_EQ(view().btnBookMarkFlag()->alpha(), 1);
    tapView(*view().btnBookMarkFlag());
    EXPECT_TRUE(book->bookMarks().empty());
    EXPECT_EQ(view().btnBookMarkFlag()->alpha(), 0);
    EXPECT_TRUE(view().iBtnAddMark()->isUserInteractionEnabled());
}

TEST_F(ZTBookReadCTest, ContentsPanelJumpsToAChapter) {
    openAtStoredPosition();
    showBars();
    tapView(*view().iBtnChapter());
    EXPECT_TRUE(reader->isChapterListShowed());
    EXPECT_EQ(view().frame().x(), ZTBookReadC::kChapterListWidth);
    auto summary = reader->chapterList();
    ASSERT_TRUE(summary);
    ui::View* panel = view().superview()->viewWithTag(ZTBookReadC::kChapterListTag);
    ASSERT_EQ(panel, summary->view().get());
    // Beside the page, as high as the application frame (the status bar is
    // shown with the bars).
    EXPECT_EQ(panel->frame(), (ui::Rect{0, 20, 510, 1004}));
    const auto open = screenshot("contents");
    EXPECT_GT(inkIn(*open, {20, 80, 480, 600}), 0.005);
    EXPECT_GT(inkIn(*open, {510 + 75, 93, 180, 838}), 0.01);

    // The row of chapter 5 (the first row that leads there).
    auto& table = *summary->listTableView();
    int row = -1;
    for (int r = 0; r < table.numberOfRowsInSection(0) && row < 0; ++r)
        if (summary->chapterIndexForRow(r) == 5) row = r;
    ASSERT_GE(row, 0);
    table.scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Top,
                                 false);
    window->layoutPass();
    auto cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    ASSERT_TRUE(cell);
    tapView(*cell);
    waitForChapter();
    EXPECT_EQ(position().chapter, 5);
    EXPECT_EQ(position().page, 0);
    EXPECT_EQ(leftRange().location, 0u);
    EXPECT_FALSE(reader->isChapterListShowed());
    EXPECT_EQ(view().frame().x(), 0);
    EXPECT_EQ(view().superview()->viewWithTag(ZTBookReadC::kChapterListTag), nullptr);
    EXPECT_EQ(view().topPageView()->lblTitle()->text(), titleOf(5));

    // A two-finger swipe opens the panel, a tap beside it closes it again.
    swipe({200, 500}, {600, 500}, 2);
    EXPECT_TRUE(reader->isChapterListShowed());
    tap({700, 500});
    EXPECT_FALSE(reader->isChapterListShowed());
    EXPECT_EQ(position().chapter, 5);
}

// Presses that come while the panel slides (the bar's button, the back
// button, a tap on the page) are dropped: one panel, the page one panel's
// width aside, and nothing left behind once it has slid out again.
TEST_F(ZTBookReadCTest, PressesWhileThePanelSlidesAreIgnored) {
    openAtStoredPosition();
    showBars();
    auto panels = [&] {
        int count = 0;
        for (const auto& v : view().superview()->subviews())
            if (v->tag() == ZTBookReadC::kChapterListTag) ++count;
        return count;
    };
    HostTest::tapView(*view().iBtnChapter(), 0.1);
    HostTest::tapView(*view().iBtnChapter(), 0.1);
    reader->openChapterList();
    advance(1);
    EXPECT_EQ(panels(), 1);
    EXPECT_EQ(view().frame().x(), ZTBookReadC::kChapterListWidth);
    EXPECT_EQ(view().presentationFrame().x(), ZTBookReadC::kChapterListWidth);
    EXPECT_TRUE(reader->isChapterListShowed());

    // Closing: a second close while the page slides back changes nothing,
    // nor does a show asked for before the slide has ended.
    reader->openChapterList();
    advance(0.1);
    reader->onBack();
    reader->openChapterList();
    reader->showChapterList();
    EXPECT_TRUE(reader->isChapterListShowed());
    advance(1);
    EXPECT_EQ(panels(), 0);
    EXPECT_EQ(view().frame().x(), 0);
    EXPECT_FALSE(reader->isChapterListShowed());
    EXPECT_FALSE(reader->chapterList());
    EXPECT_EQ(shelf->backs, 0);
}

TEST_F(ZTBookReadCTest, LeavingTellsTheShelfWithThePositionSaved) {
    openAtStoredPosition();
    tap({700, 500});
    const ZTBookPoint shown = position();
    showBars();
    // With the contents open, back only closes them.
    tapView(*view().iBtnChapter());
    ASSERT_TRUE(reader->isChapterListShowed());
    reader->onBack();
    advance(1);
    EXPECT_FALSE(reader->isChapterListShowed());
    EXPECT_EQ(shelf->backs, 0);

    tapView(*view().iBtnBack());
    EXPECT_EQ(shelf->backs, 1);
    EXPECT_EQ(shelf->pointAtBack, shown);
    EXPECT_EQ(book->lastTimePoint(), shown);
    EXPECT_TRUE(book->isBookExited());
    EXPECT_FALSE(ui::Screen::main().isStatusBarHidden());
    EXPECT_EQ(shelf->navigation->topViewController(), shelf->navigation->viewControllers().front());
    reader.reset();
    advance(1);
    EXPECT_FALSE(book->isBookOpen());
}

TEST_F(ZTBookReadCTest, LinksOpenWebAddressesOnly) {
    auto opener = std::make_shared<ui::RecordingUrlOpener>();
    ui::UrlOpener::setShared(opener);
    openAtStoredPosition();
    auto links = ui::ViewTree::findAll<ui::TextLinkButton>(*view().topPageView());
    ASSERT_FALSE(links.empty());
    ui::TextLinkButton& link = *links.front();
    ASSERT_TRUE(link.URL().starts_with("https://"));
    EXPECT_EQ(link.minimumHitSize(), (ui::Size{25, 25}));
    const int number = leftNumber();
    tapView(link);
    EXPECT_EQ(opener->opened(), std::vector<std::string>{link.URL()});
    EXPECT_EQ(leftNumber(), number);

    // A long press offers the address in a sheet; its button opens it.
    host->longPress(link.convertPointTo(link.bounds().center(), window.get()));
    advance(0.5);
    EXPECT_EQ(reader->lastActionLink(), link.URL());
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title(), link.URL());
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(sheets[0]->firstOtherButtonIndex()), "使用 Safari打开");
    sheets[0]->dismissWithClickedButtonIndex(sheets[0]->firstOtherButtonIndex(), false);
    EXPECT_EQ(opener->opened().size(), 2u);

    // Other schemes are neither opened nor offered.
    for (const char* address :
         {"mailto:someone@example.com", "chapter2.xhtml#sec", "file:///etc"}) {
        auto other = std::make_shared<ui::TextLinkButton>(ui::Rect{300, 960, 80, 20});
        other->setURL(address);
        other->addTarget(reader, &ZTBookReadC::linkPushed, ui::TouchUpInside);
        view().addSubview(other);
        other->sendActionsForControlEvents(ui::TouchUpInside);
        EXPECT_FALSE(ZTBookReadC::canOpenLink(address)) << address;
        other->removeFromSuperview();
    }
    EXPECT_EQ(opener->opened().size(), 2u);
    ui::UrlOpener::setShared(nullptr);
}

TEST_F(ZTBookReadCTest, FontLevelAndBrightnessReachTheDiskWhenTheApplicationEnds) {
    openAtStoredPosition();
    reader->settingViewDidChangeFontValue(0.0);
    waitForChapter();
    reader->settingViewDidChangeLightValue(view(), 0.5f);
    EXPECT_EQ(view().lightView()->background().color, ui::Color::black().withAlpha(0.3));
    auto& app = host::Application::shared();
    app.reset();
    app.launch();
    app.terminate();
    app.reset();
    const auto settings = foundation::propertylist::readFile(foundation::Sandbox::documents() +
                                                             "/GlobalCustomSetting.plist");
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["FontSize"].intValue(), 1);
    EXPECT_DOUBLE_EQ((*settings)["LightValue"].doubleValue(), 0.5);
}

}  // namespace
}  // namespace readerscreen
