#pragma once
// Small EPUB files made on the spot, for the opener's tests.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace epubfixture {

struct Entry {
    std::string name;
    std::string content;
};

// An empty id, href or src leaves the attribute out.
struct Item {
    std::string id;
    std::string href;
    std::string mediaType = "application/xhtml+xml";
};

struct NavPoint {
    std::string label;
    std::string src;
    bool withLabel = true;
};

// The parts of a book; `entries()` turns them into archive entries.
struct Book {
    std::string opfPath = "OEBPS/content.opf";
    std::string metadata =
        "<dc:title>Book</dc:title><dc:creator>Author</dc:creator><dc:type>Novel</dc:type>";
    std::vector<Item> items = {{"ncx", "toc.ncx", "application/x-dtbncx+xml"},
                               {"css", "style.css", "text/css"},
                               {"c1", "ch1.html"},
                               {"c2", "ch2.html"}};
    std::vector<std::string> spine = {"c1", "c2"};
    std::vector<NavPoint> navPoints = {{"One", "ch1.html"}, {"Two", "ch2.html#start"}};
    // Files beside the package document (chapters, style, images).
    std::vector<Entry> files = {{"ch1.html", "<html><body>1</body></html>"},
                                {"ch2.html", "<html><body>2</body></html>"},
                                {"style.css", "p {}"}};
    bool withContainer = true;
    std::vector<Entry> extraEntries;  // named from the archive's root

    std::vector<Entry> entries() const;
};

std::string containerXml(const std::string& fullPath);
std::string opfXml(const std::string& metadata, const std::vector<Item>& items,
                   const std::vector<std::string>& spine);
std::string ncxXml(const std::vector<NavPoint>& navPoints);

// Writes a zip archive with the entries in order (deflated, or stored), and
// the archive's comment after them.
void writeZip(const std::filesystem::path& path, const std::vector<Entry>& entries,
              bool stored = false, const std::string& comment = "");
void writeEpub(const std::filesystem::path& path, const Book& book);

}  // namespace epubfixture
