/*
 * Builds small EPUB archives for tests. The XML helpers return the container, package and
 * navigation documents as plain strings. Book::entries puts them together with the book's files in
 * archive order, and writeZip writes any entry list with minizip, either deflated or stored, with
 * an optional archive comment. writeEpub joins the two with the default settings.
 */
#include "tests/app/Books/EpubFixture.h"

#include <minizip/zip.h>

#include <stdexcept>

namespace epubfixture {

namespace {

// Returns the folder of a path with its trailing slash: "OEBPS/content.opf" gives "OEBPS/". A path
// without a slash gives "", which puts the book's files at the archive root.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Returns one XML attribute with a leading space, or nothing for an empty value: attribute("id",
// "c1") gives ` id="c1"`, and attribute("id", "") gives "". Values are inserted as they are.
std::string attribute(const char* name, const std::string& value) {
    return value.empty() ? "" : std::string(" ") + name + "=\"" + value + "\"";
}

}  // namespace

std::string containerXml(const std::string& fullPath) {
    return "<?xml version=\"1.0\"?>\n"
           "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
           "version=\"1.0\"><rootfiles><rootfile full-path=\"" +
           fullPath + "\" media-type=\"application/oebps-package+xml\"/></rootfiles></container>";
}

// metadata goes verbatim inside the metadata element, and the spine's toc refers to the manifest
// item whose id is "ncx".
std::string opfXml(const std::string& metadata, const std::vector<Item>& items,
                   const std::vector<std::string>& spine) {
    std::string xml =
        "<?xml version=\"1.0\"?>\n<package xmlns=\"http://www.idpf.org/2007/opf\" "
        "version=\"2.0\"><metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">" +
        metadata + "</metadata><manifest>";
    for (const auto& item : items) {
        xml += "<item" + attribute("id", item.id) + attribute("href", item.href) +
               attribute("media-type", item.mediaType) + "/>";
    }
    xml += "</manifest><spine toc=\"ncx\">";
    for (const auto& idref : spine) xml += "<itemref idref=\"" + idref + "\"/>";
    return xml + "</spine></package>";
}

std::string ncxXml(const std::vector<NavPoint>& navPoints) {
    std::string xml =
        "<?xml version=\"1.0\"?>\n<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" "
        "version=\"2005-1\"><docTitle><text>Doc</text></docTitle><navMap>";
    // Points are numbered from 1, and each number is used for both the id ("n1") and the
    // playOrder.
    int order = 1;
    for (const auto& point : navPoints) {
        xml += "<navPoint id=\"n" + std::to_string(order) + "\" playOrder=\"" +
               std::to_string(order) + "\">" +
               (point.withLabel ? "<navLabel><text>" + point.label + "</text></navLabel>" : "") +
               "<content" + attribute("src", point.src) + "/></navPoint>";
        ++order;
    }
    return xml + "</navMap></ncx>";
}

std::vector<Entry> Book::entries() const {
    // mimetype always comes first; container.xml follows only when withContainer is set.
    std::vector<Entry> out{{"mimetype", "application/epub+zip"}};
    if (withContainer) out.push_back({"META-INF/container.xml", containerXml(opfPath)});
    const std::string folder = folderOf(opfPath);
    out.push_back({opfPath, opfXml(metadata, items, spine)});
    // The navigation document and the book's files go into the package document's folder, so the
    // hrefs of the default items resolve beside it.
    out.push_back({folder + "toc.ncx", ncxXml(navPoints)});
    for (const auto& file : files) out.push_back({folder + file.name, file.content});
    // Extra entries are named from the archive root and come last.
    out.insert(out.end(), extraEntries.begin(), extraEntries.end());
    return out;
}

void writeZip(const std::filesystem::path& path, const std::vector<Entry>& entries, bool stored,
              const std::string& comment) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    // Throws when minizip cannot create the file.
    if (!zip) throw std::runtime_error("cannot create " + path.string());
    for (const auto& entry : entries) {
        zip_fileinfo info{};
        // Method 0 with level 0 stores the entry uncompressed; otherwise it is deflated at the
        // default level. The final 0 writes no zip64 fields.
        zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zip, entry.content.data(), static_cast<unsigned>(entry.content.size()));
        zipCloseFileInZip(zip);
    }
    // An empty comment writes no archive comment at all.
    zipClose(zip, comment.empty() ? nullptr : comment.c_str());
}

void writeEpub(const std::filesystem::path& path, const Book& book) {
    writeZip(path, book.entries());
}

}  // namespace epubfixture
