/*
 * Tests ZTBookReadV on its own, with a recording delegate standing in for the reader controller.
 * Each delegate call is logged by name, and tests drive taps, swipes, keys and rotations through
 * the ScreenTest fixture, then compare the log, frames, alpha values and label texts. makeView
 * builds the view for every test, and turns() narrows the log to the page-filling calls so that
 * questions such as hasNext do not disturb the comparisons. Between actions that start a slide or
 * fade, tests advance the clock by the view's own durations, because the view ignores turns while
 * a slide runs.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/Reader/ZTBookReadV.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLinkButton.h"
#include "tests/app/Reader/ScreenFixture.h"

namespace {

// Records what the view asks; turns are allowed unless told otherwise.
class RecordingReader : public ZTBookReadVDelegate {
  public:
    // The comma operator logs the question first and then returns allowTurns, so one flag answers
    // both directions; ARefusedTurnDoesNotSlide sets it false to make the view refuse every turn.
    bool hasPrePageText() override { return log("hasPre"), allowTurns; }
    bool hasNextPageText() override { return log("hasNext"), allowTurns; }
    void onBack() override { log("onBack"); }
    void onSliderChange(ui::Slider&) override { log("onSliderChange"); }
    void onSliderRelease(ui::Slider&) override { log("onSliderRelease"); }
    void openNote() override { log("openNote"); }
    void openCommanded() override { log("openCommanded"); }
    void openSearch() override { log("openSearch"); }
    void openChapterList() override { log("openChapterList"); }
    void openShareWithString(const std::string&) override { log("openShare"); }
    void openFontSetting() override { log("openFontSetting"); }
    void openLightSetting() override { log("openLightSetting"); }
    void addBookMarkCommand() override { log("addBookMark"); }
    void deleteBookMarkCommand() override { log("deleteBookMark"); }
    // Empty lists, not logged, so they never show up in calls.
    std::vector<graphics::ImagePtr> flipImages() override { return {}; }
    std::vector<std::string> flipScales() override { return {}; }
    void setTXViewNextCurPage(ZTPageViewInterface&) override { log("next"); }
    void setTXViewPreCurPage(ZTPageViewInterface&) override { log("pre"); }
    void setTXViewCurPage(ZTPageViewInterface&) override { log("cur"); }
    // Answered from listShown without logging, so the view may ask as often as it likes;
    // hideChapterList and showChapterList both log and flip listShown, which lets tests see the
    // view closing or opening the panel.
    bool isChapterListShowed() override { return listShown; }
    void hideChapterList() override { log("hideList"), listShown = false; }
    void showChapterList() override { log("showList"), listShown = true; }

    void log(const std::string& call) { calls.push_back(call); }
    // The calls that move or fill pages, without the questions.
    std::vector<std::string> turns() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c == "next" || c == "pre") out.push_back(c);
        return out;
    }

    std::vector<std::string> calls;
    bool allowTurns = true;
    bool listShown = false;
};

class ZTBookReadVTest : public ScreenTest {
  protected:
    void SetUp() override { makeView(); }
    void makeView() {
        // Any earlier view is taken out of the window first, so a rebuilt view never sits beside
        // an old one.
        if (view) view->removeFromSuperview();
        view = ZTBookReadV::initWithDelegate(reader, {});
        window->addSubview(view);
        // Waiting blocks every page touch (see WaitingTakesNoTouches), so without this no tap or
        // key in the other tests would reach the page.
        view->showWaiting(false);
        window->layoutPass();
    }
    // tap and swipe take window coordinates, so the centre of the view's bounds is converted into
    // the window's space.
    ui::Point centerOf(const ui::View& v) {
        return v.convertPointTo(v.bounds().center(), window.get());
    }

    std::shared_ptr<RecordingReader> reader = std::make_shared<RecordingReader>();
    std::shared_ptr<ZTBookReadV> view;
};

TEST_F(ZTBookReadVTest, TapsTurnAtTheEdgesAndToggleTheBarsInTheMiddle) {
    struct Case {
        ui::InterfaceOrientation orientation;
        ui::Float x;
        const char* expected;  // "pre", "next" or "" (bars toggled)
    };
    // The edges are the outer quarters: 192 and 576 in portrait.
    const Case cases[] = {
        {ui::InterfaceOrientation::Portrait, 190, "pre"},
        {ui::InterfaceOrientation::Portrait, 200, ""},
        {ui::InterfaceOrientation::Portrait, 600, "next"},
        {ui::InterfaceOrientation::Portrait, 384, ""},
        {ui::InterfaceOrientation::LandscapeRight, 250, "pre"},
        {ui::InterfaceOrientation::LandscapeRight, 260, ""},
        {ui::InterfaceOrientation::LandscapeRight, 770, "next"},
    };
    // In landscape the quarters lie at 256 and 768: 250 is below 256 and turns back, 260 is above
    // it and toggles the bars, and 770 is past 768 and turns forward.
    for (const Case& c : cases) {
        rotate(c.orientation);
        view->setFrame(ui::Screen::main().bounds());
        window->layoutPass();
        reader->calls.clear();
        // Only the value before the tap is compared with the value after it, so the check holds
        // whichever way the flag reads.
        const bool barsShown = view->isToolBarHidden();
        tap({c.x, 500});
        // The slide of one case has to end before the next tap, or that tap would land while a
        // slide runs and be ignored.
        advance(ZTBookReadV::kSlideDuration);
        const std::string expected = c.expected;
        SCOPED_TRACE(c.x);
        if (expected.empty()) {
            EXPECT_TRUE(reader->turns().empty());
            EXPECT_NE(view->isToolBarHidden(), barsShown);
        } else {
            EXPECT_EQ(reader->turns(), std::vector<std::string>{expected});
        }
    }
}

TEST_F(ZTBookReadVTest, KeysTapTheTurnZonesWhereverATapWouldReachThePage) {
    const struct {
        ui::Key key;
        const char* turn;
    } keys[] = {{ui::Key::Right, "next"}, {ui::Key::Down, "next"}, {ui::Key::PageDown, "next"},
                {ui::Key::Space, "next"}, {ui::Key::Left, "pre"},  {ui::Key::Up, "pre"},
                {ui::Key::PageUp, "pre"}};
    for (const auto& k : keys) {
        reader->calls.clear();
        // keyDown returns true for a key it handled; each of these keys must give exactly one turn
        // in its direction.
        EXPECT_TRUE(view->keyDown(k.key));
        advance(ZTBookReadV::kSlideDuration);
        EXPECT_EQ(reader->turns(), std::vector<std::string>{k.turn}) << static_cast<int>(k.key);
    }
    // Where a tap would not reach the page, neither does a key.
    const struct {
        const char* what;
        std::function<void(bool)> set;
    } blocked[] = {
        {"waiting", [&](bool on) { view->showWaiting(on); }},
        {"a panel shown", [&](bool on) { view->setIsShowingSubView(on); }},
    };
    for (const auto& b : blocked) {
        b.set(true);
        reader->calls.clear();
        view->keyDown(ui::Key::Right);
        view->keyDown(ui::Key::Left);
        // Blocked keys leave the log empty, without even the hasNext or hasPre questions.
        EXPECT_TRUE(reader->calls.empty()) << b.what;
        b.set(false);
    }
    // With the contents open a key, like a tap, only closes them.
    reader->listShown = true;
    reader->calls.clear();
    view->keyDown(ui::Key::Right);
    EXPECT_EQ(reader->calls, std::vector<std::string>{"hideList"});
}

TEST_F(ZTBookReadVTest, EscapeIsTheBackButtonOnlyWhileTheBarsAreShown) {
    // At the start Escape is not handled; after hideToolBar(true), the call that makes the bars
    // visible, it is handled and logs onBack.
    EXPECT_FALSE(view->keyDown(ui::Key::Escape));
    view->hideToolBar(true);
    EXPECT_TRUE(view->keyDown(ui::Key::Escape));
    EXPECT_EQ(reader->calls.back(), "onBack");
    // Not while waiting, when the button takes no touch either.
    view->showWaiting(true);
    reader->calls.clear();
    EXPECT_FALSE(view->keyDown(ui::Key::Escape));
    EXPECT_TRUE(reader->calls.empty());
}

TEST_F(ZTBookReadVTest, ASlideSwapsTheSheetsAndIgnoresTurnsWhileItRuns) {
    auto first = view->topPageView();
    // The second swipe comes while the first slide still runs, so only one "next" is logged.
    swipe({600, 500}, -300);
    swipe({600, 500}, -300);
    EXPECT_EQ(reader->turns(), std::vector<std::string>{"next"});
    EXPECT_TRUE(view->isAnimationing());
    // The old top sheet slides out to the left, uncovering the filled one.
    EXPECT_EQ(first->frame().x(), -768);
    advance(ZTBookReadV::kSlideDuration);
    EXPECT_FALSE(view->isAnimationing());
    EXPECT_NE(view->topPageView(), first);
    // After the slide the two sheets have swapped roles, and the old top sheet is back at the text
    // frame as the hidden sheet, ready to be filled next.
    EXPECT_EQ(view->hiddenPageView(), first);
    EXPECT_EQ(first->frame(), view->textViewFrame());
    // The new top sheet is above the old one.
    const auto& subs = view->subviews();
    // A view's index in subviews gives its drawing order; a higher index is drawn above.
    auto index = [&](const ui::View* v) {
        return std::find_if(subs.begin(), subs.end(), [&](auto& s) { return s.get() == v; }) -
               subs.begin();
    };
    EXPECT_GT(index(view->topPageView().get()), index(first.get()));

    swipe({200, 500}, 300);
    advance(ZTBookReadV::kSlideDuration);
    EXPECT_EQ(reader->turns(), (std::vector<std::string>{"next", "pre"}));
    // A turn back swaps the sheets again, so the two sheets alternate as the top sheet.
    EXPECT_EQ(view->topPageView(), first);
}

TEST_F(ZTBookReadVTest, ARefusedTurnDoesNotSlide) {
    reader->allowTurns = false;
    tap({700, 500});
    EXPECT_TRUE(reader->turns().empty());
    EXPECT_FALSE(view->isAnimationing());
}

TEST_F(ZTBookReadVTest, WithTheContentsOpenTapsAndSwipesOnlyCloseIt) {
    // A two-finger swipe to the right opens the panel; while it is open, a one-finger swipe and a
    // tap each only close it.
    swipe({300, 500}, 300, 2);
    EXPECT_TRUE(reader->listShown);
    swipe({600, 500}, -300);
    EXPECT_FALSE(reader->listShown);
    EXPECT_TRUE(reader->turns().empty());
    reader->listShown = true;
    tap({700, 500});
    EXPECT_FALSE(reader->listShown);
    EXPECT_TRUE(reader->turns().empty());
    // A two-finger swipe either way toggles the panel.
    swipe({600, 500}, -300, 2);
    EXPECT_TRUE(reader->listShown);
    swipe({300, 500}, 300, 2);
    EXPECT_FALSE(reader->listShown);
}

TEST_F(ZTBookReadVTest, TouchesOnTheBarsFlagAndLinksDoNotTurn) {
    view->hideToolBar(true);
    view->setBookMarked(true);
    // Advancing past the fade makes the bars and the flag fully shown before they are touched.
    advance(ZTBookReadV::kToolBarFadeDuration);
    auto link = std::make_shared<ui::TextLinkButton>(ui::Rect{560, 400, 80, 24});
    view->topPageView()->leftView()->addSubview(link);
    window->layoutPass();

    tap(centerOf(*view->btnBookMarkFlag()));
    tap(centerOf(*link));
    // The point lies 5 points inside the slider's right end, on the slider itself.
    tap({view->progressSlider()->frame().maxX() - 5, view->progressSlider()->frame().midY()});
    tap(centerOf(*view->iBtnAdjustFont()));
    EXPECT_TRUE(reader->turns().empty());
    // The bars must also stay as they were, since none of these touches is a middle tap on the
    // page.
    EXPECT_TRUE(view->isToolBarHidden());
    const std::vector<std::string> expected{"deleteBookMark", "openFontSetting"};
    std::vector<std::string> actions;
    // Slider change and release calls are dropped from the comparison, so only the button actions
    // are compared; the link tap adds nothing to the log.
    for (const auto& c : reader->calls)
        if (c != "onSliderChange" && c != "onSliderRelease") actions.push_back(c);
    EXPECT_EQ(actions, expected);
}

TEST_F(ZTBookReadVTest, BarButtonsSendTheirActions) {
    view->hideToolBar(true);
    advance(ZTBookReadV::kToolBarFadeDuration);
    for (const auto& button : {view->iBtnBack(), view->iBtnChapter(), view->iBtnAdjustFont(),
                               view->iBtnAdjustLight(), view->iBtnAddMark()})
        tap(centerOf(*button));
    // The log order matches the tap order, one action per button.
    EXPECT_EQ(reader->calls,
              (std::vector<std::string>{"onBack", "openChapterList", "openFontSetting",
                                        "openLightSetting", "addBookMark"}));
    // A bookmarked page's add button takes no touches.
    view->setBookMarked(true);
    reader->calls.clear();
    tap(centerOf(*view->iBtnAddMark()));
    EXPECT_TRUE(reader->calls.empty());
}

TEST_F(ZTBookReadVTest, ToolBarsStartHiddenAndFadeWithTheTitles) {
    EXPECT_FALSE(view->isToolBarHidden());
    EXPECT_EQ(view->navBar()->alpha(), 0);
    EXPECT_EQ(view->progressSlider()->alpha(), 0);
    EXPECT_TRUE(ui::Screen::main().isStatusBarHidden());
    view->hideToolBar(true);
    EXPECT_FALSE(ui::Screen::main().isStatusBarHidden());
    EXPECT_EQ(view->navBar()->alpha(), 1);
    for (const auto& sheet : {view->textView(), view->tmpTextView()}) {
        EXPECT_EQ(sheet->lblTitle()->alpha(), 0);
        EXPECT_EQ(sheet->lblTitleRight()->alpha(), 0);
    }
    // Every swipe hides them again.
    swipe({600, 500}, -300);
    EXPECT_FALSE(view->isToolBarHidden());
    EXPECT_EQ(view->textView()->lblTitle()->alpha(), 1);
}

TEST_F(ZTBookReadVTest, PlacesItsPartsForTheOrientation) {
    struct Case {
        ui::InterfaceOrientation orientation;
        ui::Rect bar, back, chapter, font, light, addMark, flag, slider, bottom, right;
    };
    const Case cases[] = {
        {ui::InterfaceOrientation::Portrait,
         {0, 53, 768, 40},
         {75, 2, 50, 36},
         {150, 2, 36, 36},
         {537, 2, 36, 36},
         {597, 2, 36, 36},
         {657, 2, 36, 36},
         {657, -53, 44, 250},
         {45, 954, 678, 30},
         {0, 1013, 768, 11},
         {757, 0, 11, 1024}},
        {ui::InterfaceOrientation::LandscapeLeft,
         {0, 44, 1024, 40},
         {46, 2, 50, 36},
         {121, 2, 36, 36},
         {821, 2, 36, 36},
         {881, 2, 36, 36},
         {942, 2, 36, 36},
         {942, 0, 44, 150},
         {45, 698, 934, 30},
         {0, 757, 1039, 11},
         {}},
    };
    // The frames are compared only after the rotation, the new frame and a layout pass.
    for (const Case& c : cases) {
        rotate(c.orientation);
        view->setFrame(ui::Screen::main().bounds());
        window->layoutPass();
        EXPECT_EQ(view->navBar()->frame(), c.bar);
        EXPECT_EQ(view->iBtnBack()->frame(), c.back);
        EXPECT_EQ(view->iBtnChapter()->frame(), c.chapter);
        EXPECT_EQ(view->iBtnAdjustFont()->frame(), c.font);
        EXPECT_EQ(view->iBtnAdjustLight()->frame(), c.light);
        EXPECT_EQ(view->iBtnAddMark()->frame(), c.addMark);
        EXPECT_EQ(view->btnBookMarkFlag()->frame(), c.flag);
        EXPECT_EQ(view->progressSlider()->frame(), c.slider);
        EXPECT_EQ(view->iBgBottomSide()->frame(), c.bottom);
        EXPECT_EQ(view->iBgRightSide()->frame(), c.right);
        EXPECT_EQ(view->iBgLeftSide()->frame().x(), -53);
        EXPECT_EQ(view->textView()->frame(), view->bounds());
        EXPECT_EQ(view->tipV()->center(), view->bounds().center());
    }
}

TEST_F(ZTBookReadVTest, BrightnessCoverAndTipBox) {
    view->setLight(0.5f);
    // Brightness 0.5 gives a black cover at alpha 0.3, and full brightness a clear one.
    EXPECT_EQ(view->lightView()->background().color, ui::Color::black().withAlpha(0.3));
    view->setLight(1);
    EXPECT_TRUE(view->lightView()->background().isClear());
    // The cover is the last subview, so it is drawn above everything else, and it takes no
    // touches, so it dims the page without blocking taps.
    EXPECT_EQ(view->subviews().back(), view->lightView());
    EXPECT_FALSE(view->lightView()->isUserInteractionEnabled());

    view->showTipWithString(std::string("没有上一页内容！"));
    EXPECT_EQ(view->tipV()->alpha(), 1);
    EXPECT_EQ(view->tip()->font().size, 14);
    EXPECT_EQ(view->tip()->text(), "没有上一页内容！");
    advance(ZTBookReadV::kTipFadeDuration);
    // The tip is still shown here, so the long text keeps the 14-point font; only after the tip
    // has been hidden by nullopt does the same long text get 12 points.
    view->showTipWithString(std::string("章节: 第一章 这是一个很长的标题\n"));
    // Already shown: only the text changes.
    EXPECT_EQ(view->tip()->font().size, 14);
    view->showTipWithString(std::nullopt);
    EXPECT_EQ(view->tipV()->alpha(), 0);
    view->showTipWithString(std::string("章节: 第一章 这是一个很长的标题\n"));
    EXPECT_EQ(view->tip()->font().size, 12);
}

TEST_F(ZTBookReadVTest, WaitingTakesNoTouches) {
    view->showWaiting(true);
    // While waiting, the indicator animates and the tap logs nothing at all.
    EXPECT_TRUE(view->waitView()->isAnimating());
    tap({700, 500});
    EXPECT_TRUE(reader->calls.empty());
    view->showWaiting(false);
    EXPECT_FALSE(view->waitView()->isAnimating());
    EXPECT_TRUE(view->waitView()->isHidden());
    tap({700, 500});
    // 700 lies beyond 576, in the right turn zone, so one tap gives one "next" once waiting is
    // off.
    EXPECT_EQ(reader->turns(), std::vector<std::string>{"next"});
}

TEST_F(ZTBookReadVTest, PanelShownStopsPageTouches) {
    view->setIsShowingSubView(true);
    // With a panel shown, neither a tap in the turn zone nor a swipe turns.
    tap({700, 500});
    swipe({600, 500}, -300);
    EXPECT_TRUE(reader->turns().empty());
}

TEST_F(ZTBookReadVTest, PageNumbersGoToBothSheetsAndResetRefillsTheTop) {
    // Both sheets get the same labels, and the right label shows the following number (37 gives
    // 38).
    view->setPageNumber(37, 100);
    for (const auto& sheet : {view->textView(), view->tmpTextView()}) {
        EXPECT_EQ(sheet->lblPageNumber()->text(), "37/100");
        EXPECT_EQ(sheet->lblPageNumberRight()->text(), "38/100");
    }
    // With zero pages the left label is empty and the right one shows "1".
    view->setPageNumber(0, 0);
    EXPECT_EQ(view->textView()->lblPageNumber()->text(), "");
    EXPECT_EQ(view->textView()->lblPageNumberRight()->text(), "1");
    // resetTextViews refills only the top sheet, asking for the current page once.
    view->resetTextViews();
    EXPECT_EQ(reader->calls, std::vector<std::string>{"cur"});
}

}  // namespace
