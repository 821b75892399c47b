/*
 * Tests TextContentView's delegate hooks over a laid-out page. page() converts a short HTML
 * snippet into a layout frame whose rectangle starts at (100, 50); the snippet holds a link, a
 * picture read from a temporary folder and a yellow-backed block. PageDelegate returns and keeps a
 * TextLinkButton for each link run and a LazyImageView for each attachment run, and can take over
 * painting of text block backgrounds. Tests check that these views sit in the view's own
 * coordinates, are requested once and dropped with their page, that the delegate can paint blocks,
 * that link buttons widen small hit areas and that lazy images load local files only once in a
 * window.
 */
#include <filesystem>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Painter.h"
#include "platform/text/HtmlConversion.h"
#include "platform/ui/LazyImageView.h"
#include "platform/ui/TextContentView.h"
#include "platform/ui/TextLinkButton.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Makes a link button for each link and an image view for each picture,
// and fills text blocks itself in red when asked to.
class PageDelegate : public ui::TextContentViewDelegate {
  public:
    // The frame comes in view coordinates; the 25x25 minimum hit size widens small links for
    // touch.
    ui::ViewPtr viewForAttributedString(ui::TextContentView&, const text::LinkRun& run,
                                        const ui::Rect& frame) override {
        auto button = std::make_shared<ui::TextLinkButton>(frame);
        button->setURL(run.link.address);
        button->setMinimumHitSize({25, 25});
        links.push_back(button);
        return button;
    }
    ui::ViewPtr viewForAttachment(ui::TextContentView&, const text::AttachmentRun& run,
                                  const ui::Rect& frame) override {
        auto image = std::make_shared<ui::LazyImageView>(frame);
        image->setUrl(run.attachment->filePath);
        images.push_back(image);
        return image;
    }
    // Returning true lets the text engine paint the block's own background; after painting red,
    // returning false leaves the delegate's fill as what shows.
    bool shouldDrawBackgroundForTextBlock(ui::TextContentView&, const text::TextBlock&,
                                          const ui::Rect& frame, graphics::Painter& painter,
                                          const text::LayoutFrame&) override {
        ++blocks;
        if (engineDrawsBlocks) return true;
        painter.setFillColor(ui::Color::red());
        painter.fillRect(frame);
        return false;
    }
    std::vector<std::shared_ptr<ui::TextLinkButton>> links;
    std::vector<std::shared_ptr<ui::LazyImageView>> images;
    int blocks = 0;
    bool engineDrawsBlocks = true;
};

class TextContentViewTest : public UiTest {
  protected:
    // A page of a short text with a link, a picture and a yellow block,
    // laid out in a frame rectangle that does not start at the origin.
    text::LayoutFramePtr page() {
        // The picture the HTML refers to is written first, because the conversion resolves pic.png
        // against attachmentFolder.
        Image(folder.path() / "pic.png");
        text::HtmlConversionOptions options;
        options.attachmentFolder = folder.str();
        const std::string html =
            "<p>Read <a href=\"http://example.com/x\">the link</a> here.</p>"
            "<p><img src=\"pic.png\" width=\"40\" height=\"30\"/></p>"
            "<div style=\"background-color: yellow\"><p>block</p></div>";
        auto string = text::attributedStringFromHtml(html, options);
        auto layouter = std::make_shared<text::Layouter>(string);
        // The frame's origin of (100, 50) is deliberately not zero, so tests can check that view
        // frames subtract it.
        auto frame = text::LayoutFrame::make({100, 50, 400, 600}, layouter, {0, 0});
        frame->visibleRange();
        return frame;
    }
    // Writes an 8x6 solid blue PNG; 8x6 is the size LazyImageView later reports to its delegate.
    static void Image(const std::filesystem::path& path) {
        graphics::Painter painter(ui::Size{8, 6});
        painter.setFillColor(ui::Color::blue());
        painter.fillAll();
        painter.makeImage()->writePng(path.string());
    }
    testsupport::TempDir folder;
    std::shared_ptr<PageDelegate> delegate = std::make_shared<PageDelegate>();
};

