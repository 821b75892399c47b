// The book downloader's overlay on the key window: its texts, its ring
// following the percentage, and the hide that tells the downloader.

#include <gtest/gtest.h>

#include "app/Books/ZTBookDownloader.h"
#include "app/DataProvider/ZTBookItem.h"
#include "app/Store/ZTDownloadProgressOverlay.h"
#include "tests/app/Store/CommunityFixture.h"

namespace {

using community::CommunityTest;

TEST(DownloadOverlayText, PercentagesAreReadFromTheLabel) {
    struct Case {
        const char* text;
        std::optional<int> percent;
    };
    // "(42%)" yields 42. A size in KB, text with no parentheses and "(%)" with no digits all yield
    // nullopt.
    for (const Case& c : {Case{"正在下载图书(42%)", 42}, Case{"正在下载图书(0%)", 0},
                          Case{"正在下载图书(100%)", 100}, Case{"正在下载图书(12KB)", std::nullopt},
                          Case{"正在获取下载地址...", std::nullopt}, Case{"(%)", std::nullopt}}) {
        EXPECT_EQ(ZTDownloadProgressOverlay::percentIn(c.text), c.percent) << c.text;
    }
}

// Counts the delegate callbacks, so each download pass can check that exactly one of the two
// fired.
struct DownloadListener : ZTBookDownloaderDelegate {
    void didBookDownloaderFinished(ZTBookDownloader&) override { ++finished; }
    void didBookDownloaderFailed(ZTBookDownloader&) override { ++failed; }
    int finished = 0;
    int failed = 0;
};

class DownloadOverlay : public CommunityTest {
  protected:
    // Searches depth-first from the window, so this returns null once the overlay has been
    // removed.
    ui::ProgressOverlay* shownOverlay() { return community::findView<ui::ProgressOverlay>(*window); }
};

TEST_F(DownloadOverlay, ShowsTheDownloadOnTheWindowAndHidesBeforeTheReport) {
    ZTDownloadProgressOverlay::install();
    auto overlay = std::make_shared<ZTDownloadProgressOverlay>();
    overlay->show("正在下载图书(0%)");
    ASSERT_TRUE(overlay->overlay());
    EXPECT_EQ(overlay->overlay()->superview(), window.get());
    EXPECT_EQ(overlay->overlay()->mode(), ui::ProgressOverlayMode::Determinate);
    overlay->setText("正在下载图书(64%)");
    // The 64 from "(64%)" becomes a progress of 0.64.
    EXPECT_FLOAT_EQ(overlay->overlay()->progress(), 0.64f);
    overlay->setText("下载完成...");
    EXPECT_EQ(overlay->overlay()->mode(), ui::ProgressOverlayMode::Indeterminate);
    std::optional<int> hiddenWith;
    overlay->setHiddenCallback([&](int tag) { hiddenWith = tag; });
    // The hide fires 1 s later. At 0.5 s the callback has not run. After 2.0 s in total it has run
    // with the tag, and the overlay is off the window.
    overlay->hideAfterDelay(1.0, ZTBookDownloader::kSuccessTag);
    advance(0.5);
    EXPECT_FALSE(hiddenWith);
    advance(1.5);
    EXPECT_EQ(hiddenWith, ZTBookDownloader::kSuccessTag);
    EXPECT_FALSE(overlay->overlay()->superview());

    // Behaviours are cleared at the top of each pass, so each pass starts from the service's
    // defaults.
    for (bool works : {true, false}) {
        service().clearBehaviours();
        // A 500 on the EPUB endpoint makes the download end with the conversion-failure label.
        if (!works) service().setBehaviour("/i/books/epub.json", service::Behaviour{.status = 500});
        auto listener = std::make_shared<DownloadListener>();
        auto downloader =
            ZTBookDownloader::initWithBookItem(ZTBookItem::bookItemFromAPIBook(*catalogueBook("1003")));
        downloader->set_delegate(listener);
        downloader->beginDownload();
        ASSERT_TRUE(shownOverlay());
        const std::string last = works ? "下载完成..." : "转换Epub失败";
        // The wait allows 30 s for the download and the conversion to reach their last label.
        ASSERT_TRUE(runUntil([&] { return shownOverlay() && shownOverlay()->labelText() == last; }, 30));
        ASSERT_TRUE(runUntil([&] { return listener->finished + listener->failed > 0; }));
        EXPECT_EQ(listener->finished, works ? 1 : 0);
        EXPECT_EQ(listener->failed, works ? 0 : 1);
        // By the time the delegate has reported, the overlay is no longer on the window.
        EXPECT_FALSE(shownOverlay());
    }
}

}  // namespace
