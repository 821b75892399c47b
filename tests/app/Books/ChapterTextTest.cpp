// Chapter text: a chapter file becomes styled text at the reader's font size
// level of the moment; bad indexes and missing files give nothing.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Books/ZTBOOKM.h"
#include "app/Books/ZTBook.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Builds a book by hand, with no archive, over a package folder holding one real chapter, one
// empty file and a chapter whose file never exists; the epub path names a directory made here.
class ChapterTextTest : public ::testing::Test {
  protected:
    ChapterTextTest() {
        fs::create_directories(folder_.path() / "OEBPS" / "Text");
        fs::create_directories(folder_.path() / "book.epub");
        book_.setIsRealBook(true);
        book_.setEpubPath((folder_.path() / "book.epub").string());
        book_.setBookFolderPath((folder_.path() / "OEBPS").string());
        book_.setCssPath("style.css");
        write("Text/one.html", "<html><body><p>正文 text</p></body></html>");
        write("empty.html", "");
        std::vector<std::shared_ptr<ZTChapter>> chapters;
        for (const char* path : {"Text/one.html", "empty.html", "missing.html"})
            chapters.push_back(std::make_shared<ZTChapter>(path, std::nullopt, 0));
        book_.setChapters(std::move(chapters));
        book_.setNumberOfChapters(3);
    }
    // The font level lives in the shared ZTBOOKM, so it is set back to 0 for the tests that
    // follow.
    ~ChapterTextTest() override { ZTBOOKM::shared().setFontSize(0); }

    void write(const std::string& name, const std::string& content) {
        testsupport::writeFile(folder_.path() / "OEBPS" / name, content);
    }

    testsupport::SandboxScope sandbox_;
    testsupport::TempDir folder_;
    ZTBook book_;
};

TEST_F(ChapterTextTest, BodySizeFollowsTheFontLevelAtConversionTime) {
    struct Case {
        int level;
        double size;
    };
    // Levels 0 to 4 give 20, 16, 12, 26 and 32 points, and the out-of-range levels 7 and -1 fall
    // back to 20; each size is read from the first character, and the text is converted anew after
    // every level change.
    for (Case c : {Case{0, 20}, {1, 16}, {2, 12}, {3, 26}, {4, 32}, {7, 20}, {-1, 20}}) {
        ZTBOOKM::shared().setFontSize(c.level);
        auto text = book_.getChapterAtIndex(0);
        ASSERT_TRUE(text) << c.level;
        ASSERT_NE(text->attributesAt(0), nullptr);
        EXPECT_NEAR(text->attributesAt(0)->font.pointSize, c.size, 0.01) << "level " << c.level;
    }
}

TEST_F(ChapterTextTest, PortraitAndLandscapeGetTheSameText) {
    auto portrait = book_.getChapterAtIndex(0);
    auto landscape = book_.getChapterAtIndexLandscape(0);
    ASSERT_TRUE(portrait && landscape);
    EXPECT_EQ(portrait->string(), landscape->string());
    EXPECT_NE(portrait->plainText().find("正文 text"), std::string::npos);
}

TEST_F(ChapterTextTest, BadIndexesAndMissingFilesGiveNothing) {
    // Index 3 is past the last chapter, -1 is negative, 1 is the empty file and 2 the missing one;
    // every one gives null, yet both getters still mark the book open.
    for (std::int32_t index : {3, -1, 1, 2}) {
        book_.setIsBookOpen(false);
        EXPECT_FALSE(book_.getChapterAtIndex(index)) << index;
        EXPECT_TRUE(book_.isBookOpen()) << "the getter marks the book open, index " << index;
        book_.setIsBookOpen(false);
        EXPECT_FALSE(book_.getChapterAtIndexLandscape(index)) << index;
        EXPECT_TRUE(book_.isBookOpen()) << index;
    }
}

}  // namespace
