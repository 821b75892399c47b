// Writes the fuzz targets' seed inputs, at build time, from the corpus books,
// the stand-in service's catalogue, the bundle's images and a few records:
//
//   zt_fuzz_seeds <out> <corpus folder> <catalogue folder> <bundle folder> <resources folder>
//
// makes <out>/epub_open, chapter_layout, json_records, archive and
// image_decode. Seeds stay small: libFuzzer mutates small inputs fastest.

#include <cairo.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/Books/ZTBook.h"
#include "app/Books/ZTBookMark.h"
#include "app/DataProvider/StoreFiles.h"
#include "app/DataProvider/ZTAPIBook.h"
#include "app/DataProvider/ZTTag.h"
#include "app/DataProvider/ZTUser.h"
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/graphics/ImageCodec.h"

namespace fs = std::filesystem;
using foundation::ArchiveObject;
using foundation::PropertyListFormat;

namespace {

// A chapter seed keeps at most 24 KiB of its chapter, and each book gives at most six chapter
// seeds; bundle images over 12 KiB are not copied.
constexpr std::size_t kMaxChapterBytes = 24 * 1024;
constexpr std::size_t kChaptersPerBook = 6;
constexpr std::uintmax_t kMaxImageBytes = 12 * 1024;

struct Entry {
    std::string name;
    std::string content;
};

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads each file of a zip in archive order. An archive that will not open gives no entries. A
// file whose header or data cannot be opened, or whose read fails, is skipped, and a short read
// keeps only the bytes read.
std::vector<Entry> unpack(const fs::path& archive) {
    std::vector<Entry> entries;
    unzFile zip = unzOpen64(archive.c_str());
    if (!zip) return entries;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        char name[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK) {
            continue;
        }
        std::string content(info.uncompressed_size, '\0');
        int read = unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size()));
        unzCloseCurrentFile(zip);
        if (read >= 0) entries.push_back({name, content.substr(0, static_cast<std::size_t>(read))});
    }
    unzClose(zip);
    return entries;
}

