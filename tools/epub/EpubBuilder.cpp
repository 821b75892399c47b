/*
 * Packs a TextBook into an EPUB 2 zip archive. build lists the entries in order: mimetype,
 * container, package file, table of contents, stylesheet, chapters, and the cover only when one is
 * given. writeArchive then writes them through minizip into a temporary file and reads the bytes
 * back. opf, ncx and the chapter entries all name chapters through chapterFile, so the manifest,
 * spine and navigation point at the same files. writeBookFile writes to a ".part" file beside the
 * target, then renames it over the target.
 */
#include "tools/epub/EpubBuilder.h"

#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace epub {

namespace {

// The path is relative to OEBPS: the manifest uses it as the href, and build prefixes "OEBPS/" for
// the archive entry.
constexpr const char* kCoverFile = "images/cover.png";

// Indexes are zero-based, so index 0 becomes chapter1.xhtml.
std::string chapterFile(std::size_t index) {
    return "chapter" + std::to_string(index + 1) + ".xhtml";
}

bool addEntry(zipFile zip, const std::string& name, const std::string& content, bool compress) {
    zip_fileinfo info{};
    // Method 0 stores the bytes without compression.
    int method = compress ? Z_DEFLATED : 0;
    int level = compress ? Z_DEFAULT_COMPRESSION : 0;
    if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                            level) != ZIP_OK) {
        return false;
    }
    bool ok =
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
    // The entry is closed even after a failed write; the result is false if either step failed.
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

// minizip writes to a path; a private temporary file stands in for memory.
std::optional<std::string> writeArchive(
    const std::vector<std::pair<std::string, std::string>>& entries) {
    // mkstemp swaps the trailing XXXXXX for a unique name and creates the file, writing into the
    // string's own buffer.
    std::string path = (std::filesystem::temp_directory_path() / "ztepub-XXXXXX").string();
    int fd = mkstemp(path.data());
    if (fd < 0) return std::nullopt;
    // Only the name is kept; zipOpen with APPEND_STATUS_CREATE opens the file anew.
    close(fd);
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    bool ok = zip != nullptr;
    for (std::size_t i = 0; ok && i < entries.size(); ++i) {
        // The "mimetype" entry comes first and uncompressed, as readers expect.
        ok = addEntry(zip, entries[i].first, entries[i].second, i != 0);
    }
    // The archive is closed even when an entry failed. Once mkstemp has succeeded, the temporary
    // file is removed on every path.
    if (zip && zipClose(zip, nullptr) != ZIP_OK) ok = false;
    std::ostringstream bytes;
    if (ok) bytes << std::ifstream(path, std::ios::binary).rdbuf();
    std::filesystem::remove(path);
    if (!ok) return std::nullopt;
    return bytes.str();
}

}  // namespace

// Works byte by byte, so UTF-8 passes through unchanged. The double quote is escaped because
// attribute values here are double-quoted; the apostrophe is left as it is.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool writeBookFile(const std::optional<std::string>& archive, const std::filesystem::path& target) {
    // An empty archive returns false without touching the disk. Otherwise the result reflects only
    // the rename's error.
    if (!archive) return false;
    const std::filesystem::path temporary = target.string() + ".part";
    std::ofstream(temporary, std::ios::binary) << *archive;
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    return !error;
}

std::optional<std::string> EpubBuilder::build(const TextBook& book, const EpubMetadata& metadata) {
    // Order matters: writeArchive stores only entry 0 uncompressed, so mimetype must stay first.
    std::vector<std::pair<std::string, std::string>> entries = {
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml", containerXml()},
        {"OEBPS/content.opf", opf(book, metadata)},
        {"OEBPS/toc.ncx", ncx(book, metadata)},
        {"OEBPS/style.css", styleCss()},
    };
    for (std::size_t i = 0; i < book.chapters.size(); ++i) {
        entries.emplace_back("OEBPS/" + chapterFile(i), chapterXhtml(book.chapters[i]));
    }
    // The cover is added under the same non-empty test that opf uses for its cover meta and
    // manifest item.
    if (!metadata.coverPng.empty())
        entries.emplace_back("OEBPS/" + std::string(kCoverFile), metadata.coverPng);
    return writeArchive(entries);
}

