// The store's small views that no screen makes: the numbered and the image
// page controls, the cross-fading banner and the three table cells.

#include <gtest/gtest.h>

#include "app/Store/ZTAccountCell.h"
#include "app/Store/ZTCommentTableViewCell.h"
#include "app/Store/ZTNumberPageControl.h"
#include "app/Store/ZTPageControl.h"
#include "app/Store/ZTSecondaryTagCell.h"
#include "app/Store/ZTShowBanner.h"
#include "platform/graphics/ImageLibrary.h"
#include "tests/app/Store/CommunityFixture.h"

namespace {

using community::CommunityTest;

// Records every page the delegate is told about, in order.
struct PageRecorder : ZTNumberPageControlDelegate {
    void pageControlDidSelectPage(ZTNumberPageControl&, std::int32_t page) override {
        pages.push_back(page);
    }
    std::vector<std::int32_t> pages;
};

class PageControls : public CommunityTest {};

TEST_F(PageControls, NumberedButtonsSitEvenlyRecolourInPlaceAndReportTaps) {
    auto control = std::make_shared<ZTNumberPageControl>(ui::Rect{0, 100, 200, 20});
    window->addSubview(control);
    control->setNumberOfPages(4);
    ASSERT_EQ(control->indicators().size(), 4u);
    // 200 points split into 4 slots of 50 put the centres at 25, 75, 125 and 175. The y of 10 is
    // half the 20-point height.
    const double xs[] = {25, 75, 125, 175};
    for (int i = 0; i < 4; ++i) {
        const auto& button = control->indicators()[i];
        EXPECT_EQ(button->center(), (ui::Point{xs[i], 10})) << i;
        EXPECT_EQ(button->currentTitle(), std::to_string(i));
        // Each button's tag is 9000 plus its index, and its title is that index.
        EXPECT_EQ(button->tag(), 9000 + i);
    }
    // Page 0 is current by default and shows red.
    EXPECT_EQ(control->indicators()[0]->background().color, ui::Color::red());

    // Changing the current page only recolours the buttons. Their centres stay where they were.
    control->setCurrentPage(3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(control->indicators()[i]->center().x, xs[i]);
        EXPECT_EQ(control->indicators()[i]->background().color,
                  i == 3 ? ui::Color::red() : ui::Color::gray());
    }

    auto recorder = std::make_shared<PageRecorder>();
    control->setDelegate(recorder);
    // Window point (125, 110) is (125, 10) in the control, which is at y 100. That is the centre
    // of button 2, so page 2 becomes current and is reported once.
    tap({125, 110});
    EXPECT_EQ(control->currentPage(), 2);
    EXPECT_EQ(recorder->pages, std::vector<std::int32_t>{2});
    EXPECT_EQ(control->indicators()[2]->background().color, ui::Color::red());
    EXPECT_EQ(control->indicators()[3]->background().color, ui::Color::gray());
}

TEST_F(PageControls, CurrentPageFollowsAShrinkingCountBackIntoRange) {
    struct Case {
        int current, pages, expected;
    };
    // Shrinking the count clamps the current page to the last page: 3 or 5 of 3 become 2, 1 of 3
    // stays 1, and no pages at all give 0. The button count follows the new page count.
    for (const Case& c : {Case{3, 3, 2}, Case{5, 3, 2}, Case{1, 3, 1}, Case{2, 0, 0}}) {
        ZTNumberPageControl control({0, 0, 200, 20});
        control.setNumberOfPages(6);
        control.setCurrentPage(c.current);
        control.setNumberOfPages(c.pages);
        EXPECT_EQ(control.currentPage(), c.expected) << c.current << " of " << c.pages;
        EXPECT_EQ(control.indicators().size(), static_cast<std::size_t>(c.pages));
    }
}

TEST_F(PageControls, ImageDotsTakeTheirImagesAndSizes) {
    auto control = std::make_shared<ZTPageControl>(ui::Rect{0, 0, 200, 36});
    control->setNumberOfPages(3);
    control->setCurrentPage(1);
    auto normal = graphics::ImageLibrary::imageNamed("sectiondot_normal.png");
    auto current = graphics::ImageLibrary::imageNamed("sectiondot_highlight.png");
    ASSERT_TRUE(normal && current);
    control->setImagePageStateNormal(normal);
    control->setImagePageStateHighlighted(current);
    // The images are set after the pages, so a layout pass is needed to apply them.
    control->layoutIfNeeded();
    ASSERT_EQ(control->subviews().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto* dot = dynamic_cast<ui::ImageView*>(control->subviews()[i].get());
        ASSERT_TRUE(dot);
        EXPECT_EQ(dot->image(), i == 1 ? current : normal);
        // Normal dots are 8 by 8 and the current dot is 8 by 10.
        EXPECT_EQ(dot->frame().size, (ui::Size{8, i == 1 ? 10.0 : 8.0}));
    }
}

struct BannerFeeder : ZTShowBannerDelegate {
    void showBannerWillChangeImage(ZTShowBanner& banner) override {
        ++asked;
        // Without an image, the delegate leaves the back view untouched, and that is what stops
        // the cross-fade.
        if (image) banner.backImageView()->setImage(image);
    }
    graphics::ImagePtr image;
    int asked = 0;
};

// Each pass uses a fresh banner and feeder. The banner is removed at the end, so the next pass's
// banner is the only one on the window.
TEST_F(PageControls, BannerCrossFadesOnlyWhenTheDelegateGivesAnImage) {
    for (bool fed : {false, true}) {
        auto banner = std::make_shared<ZTShowBanner>(ui::Rect{0, 0, 300, 100});
        window->addSubview(banner);
        auto feeder = std::make_shared<BannerFeeder>();
        if (fed) feeder->image = graphics::ImageLibrary::imageNamed("focusDefault.png");
        banner->setDelegate(feeder);
        auto front = banner->imageView();
        auto back = banner->backImageView();
        banner->startAnimation();
        advance(2.1);
        // The delegate is asked once within the first 2.1 s of the animation.
        EXPECT_EQ(feeder->asked, 1);
        advance(0.5);
        // Half a second later, a fed banner has swapped its front and back views, with the new
        // front at alpha 1 and the old at 0. An unfed one has not changed.
        if (fed) {
            EXPECT_EQ(banner->imageView(), back);
            EXPECT_EQ(banner->backImageView(), front);
            EXPECT_EQ(back->alpha(), 1);
            EXPECT_EQ(front->alpha(), 0);
        } else {
            EXPECT_EQ(banner->imageView(), front);
            EXPECT_EQ(back->alpha(), 0);
        }
        banner->stopAnimation();
        advance(4);
        // After stopAnimation, 4 more seconds bring no further requests for an image.
        EXPECT_EQ(feeder->asked, 1);
        banner->removeFromSuperview();
    }
}

TEST_F(PageControls, CellsPlaceTheirViews) {
    ZTSecondaryTagCell tag(ui::TableViewCellStyle::Value1, "tag");
    tag.setFrame({0, 0, 400, 44});
    tag.textLabel()->setText("小说");
    tag.detailTextLabel()->setText("128");
    tag.layoutSubviews();
    const ui::Rect title = tag.textLabel()->frame();
    EXPECT_EQ(title.origin, (ui::Point{10, 8}));
    EXPECT_GT(title.width(), 0);
    // The detail label starts 2 points past the title's right edge, on the same y of 8.
    EXPECT_EQ(tag.detailTextLabel()->frame().origin, (ui::Point{title.width() + 12, 8}));

    ZTAccountCell account(ui::TableViewCellStyle::Default, "account");
    // The login and signup buttons have fixed frames and sit in the content view.
    EXPECT_EQ(account.loginButton()->frame(), (ui::Rect{100, 2, 60, 40}));
    EXPECT_EQ(account.loginButton()->currentTitle(), "登陆");
    EXPECT_EQ(account.signupButton()->frame(), (ui::Rect{200, 2, 60, 40}));
    EXPECT_EQ(account.signupButton()->currentTitle(), "注册");
    EXPECT_EQ(account.loginButton()->superview(), account.contentView().get());

    ZTCommentTableViewCell comment(ui::TableViewCellStyle::Default, "comment");
    ASSERT_TRUE(comment.detailLabel && comment.line1 && comment.line2 && comment.loadMoreButton);
    comment.setFrame({0, 0, 700.6, 160.9});
    comment.layoutSubviews();
    // The fractional 700.6 by 160.9 frame is laid out from 700 by 160. The detail label is inset
    // 76 left and 66 top, and is 548 by 80.
    EXPECT_EQ(comment.detailLabel->frame(), (ui::Rect{76, 66, 700 - 152, 160 - 80}));
    // One call hides or shows both bottom lines together.
    comment.showBotttomLine(false);
    EXPECT_TRUE(comment.line1->isHidden() && comment.line2->isHidden());
    comment.showBotttomLine(true);
    EXPECT_FALSE(comment.line1->isHidden() || comment.line2->isHidden());
    comment.showLoadMoreButton(true);
    EXPECT_FALSE(comment.loadMoreButton->isHidden());
}

}  // namespace
