/*
 * Exercises ImageLibrary lookups against a temporary directory set as the bundle resources: how a
 * name maps to a file, that the cache hands back one object per file, and which names give
 * nothing. The fixture points the sandbox at a fresh directory and clears the cache both before
 * and after each test, so no cached image or bundle path carries over between tests.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Sandbox.h"
#include "platform/graphics/ImageLibrary.h"
#include "tests/platform/graphics/GraphicsTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace graphics;

namespace {

class ImageLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::Sandbox::setBundleResources(bundle.str());
        ImageLibrary::clearCache();
    }
    void TearDown() override {
        foundation::Sandbox::setBundleResources("");
        ImageLibrary::clearCache();
    }
    // Writes a 3 × 2 all-red image into the bundle, as JPEG at quality 0.9 when the name ends in
    // ".jpg" and as PNG otherwise, so the file's bytes match its extension.
    void put(const std::string& file) {
        ImagePtr image = graphicstest::imageOf(3, 2, [](int, int) { return Color::red(); });
        // The length check keeps substr from starting before the beginning of a name shorter than
        // four characters.
        bool jpeg = file.size() > 4 && file.substr(file.size() - 4) == ".jpg";
        ASSERT_TRUE(jpeg ? image->writeJpeg(bundle.str() + "/" + file, 0.9)
                         : image->writePng(bundle.str() + "/" + file));
    }
    testsupport::TempDir bundle;
};

}  // namespace

TEST_F(ImageLibraryTest, NameWithoutExtensionMeansPngAndOtherExtensionsAreTakenAsGiven) {
    put("tabbar.png");
    put("postBackground.jpg");
    ImagePtr plain = ImageLibrary::imageNamed("tabbar");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->size(), (Size{3, 2}));
    EXPECT_TRUE(ImageLibrary::imageNamed("postBackground.jpg"));
    EXPECT_FALSE(ImageLibrary::imageNamed("postBackground"));  // looks for postBackground.png
    EXPECT_EQ(ImageLibrary::fileNameFor("reader_center_bg"), "reader_center_bg.png");
}

TEST_F(ImageLibraryTest, CacheHandsOutOneObjectPerFileAndCountsLookups) {
    put("kuang.png");
    std::uint64_t before = ImageLibrary::lookupCount();
    ImagePtr first = ImageLibrary::imageNamed("kuang");
    // Both names resolve to the same file, so the second call returns the cached object; each call
    // still counts, giving 2.
    ImagePtr second = ImageLibrary::imageNamed("kuang.png");
    EXPECT_EQ(first, second);
    EXPECT_EQ(ImageLibrary::lookupCount() - before, 2u);
    ImageLibrary::clearCache();
    // Once the cache is cleared, the file is decoded again into a new object.
    EXPECT_NE(ImageLibrary::imageNamed("kuang"), first);
}

TEST_F(ImageLibraryTest, MissingFileIsNotRememberedSoALaterLookupFindsIt) {
    EXPECT_FALSE(ImageLibrary::imageNamed("DoneTick"));
    put("DoneTick.png");
    // This succeeds only because the failed lookup above left nothing cached for the name.
    EXPECT_TRUE(ImageLibrary::imageNamed("DoneTick"));
}

TEST_F(ImageLibraryTest, NamesLeavingTheBundleOrNotImagesGiveNothing) {
    testsupport::writeFile(bundle.path() / "notes.png", "not a picture");
    put("inside.png");
    // "" names nothing, "../inside" leaves the bundle even though inside.png exists, an absolute
    // path is outside it, and "notes" resolves to notes.png, whose content is not a picture.
    for (const char* name : {"", "../inside", "/etc/passwd", "notes"}) {
        EXPECT_FALSE(ImageLibrary::imageNamed(name)) << name;
    }
}
