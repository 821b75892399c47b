/*
 * Unzips an EPUB with minizip and reads its container and package documents with libxml2 to list
 * the chapters in spine order and find a style sheet. unzip walks the archive one entry at a time
 * through extractCurrent, which writes each file under the target folder. readBook then finds
 * container.xml, at the top or one folder down, and follows the first rootfile's full-path to the
 * package document. It maps manifest item ids to hrefs and looks up each itemref in that map.
 * readBytes loads a whole file into a string.
 */
#include "tests/platform/text/EpubFolder.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <minizip/unzip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/foundation/Files.h"

namespace epubfolder {

namespace {

// Folder entries succeed without writing anything. A refused path, a failed open or read, or a bad
// stream returns false, and that stops unzip.
bool extractCurrent(unzFile zip, const std::string& folder) {
    char name[4096];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    std::string entry(name);
    // Entries ending in '/' are folders and are skipped here. Each file's parent folders are
    // created just before the file is written, so folder entries are not needed.
    if (entry.empty() || entry.back() == '/') return true;
    // When confinedPath gives no path for the entry, the entry is refused and the whole unzip
    // reports failure.
    auto path = foundation::files::confinedPath(folder, entry);
    if (!path) return false;
    std::filesystem::create_directories(std::filesystem::path(*path).parent_path());
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    std::ofstream out(*path, std::ios::binary);
    char buffer[65536];
    int read = 0;
    while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) out.write(buffer, read);
    unzCloseCurrentFile(zip);
    return read == 0 && out.good();
}

std::string localName(xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

// xmlGetProp returns an allocated copy, or null when the attribute is absent. An absent attribute
// yields an empty string.
std::string property(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string out = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return out;
}

// Visits element siblings and their descendants depth-first in document order. libxml2 keeps any
// namespace prefix out of node->name, so a prefixed 'opf:item' still matches 'item'.
void collect(xmlNode* node, const char* name, std::vector<xmlNode*>& out) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (localName(node) == name) out.push_back(node);
        collect(node->children, name, out);
    }
}

std::vector<xmlNode*> elements(xmlDoc* doc, const char* name) {
    std::vector<xmlNode*> out;
    collect(xmlDocGetRootElement(doc), name, out);
    return out;
}

}  // namespace

std::optional<std::string> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool unzip(const std::string& archive, const std::string& folder) {
    unzFile zip = unzOpen64(archive.c_str());
    if (!zip) return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    // Each entry is extracted before moving on. The loop ends at UNZ_END_OF_LIST_OF_FILE, after
    // the first failed extraction, or after the first failed move to the next entry. An archive
    // with no first entry returns false.
    while (ok) {
        ok = extractCurrent(zip, folder);
        int next = unzGoToNextFile(zip);
        // The end of the list is checked before this step's move result is folded in, so the last
        // entry's extraction result is what gets returned.
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        ok = ok && next == UNZ_OK;
    }
    unzClose(zip);
    return ok;
}

std::optional<Book> readBook(const std::string& unzipped) {
    // Some archives hold the book in a folder of their own.
    std::string folder = unzipped;
    std::error_code error;
    // Errors from exists and from the iterator go into error instead of throwing. When several
    // subfolders hold a container, the one met first in directory_iterator order is used.
    if (!std::filesystem::exists(folder + "/META-INF/container.xml", error)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.is_directory() &&
                std::filesystem::exists(entry.path() / "META-INF/container.xml", error)) {
                folder = entry.path().string();
                break;
            }
        }
    }
    // XML_PARSE_NONET keeps libxml2 from fetching external resources, such as a DTD, over the
    // network.
    xmlDoc* container =
        xmlReadFile((folder + "/META-INF/container.xml").c_str(), nullptr, XML_PARSE_NONET);
    if (!container) return std::nullopt;
    auto rootfiles = elements(container, "rootfile");
    // Only the first rootfile is followed.
    std::string opf = rootfiles.empty() ? "" : property(rootfiles.front(), "full-path");
    xmlFreeDoc(container);
    // full-path is relative to the book's top folder. A path that confinedPath refuses ends the
    // read with no book.
    auto opfPath = foundation::files::confinedPath(folder, opf);
    if (!opfPath) return std::nullopt;
    xmlDoc* package = xmlReadFile(opfPath->c_str(), nullptr, XML_PARSE_NONET);
    if (!package) return std::nullopt;

    Book book;
    // Chapter and style sheet hrefs are relative to the package document's folder, so that folder
    // is kept rather than the book's top folder.
    book.packageFolder = std::filesystem::path(*opfPath).parent_path().string();
    std::map<std::string, std::string> hrefs;
    // A repeated manifest id keeps the last href it was given. The first item with media type
    // text/css becomes the style sheet.
    for (xmlNode* item : elements(package, "item")) {
        hrefs[property(item, "id")] = property(item, "href");
        if (book.styleSheet.empty() && property(item, "media-type") == "text/css") {
            book.styleSheet = property(item, "href");
        }
    }
    // Spine order is itemref order. An idref with no matching manifest item is dropped without
    // error.
    for (xmlNode* ref : elements(package, "itemref")) {
        auto it = hrefs.find(property(ref, "idref"));
        if (it != hrefs.end()) book.chapters.push_back(it->second);
    }
    xmlFreeDoc(package);
    return book;
}

}  // namespace epubfolder
