/*
 * Tests several helpers: the ZTUIElements image and colour catalogue, RGBColor, the bar button
 * builders, frame editing, and the toolbar background. Images are written as PNG files into a
 * sandbox bundle. The image library's lookup counter, with its cache cleared around each test,
 * shows which catalogue getters keep their image and which look it up again on every call.
 */
#include <gtest/gtest.h>

#include "app/Supports/UI/RGBColor.h"
#include "app/Supports/UI/UIBarButtonItemButtons.h"
#include "app/Supports/UI/UIToolbarBackground.h"
#include "app/Supports/UI/UIViewFrameEditing.h"
#include "app/Supports/UI/ZTUIElements.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/Toolbar.h"
#include "tests/support/TestSupport.h"

namespace {

// Fills an image of the given size with one colour and writes it as a PNG to folder/name. A failed
// write fails the test and returns from this helper only.
void writeImage(const std::string& folder, const std::string& name, graphics::Size size,
                graphics::Color color) {
    graphics::Painter p(size);
    p.setFillColor(color);
    p.fillRect(graphics::Rect({0, 0}, size));
    ASSERT_TRUE(p.makeImage()->writePng(folder + "/" + name));
}

class SupportsUiTest : public ::testing::Test {
  protected:
    // Clearing the cache on both sides keeps images loaded in one test from answering another
    // test's lookups.
    void SetUp() override { graphics::ImageLibrary::clearCache(); }
    void TearDown() override { graphics::ImageLibrary::clearCache(); }
    // Lookups made by fn.
    template <class F>
    std::uint64_t lookups(F fn) {
        const auto before = graphics::ImageLibrary::lookupCount();
        fn();
        return graphics::ImageLibrary::lookupCount() - before;
    }
    // Gives each test its own bundle folder for writeImage and the catalogue to read.
    testsupport::SandboxScope sandbox;
};

}  // namespace

TEST_F(SupportsUiTest, CatalogueKeepsSomeImagesAndLoadsOthersEachTime) {
    writeImage(sandbox.bundle(), "AppTransparentLogo.png", {30, 20}, graphics::Color::red());
    writeImage(sandbox.bundle(), "tabbar.png", {30, 20}, graphics::Color::blue());
    writeImage(sandbox.bundle(), "search_bar_background.jpg", {30, 20}, graphics::Color::green());
    ZTUIElements elements;

    EXPECT_EQ(elements.coverLogoImage(), nullptr) << "a property does not load";
    graphics::ImagePtr first;
    // The first getter call looks the logo up once and stores it in the property. The second call
    // is answered from the property with no lookup.
    EXPECT_EQ(lookups([&] { first = elements.getCoverLogoImage(); }), 1u);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lookups([&] { EXPECT_EQ(elements.getCoverLogoImage(), first); }), 0u);
    EXPECT_EQ(elements.coverLogoImage(), first);

    // The tab background getter keeps nothing, so two calls make two lookups.
    EXPECT_EQ(lookups([&] {
                  EXPECT_NE(elements.getTabBackImage(), nullptr);
                  EXPECT_NE(elements.getTabBackImage(), nullptr);
              }),
              2u);

    // The one property that loads.
    EXPECT_NE(elements.navigationBarBackgroundImage(), nullptr);
    // The property was already loaded when read above, so reading it again makes no lookup.
    EXPECT_EQ(lookups([&] { elements.navigationBarBackgroundImage(); }), 0u);
}

// A missing image is not remembered, so each getter call looks again. Once the file exists, the
// getter returns the image and its property holds the same one.
TEST_F(SupportsUiTest, MissingImagesAreLookedUpAgain) {
    ZTUIElements elements;
    EXPECT_EQ(lookups([&] { EXPECT_EQ(elements.getAddSectionImage(), nullptr); }), 1u);
    EXPECT_EQ(elements.addSectionImage(), nullptr);
    EXPECT_EQ(lookups([&] { EXPECT_EQ(elements.getAddSectionImage(), nullptr); }), 1u);
    writeImage(sandbox.bundle(), "addSection.png", {10, 10}, graphics::Color::red());
    EXPECT_NE(elements.getAddSectionImage(), nullptr);
    EXPECT_EQ(elements.addSectionImage(), elements.getAddSectionImage());
}

