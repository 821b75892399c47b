// The EPUB the service hands out for a book: an EPUB 2 archive that a
// reader can open.

#include <unzip.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tests/tools/service/ServiceFixture.h"
#include "tools/epub/TextBook.h"

namespace servicetest {
namespace {

// One archive member: its name, its compression method as minizip reports it (0 means stored), and
// its fully uncompressed content.
struct Entry {
    std::string name;
    int method;
    std::string content;
};

// unzOpen reads from a path, so the archive is written to a temporary directory first. Members
// come back in archive order, names longer than the 256-byte buffer are cut, and an archive that
// cannot be opened gives an empty list.
std::vector<Entry> entriesOf(const std::string& archive) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.path() / "book.epub", archive);
    std::vector<Entry> entries;
    unzFile zip = unzOpen((dir.path() / "book.epub").c_str());
    if (!zip) return entries;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[256];
        unz_file_info info;
        unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        // The buffer is sized from the uncompressed size recorded in the member's header before
        // the member is read into it.
        std::string content(info.uncompressed_size, '\0');
        unzOpenCurrentFile(zip);
        unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size()));
        unzCloseCurrentFile(zip);
        entries.push_back({name, static_cast<int>(info.compression_method), content});
    }
    unzClose(zip);
    return entries;
}

using EpubTest = ServiceTest;

TEST_F(EpubTest, AddressLeadsToAnEpub2BookOfTheCatalogueText) {
    Json reply = post("/i/books/epub.json", {{"bookid", "1002"}, {"zentavoaccount", "u1"}});
    std::string url = reply["url"];
    // The reply's URL must be exactly the service's address for /books/1002.epub, and that path is
    // then fetched directly.
    ASSERT_EQ(url, svc().url("/books/1002.epub"));
    auto res = client().Get("/books/1002.epub");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/epub+zip");

    auto entries = entriesOf(res->body);
    ASSERT_GE(entries.size(), 6u);
    // The EPUB container format requires mimetype to be the first member and to be stored
    // uncompressed, so that readers can identify the file from its opening bytes.
    EXPECT_EQ(entries[0].name, "mimetype");
    EXPECT_EQ(entries[0].method, 0);  // stored
    EXPECT_EQ(entries[0].content, "application/epub+zip");
    std::map<std::string, std::string> files;
    for (const auto& e : entries) files[e.name] = e.content;
    // container.xml must point readers to the package file that is checked next.
    EXPECT_NE(files["META-INF/container.xml"].find("OEBPS/content.opf"), std::string::npos);
    const std::string& opf = files["OEBPS/content.opf"];
    EXPECT_NE(opf.find("<dc:title>宋词选</dc:title>"), std::string::npos);
    EXPECT_NE(opf.find("<dc:language>zh-CN</dc:language>"), std::string::npos);
    EXPECT_NE(opf.find("<itemref idref=\"chapter5\"/>"), std::string::npos);
    EXPECT_NE(files["OEBPS/toc.ncx"].find("<text>虞美人</text>"), std::string::npos);
    EXPECT_TRUE(files.count("OEBPS/style.css"));
    EXPECT_NE(files["OEBPS/chapter1.xhtml"].find("<p>苏轼</p>"), std::string::npos);
    EXPECT_NE(files["OEBPS/chapter1.xhtml"].find("href=\"style.css\""), std::string::npos);
}

TEST_F(EpubTest, UnknownBookHasNoAddress) {
    // An id shaped like a path must not get a URL, and the percent-encoded route to a file outside
    // /books must give 404.
    Json reply = post("/i/books/epub.json", {{"bookid", "../1001"}});
    EXPECT_FALSE(reply.contains("url"));
    EXPECT_EQ(client().Get("/books/..%2F1001.epub")->status, 404);
}

TEST(TextBookTest, HeaderChaptersAndParagraphs) {
    // Header lines before the first "## " give the title and the author, and their CRLF endings
    // are trimmed. Text before the first chapter is dropped, a blank line separates paragraphs,
    // and a heading with nothing after it gives a chapter with no paragraphs.
    auto book = epub::TextBook::parse(
        "书名：示例\r\n作者：某人\n\n开头的闲话\n## 一\n甲\n\n乙\n## 二\n");
    EXPECT_EQ(book.title, "示例");
    EXPECT_EQ(book.author, "某人");
    ASSERT_EQ(book.chapters.size(), 2u);
    EXPECT_EQ(book.chapters[0].title, "一");
    EXPECT_EQ(book.chapters[0].paragraphs, (std::vector<std::string>{"甲", "乙"}));
    EXPECT_TRUE(book.chapters[1].paragraphs.empty());
}

}  // namespace
}  // namespace servicetest
