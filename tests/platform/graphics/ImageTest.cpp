/*
 * Tests Image encoding and decoding for PNG, JPEG and GIF, rejection of bad or oversized data,
 * drawing of stretchable images, and scaling. Test images come from imageOf, which paints each
 * pixel a known colour; quadrants gives four areas of distinct colour, so colorAt at a point
 * inside each area shows whether positions and colours survived. The GIF builders write the
 * container bytes by hand, so the frame count, delays and screen size are exactly known.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/Painter.h"
#include "tests/platform/graphics/GraphicsTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace graphics;
using graphicstest::imageOf;
using graphicstest::near;

namespace {

// Area boundaries are at x 4 and y 3: red top left, green top right, blue bottom left,
// half-transparent white bottom right.
ImagePtr quadrants() {
    return imageOf(8, 6, [](int x, int y) {
        if (y < 3) return x < 4 ? Color::red() : Color::green();
        return x < 4 ? Color::blue() : Color::white().withAlpha(0.5);
    });
}

// Each int becomes one char, which lets the data hold zero bytes that a string literal would end
// at.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// A 1 × 1 GIF89a with a red and a blue frame shown for 0.10 s and 0.25 s.
std::string twoFrameGif() {
    return "GIF89a" +
           bytes({1,    0,    1,    0,    0x80, 0,    0,     // screen 1 × 1, 2-entry global table
                  0xFF, 0,    0,    0,    0,    0xFF,        // red, blue
                  0x21, 0xF9, 4,    0,    10,   0,    0, 0,  // delay 10/100 s
                  0x2C, 0,    0,    0,    0,    1,    0, 1, 0, 0,  // 1 × 1 at (0, 0)
                  2,    2,    0x44, 0x01, 0,                       // LZW: clear, 0, end
                  0x21, 0xF9, 4,    0,    25,   0,    0, 0,        // delay 25/100 s
                  0x2C, 0,    0,    0,    0,    1,    0, 1, 0, 0,  //
                  2,    2,    0x4C, 0x01, 0,                       // LZW: clear, 1, end
                  0x3B});
}

// A GIF whose screen is w × h with `frames` tiny images on it.
std::string gifWithScreen(int w, int h, int frames) {
    // Width and height go in low byte first, as w & 0xFF followed by w >> 8.
    std::string gif =
        "GIF89a" + bytes({w & 0xFF, w >> 8, h & 0xFF, h >> 8, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF});
    // Every frame is the same tiny image; only the screen size is large.
    for (int i = 0; i < frames; ++i) {
        gif += bytes({0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0});
    }
    return gif + bytes({0x3B});
}

}  // namespace

TEST(Image, PngRoundTripKeepsPixelsAndAlpha) {
    ImagePtr original = quadrants();
    auto png = original->pngData();
    ASSERT_TRUE(png);
    ImagePtr decoded = Image::decode(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), (Size{8, 6}));
    EXPECT_EQ(decoded->frameCount(), 1u);
    // The sample points lie one pixel or more away from each area boundary.
    EXPECT_TRUE(near(decoded->colorAt(1, 1), Color::red()));
    EXPECT_TRUE(near(decoded->colorAt(6, 1), Color::green()));
    EXPECT_TRUE(near(decoded->colorAt(1, 4), Color::blue()));
    // The half alpha survives, so the PNG path keeps the alpha channel.
    EXPECT_TRUE(near(decoded->colorAt(6, 4), Color::white().withAlpha(0.5)));
}

TEST(Image, JpegRoundTripIsCloseAndFileWritesAreReadable) {
    ImagePtr flat = imageOf(16, 16, [](int, int) { return Color::fromRGB255(200, 120, 40); });
    testsupport::TempDir dir;
    std::string path = dir.str() + "/shot.jpg";
    ASSERT_TRUE(flat->writeJpeg(path, 0.9));
    ImagePtr decoded = Image::fromFile(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 16);
    // JPEG is lossy, so the tolerance is widened from the default 0.02 to 0.04.
    EXPECT_TRUE(near(decoded->colorAt(8, 8), Color::fromRGB255(200, 120, 40), 0.04));
}

TEST(Image, GifKeepsEveryFrameAndItsDelay) {
    ImagePtr gif = Image::decode(twoFrameGif());
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->frameCount(), 2u);
    EXPECT_DOUBLE_EQ(gif->frames()[0].delay, 0.10);
    EXPECT_DOUBLE_EQ(gif->frames()[1].delay, 0.25);
    // The duration is the sum of the frame delays: 0.10 + 0.25 = 0.35.
    EXPECT_DOUBLE_EQ(gif->duration(), 0.35);
    // colorAt on the GIF reads its first frame, so the second frame is wrapped as an image of its
    // own to be read.
    ImagePtr second = Image::fromSurface(gif->frames()[1].surface.get());
    EXPECT_TRUE(near(gif->colorAt(0, 0), Color::red()));
    EXPECT_TRUE(near(second->colorAt(0, 0), Color::blue()));
}

TEST(Image, CorruptTruncatedAndOversizedDataGiveNoImage) {
    std::string png = *quadrants()->pngData();
    std::string jpeg = *imageOf(16, 16, [](int, int) { return Color::gray(); })->jpegData(0.8);
    std::string gif = twoFrameGif();
    std::string hugePngHeader =
        "\x89PNG\r\n\x1a\n" + bytes({0, 0,    0,    13, 'I', 'H', 'D', 'R', 0, 0, 0x27, 0x10, 0,
                                     0, 0x27, 0x10, 8,  6,   0,   0,   0,   0, 0, 0,    0});
    // The image data chunk (after the signature and the header chunk) claims
    // half a gigabyte.
    std::string overlongChunk = png;
    // Offset 33 is 8 signature bytes plus the header chunk's 4 length, 4 type, 13 data and 4 CRC
    // bytes, so the replaced bytes are the next chunk's length field.
    overlongChunk.replace(33, 4, bytes({0x20, 0, 2, 2}));
    struct Case {
        const char* what;
        std::string data;
    };
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is not an image"},
        {"png cut in its header", png.substr(0, 20)},
        {"png cut in its data", png.substr(0, png.size() / 2)},
        {"jpeg header only", jpeg.substr(0, 30)},
        {"gif header only", gif.substr(0, 13)},
        {"png of 10000 × 10000", hugePngHeader},
        {"png chunk longer than the file", overlongChunk},
        // Under the side limit, but three frames of 5000 × 5000 exceed the pixel budget.
        {"gif of many large frames", gifWithScreen(5000, 5000, 3)},
    };
    // Every case must give no image at all, rather than a partial one.
    for (const auto& c : cases) EXPECT_FALSE(Image::decode(c.data)) << c.what;
    // What follows the end chunk is not read.
    EXPECT_TRUE(Image::decode(png + bytes({0, 0, 0, 0xFF, 'j', 'u', 'n', 'k'})));
    EXPECT_FALSE(Image::fromFile("/nonexistent/image.png"));
}

TEST(Image, StretchableDrawingKeepsTheCapsAndStretchesTheMiddle) {
    // 21 × 21: columns and rows 0–9 are the start cap, 10 the middle, 11–20 the
    // end cap; red encodes the column part, green the row part.
    auto part = [](int i) { return i < 10 ? 0.0 : i == 10 ? 0.5 : 1.0; };
    ImagePtr source =
        imageOf(21, 21, [&](int x, int y) { return Color::rgba(part(x), part(y), 0.2); });
    // With caps of 10, the 21-pixel source leaves a single middle column and row, and the insets
    // come out equal on all four sides.
    ImagePtr capped = source->stretchable(10, 10);
    EXPECT_EQ(capped->capInsets(), (EdgeInsets{10, 10, 10, 10}));

    Painter painter(Size{200, 120});
    painter.drawImage(*capped, Rect{0, 0, 200, 120});
    ImagePtr out = painter.makeImage();
    // Destination parts: caps of 10 at both ends, the stretched middle between.
    auto expectedPart = [](int i, int extent) {
        // For an extent of 200, pixels 0 to 9 and 190 to 199 are caps and 10 to 189 the stretched
        // middle; the sample points 9/10 and 189/190 sit on either side of each boundary.
        return i < 10 ? 0.0 : i >= extent - 10 ? 1.0 : 0.5;
    };
    for (int x : {0, 5, 9, 10, 11, 100, 188, 189, 190, 195, 199}) {
        for (int y : {0, 9, 10, 60, 109, 110, 119}) {
            Color c = out->colorAt(x, y);
            EXPECT_NEAR(c.r, expectedPart(x, 200), 0.02) << x << "," << y;
            EXPECT_NEAR(c.g, expectedPart(y, 120), 0.02) << x << "," << y;
        }
    }
}

TEST(Image, ZeroTopCapStretchesTheWholeHeight) {
    ImagePtr source = imageOf(11, 2, [](int x, int y) {
                          return y == 0 ? Color::red() : Color::blue();
                      })->stretchable(5, 0);
    Painter painter(Size{40, 20});
    painter.drawImage(*source, Rect{0, 0, 40, 20});
    ImagePtr out = painter.makeImage();
    EXPECT_TRUE(near(out->colorAt(20, 2), Color::red()));
    EXPECT_TRUE(near(out->colorAt(20, 17), Color::blue()));
}

TEST(Image, ScaledToSizeAndPointSizeFollowScale) {
    // Doubling 8 × 6 to 16 × 12 maps pixel (2, 2) to source (1, 1), which is red, and (13, 2) to
    // (6, 1), which is green.
    ImagePtr big = quadrants()->scaledToSize({16, 12});
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), (Size{16, 12}));
    EXPECT_TRUE(near(big->colorAt(2, 2), Color::red()));
    EXPECT_TRUE(near(big->colorAt(13, 2), Color::green()));
    // At scale 2 the 8 × 6 pixels give a size of 4 × 3, since size is counted in pixels divided by
    // the scale.
    ImagePtr retina = Image::decode(*quadrants()->pngData(), 2);
    EXPECT_EQ(retina->size(), (Size{4, 3}));
    // A zero width gives no image.
    EXPECT_FALSE(quadrants()->scaledToSize({0, 10}));
}