TEST_F(SupportsUiTest, StretchableCatalogueImagesCarryTheirCaps) {
    writeImage(sandbox.bundle(), "donebutton.png", {20, 12}, graphics::Color::red());
    writeImage(sandbox.bundle(), "statusContentBg.png", {120, 40}, graphics::Color::red());
    writeImage(sandbox.bundle(), "Contents.png", {20, 12}, graphics::Color::red());
    ZTUIElements elements;
    struct Case {
        graphics::ImagePtr image;
        int left, top;
    };
    // Expected caps: the 20×12 done button gets 5 and 4, the 120×40 status background gets 50 and
    // 18, and the contents image gets none.
    const Case cases[] = {{elements.getEditDoneButtonImage(), 5, 4},
                          {elements.getStatusContentBg(), 50, 18},
                          {elements.getContentDictionaryImage(), 0, 0}};
    for (const auto& c : cases) {
        ASSERT_NE(c.image, nullptr);
        EXPECT_EQ(c.image->leftCapWidth(), c.left);
        EXPECT_EQ(c.image->topCapHeight(), c.top);
    }
    // The section colour property stays empty until asked for, and its getter supplies white 0.3.
    EXPECT_EQ(elements.getBackgroundColor(), graphics::Color::fromWhite(0.97));
    EXPECT_EQ(elements.sectionBackgroundColor(), std::nullopt);
    EXPECT_EQ(elements.getSectionBackgroundColor(), graphics::Color::fromWhite(0.3));
    // sharedElements returns the same instance on every call.
    EXPECT_EQ(&ZTUIElements::sharedElements(), &ZTUIElements::sharedElements());
}

// Each channel is divided by 255: 51, 102 and 204 become 0.2, 0.4 and 0.8, with alpha 1.
TEST_F(SupportsUiTest, RGBColorDividesBy255) {
    EXPECT_EQ(RGBColor(255, 255, 255), graphics::Color::white());
    EXPECT_EQ(RGBColor(0, 0, 0), graphics::Color::black());
    EXPECT_EQ(RGBColor(51, 102, 204), (graphics::Color{0.2, 0.4, 0.8, 1.0}));
}

TEST_F(SupportsUiTest, BarButtonBuilders) {
    int pressed = 0;
    // Empty, short and long titles all get the same 50×30 frame, so the title never resizes the
    // button.
    for (const char* title : {"", "登录", "一个非常长的按钮标题文字"}) {
        auto item =
            UIBarButtonItemButtons::buttonWithTitle(title, [&](ui::Control&) { ++pressed; });
        auto* button = dynamic_cast<ui::Button*>(item->customView().get());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->frame(), ui::Rect(0, 0, 50, 30)) << title;
        EXPECT_EQ(button->currentTitle(), title);
        // Firing TouchUpInside runs the handler, so three titles give three presses.
        button->sendActionsForControlEvents(ui::TouchUpInside);
    }
    EXPECT_EQ(pressed, 3);

    graphics::Painter p({40, 30});
    auto image = p.makeImage();
    auto button =
        UIBarButtonItemButtons::actualButtonWithImage(image, nullptr, [](ui::Control&) {});
    EXPECT_EQ(button->frame().size, (ui::Size{50, 30}));
    button->setHighlighted(true);
    EXPECT_EQ(button->currentImage(), image) << "the normal image, shown darkened";

    // setFrameWidth keeps the origin. setFrameLeft then moves the left edge to 7 while keeping the
    // right edge at 77, so the width becomes 77 - 7 = 70.
    UIViewFrameEditing::setFrameWidth(*button, 77);
    EXPECT_EQ(button->frame(), ui::Rect(0, 0, 77, 30));
    UIViewFrameEditing::setFrameLeft(*button, 7);
    EXPECT_EQ(button->frame(), ui::Rect(7, 0, 70, 30));
    // setFrameBottom moves the frame so its bottom edge is 50, and frameBottom reads the same
    // value back.
    UIViewFrameEditing::setFrameBottom(*button, 50);
    EXPECT_EQ(UIViewFrameEditing::frameBottom(*button), 50);
}

