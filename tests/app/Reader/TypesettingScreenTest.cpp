// Real books' pages on the reader screen at the smallest and the largest
// font level: a table, a code block, a Japanese page and a Traditional
// Chinese page. With ZT_SCREENSHOT_DIR set the pages are saved for a look.

#include <filesystem>

#include "app/Books/ZTBOOKM.h"
#include "tests/app/Reader/ReaderHostFixture.h"

namespace readerscreen {
namespace {

// Levels from the smallest text to the largest: 0.6 and 1.6 times 20 pt.
constexpr std::int32_t kLevels[] = {2, 4};

// A small Traditional Chinese book whose package names its language.
std::shared_ptr<ZTBook> traditionalChineseBook(const std::filesystem::path& folder) {
    std::string body = "<h1>第一章　臺灣的書</h1>";
    for (int i = 0; i < 12; ++i) {
        body +=
            "<p>「這是一本繁體中文的書。」他說：「標點符號，例如逗號、句號。應該置中。」"
            "閱讀時，讀者會注意到每一個字的寫法，以及標點的位置；這些細節，決定了版面的品質。</p>";
        if (i == 3)
            body +=
                "<ul><li>清單項目的文字很長，換行之後應該對齊文字，而不是對齊項目符號。</li>"
                "<li>第二項。</li></ul>";
    }
    testsupport::writeFile(folder / "OEBPS" / "ch0.html", "<html><body>" + body + "</body></html>");
    testsupport::writeFile(folder / "OEBPS" / "style.css", "p { text-align: justify; }");
    std::filesystem::create_directories(folder / "book.epub");
    auto book = std::make_shared<ZTBook>();
    book->setIsRealBook(true);
    book->setName("繁體中文");
    book->setEpubPath((folder / "book.epub").string());
    book->setBookFolderPath((folder / "OEBPS").string());
    book->setCssPath("style.css");
    book->setTextLanguage("zh-TW");
    book->setChapters({std::make_shared<ZTChapter>("ch0.html", "第一章", 0)});
    book->setNumberOfChapters(1);
    return book;
}

// A chapter holding a table of many narrow columns whose cells end their
// words with closing marks.
std::shared_ptr<ZTBook> narrowTableBook(const std::filesystem::path& folder) {
    std::string rows;
    const char* cells[] = {"1234。",   "甲乙丙丁戊己，庚辛。",
                           "ok。",     "supercalifragilistic。",
                           "「引文」", "说明文字较长，需要在窄列中换行。",
                           "x",        "3.14」"};
    for (int r = 0; r < 4; ++r) {
        rows += "<tr>";
        for (const char* cell : cells) rows += std::string("<td>") + cell + "</td>";
        rows += "</tr>";
    }
    testsupport::writeFile(folder / "OEBPS" / "ch0.html",
                           "<html><body><p>表前的一段文字。</p><table border='1'>" + rows +
                               "</table><p>表后的一段文字。</p></body></html>");
    std::filesystem::create_directories(folder / "table.epub");
    auto book = std::make_shared<ZTBook>();
    book->setIsRealBook(true);
    book->setName("窄列表格");
    book->setEpubPath((folder / "table.epub").string());
    book->setBookFolderPath((folder / "OEBPS").string());
    book->setTextLanguage("zh-CN");
    book->setChapters({std::make_shared<ZTChapter>("ch0.html", "第一章", 0)});
    book->setNumberOfChapters(1);
    return book;
}

class TypesettingScreen : public ReaderHostTest {
  protected:
    // The chapter whose file is `spinePath`, and the offset of `needle` in
    // its text at the current level.
    std::optional<ZTBookPoint> find(const std::shared_ptr<ZTBook>& opened,
                                    const std::string& spinePath, const std::string& needle) {
        const auto& chapters = opened->chapters();
        for (std::size_t c = 0; c < chapters.size(); ++c) {
            if (chapters[c]->spinePath() != spinePath) continue;
            auto string = opened->getChapterAtIndex(static_cast<std::int32_t>(c));
            if (!string) return std::nullopt;
            auto byte = string->string().find(needle);
            if (byte == std::string::npos) return std::nullopt;
            return ZTBookPoint{static_cast<std::int32_t>(c), 0,
                               static_cast<std::int32_t>(string->utf16Offset(byte)), 0};
        }
        return std::nullopt;
    }

