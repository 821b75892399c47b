/*
 * Checks the GIF helpers on bytes made by gifBytes. They split GIF data into one still image per
 * frame, in file order, and return an empty list for empty or malformed data. They also resize
 * every frame of an animated image and load a named image from the bundle. Each generated frame
 * uses its own colour index, so the red, green and blue checks also prove the frame order.
 */
#include <gtest/gtest.h>

#include "app/Supports/WebImage/UIImageGIF.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "tests/app/Supports/WebImage/WebImageFixture.h"
#include "tests/support/TestSupport.h"

namespace webimagetest {
namespace {

TEST(UIImageGIFTest, FramesInOrderOrNone) {
    // Three 4x2 frames; frame f is painted with colour index 1 + f % 3, so each frame differs at
    // pixel (0, 0).
    auto frames = UIImageGIF::gifImageArrayWithData(toBytes(gifBytes(3, 4, 2)));
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->size(), (graphics::Size{4, 2}));
    const graphics::Color red = frames[0]->colorAt(0, 0);
    EXPECT_GT(red.r, 0.9);
    EXPECT_GT(frames[1]->colorAt(0, 0).g, 0.9);
    EXPECT_GT(frames[2]->colorAt(0, 0).b, 0.9);
    for (const auto& frame : frames) EXPECT_EQ(frame->frameCount(), 1u);

    EXPECT_TRUE(UIImageGIF::gifImageArrayWithData({}).empty());
    // Data that only begins like a GIF signature still yields no frames.
    EXPECT_TRUE(UIImageGIF::gifImageArrayWithData(toBytes("GIF89a but not really")).empty());
    // A still image decodes from animated data.
    auto still = UIImageGIF::animatedGIFWithData(toBytes(gifBytes(3, 4, 2)));
    ASSERT_TRUE(still);
    EXPECT_EQ(still->frameCount(), 1u);
}

TEST(UIImageGIFTest, ScalingAndCroppingEveryFrame) {
    auto frames = UIImageGIF::gifImageArrayWithData(toBytes(gifBytes(2, 4, 2)));
    auto animated = graphics::Image::animated(frames, 0.5);
    // EXPECT_EQ compares the pointers: asking for the image's own size, or for a zero size, hands
    // back the same object rather than a new one.
    EXPECT_EQ(UIImageGIF::animatedImageByScalingAndCroppingToSize(animated, {4, 2}), animated);
    EXPECT_EQ(UIImageGIF::animatedImageByScalingAndCroppingToSize(animated, {0, 0}), animated);
    // A size of another shape must still give a 3x3 image that keeps both frames and the 0.5
    // duration given to animated.
    auto filled = UIImageGIF::animatedImageByScalingAndCroppingToSize(animated, {3, 3});
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->size(), (graphics::Size{3, 3}));
    EXPECT_EQ(filled->frameCount(), 2u);
    EXPECT_DOUBLE_EQ(filled->duration(), 0.5);
}

TEST(UIImageGIFTest, NamedGifFromTheBundleElseTheNamedImage) {
    testsupport::SandboxScope sandbox;
    const std::string bundle = foundation::Sandbox::bundleResources();
    testsupport::writeFile(bundle + "/spinner.gif", gifBytes(2, 3, 3));
    testsupport::writeFile(bundle + "/logo.png", pngBytes(5, 4));
    // The bundle lies in a temporary sandbox, so only the two files written here exist. "logo" has
    // no GIF and resolves to the PNG, and a name that climbs out of the bundle gives nothing.
    auto gif = UIImageGIF::animatedGIFNamed("spinner");
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->size(), (graphics::Size{3, 3}));
    auto png = UIImageGIF::animatedGIFNamed("logo");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->size(), (graphics::Size{5, 4}));
    EXPECT_FALSE(UIImageGIF::animatedGIFNamed("../outside"));
}

}  // namespace
}  // namespace webimagetest