std::string EpubBuilder::containerXml() {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">
  <rootfiles>
    <rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>
  </rootfiles>
</container>
)";
}

std::string EpubBuilder::opf(const TextBook& book, const EpubMetadata& metadata) {
    std::ostringstream out;
    out << R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="2.0" unique-identifier="BookId">
  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:opf="http://www.idpf.org/2007/opf">
    <dc:title>)"
        << escapeXml(metadata.title) << "</dc:title>\n    <dc:creator opf:role=\"aut\">"
        << escapeXml(metadata.author) << "</dc:creator>\n    <dc:language>"
        << escapeXml(metadata.language) << "</dc:language>\n    <dc:identifier id=\"BookId\">"
        << escapeXml(metadata.identifier) << "</dc:identifier>\n";
    // This meta refers to the id "cover-image", which is declared in the manifest below.
    if (!metadata.coverPng.empty()) out << "    <meta name=\"cover\" content=\"cover-image\"/>\n";
    out << "  </metadata>\n  <manifest>\n"
        << "    <item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\n"
        << "    <item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>\n";
    if (!metadata.coverPng.empty()) {
        out << "    <item id=\"cover-image\" href=\"" << kCoverFile
            << "\" media-type=\"image/png\"/>\n";
    }
    // Manifest ids chapter1, chapter2 and so on must match the spine's itemrefs, which follow the
    // book's chapter order.
    for (std::size_t i = 0; i < book.chapters.size(); ++i) {
        out << "    <item id=\"chapter" << i + 1 << "\" href=\"" << chapterFile(i)
            << "\" media-type=\"application/xhtml+xml\"/>\n";
    }
    out << "  </manifest>\n  <spine toc=\"ncx\">\n";
    for (std::size_t i = 0; i < book.chapters.size(); ++i) {
        out << "    <itemref idref=\"chapter" << i + 1 << "\"/>\n";
    }
    out << "  </spine>\n</package>\n";
    return out.str();
}

std::string EpubBuilder::ncx(const TextBook& book, const EpubMetadata& metadata) {
    std::ostringstream out;
    out << R"(<?xml version="1.0" encoding="UTF-8"?>
<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1">
  <head><meta name="dtb:uid" content=")"
        << escapeXml(metadata.identifier) << "\"/></head>\n  <docTitle><text>"
        << escapeXml(metadata.title) << "</text></docTitle>\n  <navMap>\n";
    for (std::size_t i = 0; i < book.chapters.size(); ++i) {
        // playOrder and the navPoint ids count from 1 in chapter order.
        out << "    <navPoint id=\"navPoint-" << i + 1 << "\" playOrder=\"" << i + 1
            << "\"><navLabel><text>" << escapeXml(book.chapters[i].title)
            << "</text></navLabel><content src=\"" << chapterFile(i) << "\"/></navPoint>\n";
    }
    out << "  </navMap>\n</ncx>\n";
    return out.str();
}

std::string EpubBuilder::chapterXhtml(const TextChapter& chapter) {
    std::ostringstream out;
    // The chapter title appears twice: as the head's title and as an h2 at the top of the body.
    out << R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.1//EN" "http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd">
<html xmlns="http://www.w3.org/1999/xhtml">
<head><title>)"
        << escapeXml(chapter.title)
        << "</title><link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/></head>\n"
        << "<body>\n<h2 class=\"title\">" << escapeXml(chapter.title) << "</h2>\n";
    for (const auto& paragraph : chapter.paragraphs) {
        out << "<p>" << escapeXml(paragraph) << "</p>\n";
    }
    out << "</body>\n</html>\n";
    return out.str();
}

// Each chapter links this file by href, and the manifest lists it under id "css".
std::string EpubBuilder::styleCss() {
    return "body { margin: 0 1em; line-height: 1.6; }\n"
           "h2.title { text-align: center; font-size: 1.4em; margin: 1em 0; }\n"
           "p { text-indent: 2em; margin: 0.3em 0; }\n";
}

}  // namespace epub