// A toolbar shows exactly the application's background under its items:
// nothing of its own before the background is installed, and afterwards the
// same pixels as the background drawn alone.
TEST_F(SupportsUiTest, EveryToolbarDrawsTheApplicationBackgroundAndNothingElse) {
    const ui::Size size{120, 40};
    // Each call renders a new toolbar into its own painter, so the image shows only what the
    // current background drawer paints.
    auto render = [&] {
        ui::Toolbar toolbar(ui::Rect({0, 0}, size));
        graphics::Painter painter(size);
        toolbar.render(painter);
        return painter.makeImage();
    };
    // With no drawer installed, the toolbar leaves every pixel transparent.
    ui::Toolbar::setBackgroundDrawer(nullptr);
    auto bare = render();
    for (auto [x, y] : {std::pair{1, 1}, {60, 20}, {118, 38}})
        EXPECT_EQ(bare->colorAt(x, y).a, 0) << x << "," << y;

    // Two bands, so that a drawing upside down or squeezed shows.
    graphics::Painter art({8, 44});
    art.setFillColor(graphics::Color::red());
    art.fillRect(graphics::Rect(0, 0, 8, 22));
    art.setFillColor(graphics::Color::blue());
    art.fillRect(graphics::Rect(0, 22, 8, 22));
    // drawLayer paints from this bundle image, DetailToolbar.png.
    ASSERT_TRUE(art.makeImage()->writePng(sandbox.bundle() + "/DetailToolbar.png"));
    UIToolbarBackground::install();
    auto drawn = render();
    // The drawer is removed right after rendering, so later tests do not inherit it.
    ui::Toolbar::setBackgroundDrawer(nullptr);
    graphics::Painter alone(size);
    UIToolbarBackground::drawLayer(alone, size);
    auto expected = alone.makeImage();
    // Samples every third row and seventh column. Each sampled toolbar pixel must equal the pixel
    // drawLayer paints alone.
    for (int y = 0; y < static_cast<int>(size.height); y += 3) {
        for (int x = 0; x < static_cast<int>(size.width); x += 7)
            ASSERT_EQ(drawn->colorAt(x, y), expected->colorAt(x, y)) << x << "," << y;
    }
    // The top row and the bottom row differ, so both bands appear and in their own halves.
    EXPECT_NE(drawn->colorAt(60, 2), drawn->colorAt(60, 38));
}

// Without DetailToolbar.png, drawLayer leaves the painter transparent. With a 10-point-wide image,
// it covers all 200 points across, corners included, drawing into the same reused painter.
TEST_F(SupportsUiTest, ToolbarDrawsTheDetailImageAcrossItself) {
    graphics::Painter bar({200, 44});
    UIToolbarBackground::drawLayer(bar, {200, 44});
    EXPECT_EQ(bar.makeImage()->colorAt(100, 20).a, 0) << "nothing without the image";
    writeImage(sandbox.bundle(), "DetailToolbar.png", {10, 44}, graphics::Color::red());
    UIToolbarBackground::drawLayer(bar, {200, 44});
    auto shot = bar.makeImage();
    for (auto [x, y] : {std::pair{1, 1}, {100, 22}, {198, 42}}) {
        EXPECT_EQ(shot->colorAt(x, y), graphics::Color::red()) << x << "," << y;
    }
}
