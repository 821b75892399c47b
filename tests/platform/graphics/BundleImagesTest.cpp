/*
 * Checks the bundle image list against the bundle folder. Every file is listed once, and each
 * image exists, is larger than twice its caps, and has at least one pixel with nonzero alpha.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/graphics/Image.h"
#include "tools/assets/BundleImageList.h"

using namespace graphics;

TEST(BundleImages, ListNamesEachFileOnce) {
    std::set<std::string> names;
    for (const auto& entry : assets::kBundleImages) {
        EXPECT_TRUE(names.insert(entry.file).second) << entry.file;
    }
    // A few names other code relies on, in both forms the list has.
    for (const char* name : {"kuang.png", "fyl29.png", "icon12.png", "12.png",
                             "search_bar_background.jpg", "progress_slide_min.png"}) {
        EXPECT_TRUE(names.count(name)) << name;
    }
}

TEST(BundleImages, GeneratorDrewEveryImageLargerThanItsCaps) {
    for (const auto& entry : assets::kBundleImages) {
        ImagePtr image = Image::fromFile(std::string(ZT_BUNDLE_DIR) + "/" + entry.file);
        ASSERT_TRUE(image) << entry.file << " is missing from " << ZT_BUNDLE_DIR;
        // With a left cap of 10, the width must be at least 21, which leaves a column between the
        // caps to stretch.
        EXPECT_GE(image->size().width, 2 * entry.leftCap + 1) << entry.file;
        EXPECT_GE(image->size().height, 2 * entry.topCap + 1) << entry.file;
        bool anyInk = false;
        // Both loops stop at the first pixel with nonzero alpha.
        for (int y = 0; y < image->pixelHeight() && !anyInk; ++y) {
            for (int x = 0; x < image->pixelWidth() && !anyInk; ++x) {
                anyInk = image->colorAt(x, y).a > 0;
            }
        }
        EXPECT_TRUE(anyInk) << entry.file << " is blank";
    }
}