    // Opens the book at a point, saves the page and returns its frame.
    text::LayoutFramePtr show(const std::shared_ptr<ZTBook>& opened, ZTBookPoint at,
                              const std::string& name) {
        opened->setLastTimePoint(at);
        shelf->loaded = shelf->failed = 0;
        openReader(opened);
        screenshot(name);
        return view().topPageView()->leftView()->layoutFrame();
    }
};

TEST_F(TypesettingScreen, TableAndCodeBlockOfAChineseManual) {
    ZT_REQUIRE_CORPUS(epub, "debmake-doc.zh-cn.epub");
    for (std::int32_t level : kLevels) {
        SCOPED_TRACE(level);
        ZTBOOKM::shared().setFontSize(level);
        auto opened = openCorpusBook(epub);
        ASSERT_TRUE(opened);
        auto table = find(opened, "ch05.html", "共享库，可共同安装");
        ASSERT_TRUE(table);
        auto frame = show(opened, *table, "table-level" + std::to_string(level));
        ASSERT_TRUE(frame);
        bool grid = false;
        for (const auto& line : frame->lines()) grid = grid || line.table;
        // At the largest level the five columns no longer fit side by side.
        EXPECT_EQ(grid, level == 2);
        reader.reset();
        shelf->navigation->popViewController(false);

        auto code = find(opened, "ch05.html", "$ dpkg --compare-versions");
        ASSERT_TRUE(code);
        frame = show(opened, *code, "code-level" + std::to_string(level));
        ASSERT_TRUE(frame);
        const auto shown = frame->attributedString()->substring(frame->visibleRange());
        EXPECT_NE(shown.find("dpkg --compare-versions ver1 op ver2"), std::string::npos);
        reader.reset();
        shelf->navigation->popViewController(false);
    }
}

TEST_F(TypesettingScreen, JapaneseAndTraditionalChinesePages) {
    ZT_REQUIRE_CORPUS(epub, "project-history.ja.epub");
    testsupport::TempDir folder;
    for (std::int32_t level : kLevels) {
        SCOPED_TRACE(level);
        ZTBOOKM::shared().setFontSize(level);
        auto japanese = openCorpusBook(epub);
        ASSERT_TRUE(japanese);
        auto at = find(japanese, "ch01.html", "Debian");
        ASSERT_TRUE(at);
        auto frame = show(japanese, *at, "japanese-level" + std::to_string(level));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->attributedString()->attributesAt(at->location)->language, "ja");
        reader.reset();
        shelf->navigation->popViewController(false);

        frame = show(traditionalChineseBook(folder.path()), {},
                     "traditional-level" + std::to_string(level));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->attributedString()->attributesAt(0)->language, "zh-tw");
        reader.reset();
        shelf->navigation->popViewController(false);
    }
}

// Columns a few characters wide: every cell wraps inside its column and no
// line, of the grid or of the paragraphs it falls back to, leaves the page.
TEST_F(TypesettingScreen, TableOfNarrowColumnsStaysOnThePage) {
    testsupport::TempDir folder;
    for (std::int32_t level : kLevels) {
        SCOPED_TRACE(level);
        ZTBOOKM::shared().setFontSize(level);
        auto frame =
            show(narrowTableBook(folder.path()), {}, "narrow-table-level" + std::to_string(level));
        ASSERT_TRUE(frame);
        for (const auto& line : frame->lines()) {
            EXPECT_LE(line.rect.maxX(), frame->frame().maxX() + 0.5)
                << frame->attributedString()->substring(line.range);
        }
        reader.reset();
        shelf->navigation->popViewController(false);
    }
}

}  // namespace
}  // namespace readerscreen