TEST_F(TextContentViewTest, AsksForViewsOverLinksAndPicturesInItsOwnCoordinates) {
    auto frame = page();
    auto view = std::make_shared<ui::TextContentView>(ui::Rect{0, 0, 400, 600});
    view->setDelegate(delegate);
    view->setLayoutFrame(frame);
    window->addSubview(view);
    window->layoutPass();

    ASSERT_EQ(frame->linkRuns().size(), 1u);
    ASSERT_EQ(delegate->links.size(), 1u);
    ASSERT_EQ(delegate->images.size(), 1u);
    const text::LinkRun run = frame->linkRuns().front();
    // Run rectangles are in layout coordinates, so subtracting the frame origin (100, 50) gives
    // the view-relative frame.
    EXPECT_EQ(delegate->links[0]->frame(), run.rect.offsetBy(-100, -50));
    EXPECT_EQ(delegate->links[0]->URL(), "http://example.com/x");
    EXPECT_EQ(delegate->images[0]->frame(), frame->attachmentRuns()[0].rect.offsetBy(-100, -50));
    EXPECT_EQ(view->customViews().size(), 2u);
    EXPECT_EQ(delegate->links[0]->superview(), view.get());

    // Laying out again asks nothing more; a new page drops the old views.
    view->setNeedsLayout();
    window->layoutPass();
    EXPECT_EQ(delegate->links.size(), 1u);
    view->setLayoutFrame(page());
    window->layoutPass();
    EXPECT_EQ(delegate->links[0]->superview(), nullptr);
    EXPECT_EQ(delegate->links.size(), 2u);
    view->setLayoutFrame(nullptr);
    window->layoutPass();
    EXPECT_TRUE(view->customViews().empty());
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(TextContentViewTest, TheDelegateMayDrawTextBlockBackgrounds) {
    auto frame = page();
    ASSERT_EQ(frame->textBlockRuns().size(), 1u);
    // Converted to view coordinates and sampled at mid height 3 points inside the block's right
    // edge.
    const ui::Rect block = frame->textBlockRuns()[0].rect.offsetBy(-100, -50);
    auto view = std::make_shared<ui::TextContentView>(ui::Rect{0, 0, 400, 600});
    view->setDelegate(delegate);
    view->setLayoutFrame(frame);
    auto colourInBlock = [&] {
        graphics::Painter painter(ui::Size{400, 600});
        view->render(painter);
        return painter.makeImage()->colorAt(static_cast<int>(block.maxX() - 3),
                                            static_cast<int>(block.midY()));
    };
    // By default the engine paints the block yellow; once the delegate paints red and returns
    // false, red shows; blocks being 2 means one call per render.
    EXPECT_EQ(colourInBlock(), ui::Color::yellow());
    delegate->engineDrawsBlocks = false;
    EXPECT_EQ(colourInBlock(), ui::Color::red());
    EXPECT_EQ(delegate->blocks, 2);
}

TEST_F(TextContentViewTest, LinkButtonsTakeTouchesOverAtLeastTheirMinimumSize) {
    ui::TextLinkButton button(ui::Rect{10, 10, 10, 8});
    button.setMinimumHitSize({25, 25});
    // The 10x8 bounds are centred at (5, 4), so a 25x25 hit rect spans x -7.5 to 17.5 and y -8.5
    // to 16.5; (-6, 15) is inside and (-9, 4) is left of it.
    EXPECT_EQ(button.hitRect(), (ui::Rect{-7.5, -8.5, 25, 25}));
    EXPECT_TRUE(button.pointInside({-6, 15}));
    EXPECT_FALSE(button.pointInside({-9, 4}));
    ui::TextLinkButton large(ui::Rect{0, 0, 80, 30});
    large.setMinimumHitSize({25, 25});
    // An 80x30 button already exceeds 25 in both directions, so its hit rect stays its bounds.
    EXPECT_EQ(large.hitRect(), large.bounds());
}

TEST_F(TextContentViewTest, LazyImageViewLoadsItsFileOnceShown) {
    const auto path = folder.path() / "pic.png";
    Image(path);
    struct Told : ui::LazyImageViewDelegate {
        void lazyImageView(ui::LazyImageView&, const ui::Size& size) override {
            sizes.push_back(size);
        }
        std::vector<ui::Size> sizes;
    };
    auto told = std::make_shared<Told>();
    auto image = std::make_shared<ui::LazyImageView>(ui::Rect{0, 0, 40, 30});
    image->setDelegate(told);
    image->setUrl("file://" + path.string());
    // Loading waits until the view is in a window.
    EXPECT_FALSE(image->isLoading());  // not in a window yet
    window->addSubview(image);
    EXPECT_TRUE(image->isLoading());
    // Spins the main run loop until the image is set or five seconds pass.
    foundation::RunLoop::main().runUntil([&] { return image->image() != nullptr; }, now() + 5);
    ASSERT_TRUE(image->image());
    // The delegate hears the file's pixel size, 8x6, not the 40x30 size of the view.
    EXPECT_EQ(told->sizes, (std::vector<ui::Size>{{8, 6}}));

    // Addresses that are not files are not fetched.
    auto remote = std::make_shared<ui::LazyImageView>(ui::Rect{0, 0, 40, 30});
    remote->setUrl("http://example.com/pic.png");
    window->addSubview(remote);
    EXPECT_FALSE(remote->isLoading());
    EXPECT_EQ(ui::LazyImageView::filePathForUrl("file://localhost/a/b.png"), "/a/b.png");
    EXPECT_EQ(ui::LazyImageView::filePathForUrl("images/b.png"), "");
}

}  // namespace
