// The splash view, the aligned text label and the web page screen.

#include "app/Reader/ZTBookNavView.h"
#include "app/Reader/ZTBookSplash.h"
#include "app/Reader/ZTBookTextView.h"
#include "app/Reader/ZTBookWebC.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/UrlOpener.h"
#include "tests/app/Reader/ScreenFixture.h"

namespace {

// Records the fixture clock's reading at each onSplashFinish call, so a test can compare when each
// splash reported finishing against the time it started.
class Finished : public ZTBookSplashDelegate {
  public:
    explicit Finished(std::function<double()> clock) : clock_(std::move(clock)) {}
    void onSplashFinish(ZTBookSplash&) override { times.push_back(clock_()); }
    std::vector<double> times;

  private:
    std::function<double()> clock_;
};

class DormantScreens : public ScreenTest {};

TEST_F(DormantScreens, SplashesFadeAndTellTheirDelegateOnTime) {
    // One delegate is shared by both splashes, so times holds their finishes in the order they
    // fire. The lambda reads the fixture's clock, which only advance moves forward.
    auto finished = std::make_shared<Finished>([this] { return now(); });
    const double start = now();
    auto image = graphics::ImageLibrary::imageNamed("notebg.png");
    auto single = ZTBookSplash::initWithImage(image, 2.0, finished);
    auto twice = ZTBookSplash::initWithFirstImage(image, image, 1.5, finished);
    EXPECT_EQ(twice->secondImgV()->alpha(), 0);
    // Ten seconds covers both schedules: 2.0 + 1.0 = 3.0 for the single picture and 1.5 + 1.5 +
    // 2.0 = 5.0 for the pair. That is why times[0] belongs to the single splash and times[1] to
    // the pair.
    advance(10);
    // One picture: the wait, then a one-second fade. Two: the wait, then the
    // cross-fade, and the wait plus two seconds after it.
    ASSERT_EQ(finished->times.size(), 2u);
    EXPECT_DOUBLE_EQ(finished->times[0], start + 3.0);
    EXPECT_DOUBLE_EQ(finished->times[1], start + 1.5 + 1.5 + 2.0);
    EXPECT_EQ(single->firstImgV()->alpha(), 0);
    EXPECT_EQ(twice->secondImgV()->alpha(), 0);
}

TEST_F(DormantScreens, TextLabelPlacesItsTextByVerticalAlignment) {
    ZTBookTextView label;
    EXPECT_EQ(label.frame(), (ui::Rect{5, 20, 758, 984}));
    label.setText("一行字");
    const ui::Rect bounds{0, 0, 300, 200};
    // Asks the base Label for its rect to get the text's natural height, and each expected y is
    // worked from it. With 200-high bounds, alignment 1 puts the text at (200 - height) / 2 and
    // alignment 2 at 200 - height.
    const ui::Float height = label.ui::Label::textRectForBounds(bounds).height();
    const struct {
        int alignment;
        ui::Float y;
    } cases[] = {{0, 0}, {1, (200 - height) / 2}, {2, 200 - height}};
    for (const auto& c : cases) {
        label.setVerticalAlignment(c.alignment);
        EXPECT_EQ(label.textRectForBounds(bounds).y(), c.y) << c.alignment;
    }
    // An alignment outside 0 to 2 makes textRectForBounds return the bounds unchanged. The clone
    // is expected to carry over both this value and the text.
    label.setVerticalAlignment(7);
    EXPECT_EQ(label.textRectForBounds(bounds), bounds);
    auto copy = label.clone();
    EXPECT_EQ(copy->text(), "一行字");
    EXPECT_EQ(copy->verticalAlignment(), 7);
    EXPECT_TRUE(ZTBookTextView::canPerformAction("copy"));
    EXPECT_FALSE(ZTBookTextView::canPerformAction("paste"));
    // A label with no text is expected to refuse first responder. Among actions, copy is offered
    // and paste is not.
    ZTBookTextView empty;
    EXPECT_FALSE(empty.canBecomeFirstResponder());
}

TEST_F(DormantScreens, WebPageHandsAppStoreAddressesToTheDesktop) {
    auto opener = std::make_shared<ui::RecordingUrlOpener>();
    // Installs a recording opener as the shared one, so the test can see which addresses the page
    // hands out. It is set back to null at the end so later tests do not inherit it.
    ui::UrlOpener::setShared(opener);
    ZTBookWebC::setAppStoreHost("store.example");
    auto page = ZTBookWebC::initWithURL("http://127.0.0.1:9/book");
    page->view();
    const std::string store = "https://" + ZTBookWebC::appStoreHost() + "/app/id1";
    // A link to the configured store host is refused by the web view and handed to the opener.
    // Other links load normally, so opened ends up holding the store link alone.
    EXPECT_FALSE(page->webViewShouldStartLoad(*page->webView(), store,
                                              ui::WebViewNavigationType::LinkClicked));
    EXPECT_TRUE(page->webViewShouldStartLoad(*page->webView(), "http://example.com/x",
                                             ui::WebViewNavigationType::LinkClicked));
    EXPECT_EQ(opener->opened(), std::vector<std::string>{store});
    // hostOf drops the scheme, user info, port, path and query and lowercases what is left, as
    // this mixed-case address shows.
    EXPECT_EQ(ZTBookWebC::hostOf("HTTP://User@Example.COM:8080/a?b"), "example.com");
    page->webView()->stopLoading();
    ui::UrlOpener::setShared(nullptr);
    ZTBookWebC::setAppStoreHost("");

    auto nav = ZTBookNavView::initWithFrame({0, 0, 320, 480});
    // The bar spans the full 320-point width and starts 18 points below the top of the view.
    EXPECT_EQ(nav->navBar()->frame(), (ui::Rect{0, 18, 320, 40}));
    ASSERT_TRUE(nav->navBar()->leftButton());
    EXPECT_EQ(nav->navBar()->leftButton()->currentTitle(), "返回");
}

}  // namespace