// Stored, not deflated: the fuzzer then changes the XML itself.
void writeStoredZip(const fs::path& path, const std::vector<Entry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return;
    for (const auto& e : entries) {
        zip_fileinfo info{};
        // Method 0 and level 0 store each entry; the zeroed file info gives each entry a zero date
        // and no attributes.
        zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0);
        zipWriteInFileInZip(zip, e.content.data(), static_cast<unsigned>(e.content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// The length test comes first, so "a.htm" tested against ".xhtml" is rejected before compare could
// start before the string.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isChapter(const std::string& name) {
    return endsWith(name, ".html") || endsWith(name, ".xhtml") || endsWith(name, ".htm");
}

// For each corpus .epub, writes up to six chapter seeds, each the book's joined CSS, a NUL byte,
// then the chapter. It also writes a slimmed copy of the book into epub_open.
void bookSeeds(const fs::path& corpus, const fs::path& epubOut, const fs::path& chapterOut) {
    for (const auto& file : fs::directory_iterator(corpus)) {
        if (file.path().extension() != ".epub") continue;
        const std::string stem = file.path().stem().string();
        auto entries = unpack(file.path());
        std::string css;
        for (const auto& e : entries) {
            if (endsWith(e.name, ".css")) css += e.content;
        }
        // The book's skeleton with its first chapters, cut short.
        std::vector<Entry> slim;
        std::size_t chapters = 0;
        // Entries are copied by value, since the chapters kept are cut before being added.
        for (auto e : entries) {
            if (isChapter(e.name)) {
                // Trace: chapters 0 to 5 become seeds stem-0 to stem-5. The count test sees 0 and
                // 1 for the first two chapters, which stay in the slim book cut to 2048 bytes;
                // chapter 2 onward is left out of it.
                if (chapters < kChaptersPerBook) {
                    writeFile(chapterOut / (stem + "-" + std::to_string(chapters) + ".seed"),
                              css + '\0' + e.content.substr(0, kMaxChapterBytes));
                }
                if (chapters++ >= 2) continue;
                e.content = e.content.substr(0, 2048);
            } else if (!endsWith(e.name, ".opf") && !endsWith(e.name, ".ncx") &&
                       !endsWith(e.name, ".xml") && e.name != "mimetype") {
                continue;
            }
            slim.push_back(e);
        }
        writeStoredZip(epubOut / (stem + "-stored.epub"), slim);
    }
}

// Each corpus .txt becomes a chapter seed: a fixed style sheet, a NUL byte, then a page titled
// with the file's stem that holds its first 4096 bytes.
void textSeeds(const fs::path& corpus, const fs::path& chapterOut) {
    for (const auto& file : fs::directory_iterator(corpus)) {
        if (file.path().extension() != ".txt") continue;
        std::string text = readFile(file.path()).substr(0, 4096);
        std::string html = "<html><body><h1>" + file.path().stem().string() + "</h1><p>";
        // Each newline closes one paragraph and opens the next, so "a\nb" ends as
        // <p>a</p>\n<p>b</p>.
        for (char c : text) html += c == '\n' ? std::string("</p>\n<p>") : std::string(1, c);
        writeFile(chapterOut / (file.path().stem().string() + ".seed"),
                  "p { text-indent: 2em; line-height: 1.5 } h1 { text-align: center }" +
                      std::string(1, '\0') + html + "</p></body></html>");
    }
}

// The catalogue's records, kept as the store's caches keep them.
void recordSeeds(const fs::path& catalogue, const fs::path& jsonOut, const fs::path& archiveOut) {
    storefiles::registerStoreClasses();
    ArchiveObject::List books, tags, users;
    for (const auto& file : fs::directory_iterator(catalogue)) {
        if (file.path().extension() != ".json") continue;
        const std::string text = readFile(file.path());
        // Every .json file is copied whole as a JSON seed, whether or not it parses.
        writeFile(jsonOut / file.path().filename(), text);
        auto value = foundation::json::parse(text, foundation::json::Mode::Lenient);
        // Only a top-level array gives records, and the file's stem picks their type: books, tags
        // or accounts (users). Other names give none.
        if (!value || !value->array()) continue;
        for (const auto& item : *value->array()) {
            const std::string name = file.path().stem().string();
            // A dictionary that makes no record adds a nothing item to the list.
            if (name == "books") books.push_back(ArchiveObject(ZTAPIBook::bookWithJSONDictionary(item)));
            if (name == "tags") tags.push_back(ArchiveObject(ZTTag::tagWithJSONDictionary(item)));
            if (name == "accounts") users.push_back(ArchiveObject(ZTUser::userWithJSONDictionary(item)));
        }
    }
    int n = 0;
    // Three lists in two formats give up to six seeds, records-0 to records-5. n rises only on
    // success, so the numbers run unbroken. An empty list is still written, as an empty mutable
    // array.
    for (auto* list : {&books, &tags, &users}) {
        for (auto format : {PropertyListFormat::Binary, PropertyListFormat::Xml}) {
            auto bytes = foundation::KeyedArchiver::archivedData(ArchiveObject::array(*list, true),
                                                                 format);
            if (bytes) {
                writeFile(archiveOut / ("records-" + std::to_string(n++) + ".plist"),
                          std::string(bytes->begin(), bytes->end()));
            }
        }
    }
}

// A shelf list: the first corpus book as the shelf stores it, with a bookmark.
void shelfSeed(const fs::path& corpus, const fs::path& archiveOut) {
    // Whatever opening the book writes lands in the scratch home, which clearHome empties
    // afterwards.
    fuzzsupport::setUp();
    for (const auto& file : fs::directory_iterator(corpus)) {
        if (file.path().extension() != ".epub") continue;
        // A book that fails to open is skipped; only the first book that opens is archived.
        auto book = ZTBook::initWithBookPath(file.path().string());
        if (!book) continue;
        auto mark = std::make_shared<ZTBookMark>("静夜思", ZTBookPoint{1, 2, 30, 4});
        ArchiveObject::List shelf{ArchiveObject(book.value()), ArchiveObject(mark)};
        auto bytes = foundation::KeyedArchiver::archivedData(ArchiveObject::array(shelf, true));
        if (bytes) writeFile(archiveOut / "shelf.plist", std::string(bytes->begin(), bytes->end()));
        break;
    }
    fuzzsupport::clearHome();
}

void imageSeeds(const fs::path& bundle, const fs::path& imageOut) {
    std::error_code ec;
    // With the error_code overloads nothing throws. A size that cannot be read comes back as the
    // largest uintmax_t, which fails the 12 KiB test. Copies are flat, so a later file overwrites
    // an earlier one of the same name.
    for (const auto& file : fs::recursive_directory_iterator(bundle, ec)) {
        const auto ext = file.path().extension();
        if ((ext == ".png" || ext == ".jpg" || ext == ".gif") && file.file_size(ec) <= kMaxImageBytes) {
            fs::copy_file(file.path(), imageOut / file.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
        }
    }
    // A small picture in each encoding the project writes.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 24, 16);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 0.8, 0.2, 0.1, 0.7);
    cairo_rectangle(cr, 2, 2, 12, 10);
    cairo_fill(cr);
    cairo_destroy(cr);
    if (auto png = graphics::codec::encodePng(surface)) writeFile(imageOut / "made.png", *png);
    if (auto jpeg = graphics::codec::encodeJpeg(surface, 80)) writeFile(imageOut / "made.jpg", *jpeg);
    cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char** argv) {
    // Anything but five folders prints the usage and exits with 2.
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s out corpus catalogue bundle resources\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    auto folder = [&](const char* name) {
        fs::path path = out / name;
        fs::create_directories(path);
        return path;
    };
    const fs::path epub = folder("epub_open"), chapter = folder("chapter_layout"),
                   json = folder("json_records"), archive = folder("archive"),
                   image = folder("image_decode");
    // Whole books also go to epub_open, beside the slim "-stored" copies. These copies take no
    // error_code, so a failed copy throws.
    for (const auto& file : fs::directory_iterator(argv[2])) {
        if (file.path().extension() == ".epub") {
            fs::copy_file(file.path(), epub / file.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
    bookSeeds(argv[2], epub, chapter);
    textSeeds(argv[2], chapter);
    recordSeeds(argv[3], json, archive);
    shelfSeed(argv[2], archive);
    // Resource .plist files join the record and shelf seeds, replacing any seed of the same name.
    for (const auto& file : fs::directory_iterator(argv[5])) {
        if (file.path().extension() == ".plist") {
            fs::copy_file(file.path(), archive / file.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
    imageSeeds(argv[4], image);
    return 0;
}
