#include <gtest/gtest.h>

#include <filesystem>

#include "SampleTree.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Animator.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiFixture.h"

namespace {

class HeadlessHostTest : public testsupport::UiTest {};

}  // namespace

TEST_F(HeadlessHostTest, RendersTheTreeToAPng) {
    SampleTree tree;
    host::HeadlessHost host(tree.window);
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/screen.png";
    ASSERT_TRUE(host.writePng(path));
    auto shot = graphics::Image::fromFile(path);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->pixelWidth(), 768);
    EXPECT_EQ(shot->pixelHeight(), 1024);

    // Ink where the Chinese title is, none in the empty label below it.
    EXPECT_GT(inkIn(*shot, SampleTree::kTitle), 300);
    EXPECT_EQ(inkIn(*shot, SampleTree::kEmptyLabelArea), 0);
    // The image fills its place, and only there.
    const auto img = SampleTree::kImage;
    EXPECT_EQ(shot->colorAt(static_cast<int>(img.midX()), static_cast<int>(img.midY())),
              ui::Color::red());
    EXPECT_EQ(shot->colorAt(static_cast<int>(img.maxX()) + 2, static_cast<int>(img.midY())),
              ui::Color::white());
    // The button's title and border, the slider's track and thumb leave ink.
    EXPECT_GT(inkIn(*shot, SampleTree::kButton), 50);
    const auto s = SampleTree::kSlider;
    EXPECT_NE(shot->colorAt(static_cast<int>(s.minX()) + 20, static_cast<int>(s.midY())),
              ui::Color::white());
    // The status bar is black across the top.
    EXPECT_EQ(shot->colorAt(5, 2), ui::Color::black());

    // Hidden views leave nothing behind.
    tree.title->setHidden(true);
    EXPECT_EQ(inkIn(*host.render(), SampleTree::kTitle), 0);
}

// A frame is drawn into the pixels of the last one once that image is let
// go, all of it afresh, and never into an image still held.
TEST_F(HeadlessHostTest, AFrameIsDrawnOverTheLastOnlyOnceItIsLetGo) {
    SampleTree tree;
    host::HeadlessHost host(tree.window);
    const cairo_surface_t* letGo = host.render()->surface();
    tree.title->setHidden(true);
    auto held = host.render();
    EXPECT_EQ(held->surface(), letGo);
    EXPECT_EQ(inkIn(*held, SampleTree::kTitle), 0);  // nothing left of the last frame

    tree.title->setHidden(false);
    auto next = host.render();
    EXPECT_NE(next->surface(), held->surface());
    EXPECT_EQ(inkIn(*held, SampleTree::kTitle), 0);
    EXPECT_GT(inkIn(*next, SampleTree::kTitle), 300);

    // Another scale, another size of image.
    held.reset();
    next.reset();
    auto doubled = host.render(2);
    EXPECT_EQ(doubled->pixelWidth(), 2 * 768);
    EXPECT_EQ(doubled->pixelHeight(), 2 * 1024);
    EXPECT_EQ(doubled->scale(), 2);
}

TEST_F(HeadlessHostTest, SyntheticGesturesReachTheTree) {
    SampleTree tree;
    host::HeadlessHost host(tree.window);
    host.tap({SampleTree::kButton.midX(), SampleTree::kButton.midY()});
    EXPECT_EQ(tree.taps, 1);

    const float before = tree.slider->value();
    const auto thumb = tree.slider->convertRectTo(tree.slider->thumbRect(), nullptr);
    host.drag(thumb.center(), {thumb.midX() + 100, thumb.midY()});
    EXPECT_GT(tree.slider->value(), before);

    int twoFinger = 0, oneFinger = 0;
    auto two =
        std::make_shared<ui::SwipeGestureRecognizer>([&](ui::GestureRecognizer&) { ++twoFinger; });
    two->setNumberOfTouchesRequired(2);
    auto one =
        std::make_shared<ui::SwipeGestureRecognizer>([&](ui::GestureRecognizer&) { ++oneFinger; });
    tree.page->addGestureRecognizer(two);
    tree.page->addGestureRecognizer(one);
    host.swipe({200, 600}, {500, 600}, 2);
    host.swipe({200, 600}, {500, 600}, 1);
    EXPECT_EQ(twoFinger, 1);
    EXPECT_EQ(oneFinger, 1);

    ui::Point pressedAt;
    auto press = std::make_shared<ui::LongPressGestureRecognizer>([&](ui::GestureRecognizer& g) {
        if (g.state() == ui::GestureState::Began) pressedAt = g.locationInView(tree.page.get());
    });
    tree.page->addGestureRecognizer(press);
    host.longPress({300, 700});
    EXPECT_EQ(pressedAt, (ui::Point{300, 700}));

    // Rotation resizes the page with the window, and the picture follows.
    EXPECT_TRUE(host.rotate(ui::InterfaceOrientation::LandscapeRight));
    host.advance(1);
    EXPECT_EQ(tree.page->frame().size, (ui::Size{1024, 768}));
    EXPECT_EQ(host.render()->pixelWidth(), 1024);
}
