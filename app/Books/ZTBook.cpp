/*
 * Builds and persists a ZTBook, the shelf entry for one EPUB. initWithBookPath opens the EPUB
 * while holding ZTEPub's opening lock, copies its metadata and chapter list, moves the unpacked
 * folder into a Documents folder named after a digest of the book, and picks a cover. Any failure
 * removes the unpacked folder and returns an error instead of a book. The keyed coder methods save
 * and restore the book's fields between launches. Opening a book loads its theme once, chapters
 * are rendered on demand for portrait or landscape, and notes live in a property list beside the
 * book's files, read on first use and cached.
 */
#include "app/Books/ZTBook.h"

#include <array>
#include <filesystem>

#include "app/Books/ZTBOOKM.h"
#include "app/Books/ZTEPub.h"
#include "app/Supports/DocumentsFolder.h"
#include "app/Supports/UVAPaths.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

namespace {

namespace files = foundation::files;
using foundation::ArchiveObject;

constexpr const char* kNoChapters = "the book has no chapters";

// Tried in this order, relative to the package document's folder; the first file that exists wins,
// even over a cover named in the metadata.
constexpr std::array<const char*, 12> kCoverCandidates = {
    "images/cover.jpg", "images/cover.png", "cover.png",        "cover.jpg",
    "images/Cover.jpg", "images/Cover.png", "Cover.png",        "Cover.jpg",
    "Images/cover.jpg", "Images/cover.png", "Images/Cover.jpg", "Images/Cover.png"};

std::optional<std::string> metadataValue(const ZTEPub& epub, const std::string& key) {
    auto found = epub.metaData().find(key);
    if (found == epub.metaData().end()) return std::nullopt;
    return found->second;
}

std::string lastPathComponent(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return std::filesystem::path(path).filename().string();
}

std::string stringOf(const ArchiveObject& object) {
    return object.string().value_or("");
}

std::vector<std::string> stringsOf(const ArchiveObject& object) {
    std::vector<std::string> out;
    if (const auto* items = object.array()) {
        for (const auto& item : *items) out.push_back(stringOf(item));
    }
    return out;
}

ArchiveObject archivedStrings(const std::vector<std::string>& strings) {
    return ArchiveObject::array(ArchiveObject::List(strings.begin(), strings.end()));
}

}  // namespace

foundation::Result<std::shared_ptr<ZTBook>> ZTBook::initWithBookPath(const std::string& epubPath) {
    // The book is built before loading, so on any error it is simply dropped and only the message
    // goes back to the caller.
    auto book = std::make_shared<ZTBook>();
    book->epubPath_ = epubPath;
    if (auto error = book->loadBasic()) {
        return foundation::Result<std::shared_ptr<ZTBook>>::failure(*error);
    }
    return foundation::Result<std::shared_ptr<ZTBook>>::success(book);
}

std::optional<std::string> ZTBook::loadBasic() {
    // ZTEPub::unzippedFolderPath() takes no book, so every opening unpacks to the same place;
    // holding the lock stops another opening from using or removing that folder while this one
    // moves it.
    std::lock_guard lock(ZTEPub::openingLock());
    ZTEPub epub(epubPath_);
    std::optional<std::string> error = epub.error();
    if (!error) {
        takeMetadata(epub);
        // A book with nothing to read would sit on the shelf and open empty.
        if (chapters_.empty()) error = kNoChapters;
    }
    if (!error) error = moveIntoBookFolder();
    if (error) {
        // Removing the unpacked folder on failure means the next opening does not find another
        // book's leftovers there.
        files::removeItem(ZTEPub::unzippedFolderPath());
        return error;
    }
    // The folder holding the package document. For example, root "/Documents/abc" with OPF folder
    // "OEBPS" gives "/Documents/abc/OEBPS".
    bookFolderPath_ =
        epub.opfFolderName().empty() ? bookRootPath_ : bookRootPath_ + "/" + epub.opfFolderName();
    cssPath_ = epub.cssFile();
    chooseCover(epub);
    return std::nullopt;
}

void ZTBook::takeMetadata(const ZTEPub& epub) {
    isRealBook_ = true;
    // Title, creator and type are kept as optionals because the digest below must tell a missing
    // value from an empty one: a missing value becomes "(null)".
    auto title = metadataValue(epub, "dc:title");
    auto creator = metadataValue(epub, "dc:creator");
    auto type = metadataValue(epub, "dc:type");
    name_ = title.value_or("");
    author_ = creator.value_or("");
    category_ = type.value_or("");
    summary_ = metadataValue(epub, "dc:description").value_or("");
    press_ = metadataValue(epub, "dc:publisher").value_or("");
    textLanguage_ = metadataValue(epub, "dc:language").value_or("");
    // The identity must not change between openings of the same file, so a
    // missing value is spelt out rather than skipped.
    uuid_ = foundation::md5Hex(title.value_or("(null)") + creator.value_or("(null)") +
                               type.value_or("(null)") + lastPathComponent(epubPath_));
    chapters_ = epub.spineArray();
    showChaptersValue_ = epub.showChapterKeyArray();
    showChaptersTitle_ = epub.showChapterValueArray();
    // Set from the chapter list so the two agree for a freshly opened book.
    numberOfChapters_ = static_cast<std::int32_t>(chapters_.size());
}

// A folder that already carries the book's name belongs to another copy of
// the book (or to its remains). Taking it over would show stale content, and
// sharing it would let deleting one copy destroy the other, so this copy
// gets a folder of its own.
std::optional<std::string> ZTBook::moveIntoBookFolder() {
    const std::string documents = documentsFolderPath();
    std::string folder = documents + "/" + uuid_;
    // The counter starts at 2. If "abc" is taken the folder becomes "abc-2", then "abc-3", and so
    // on until a name is free.
    for (int n = 2; files::fileExists(folder); ++n) {
        folder = documents + "/" + uuid_ + "-" + std::to_string(n);
    }
    // On failure bookRootPath_ stays unset, and loadBasic removes the unpacked folder.
    if (!files::moveItem(ZTEPub::unzippedFolderPath(), folder)) {
        foundation::logError("cannot move the unpacked book to %s", folder.c_str());
        return "cannot move the unpacked book to its folder";
    }
    bookRootPath_ = folder;
    return std::nullopt;
}

void ZTBook::chooseCover(const ZTEPub& epub) {
    // The metadata names its cover relative to the package document, like
    // every other path of the book, and must not lead out of it.
    std::optional<std::string> named;
    // The cover named by dc:coverage is joined to the OPF folder, just as chapter paths are.
    if (auto value = metadataValue(epub, "dc:coverage"); value && !value->empty()) {
        const std::string relative =
            epub.opfFolderName().empty() ? *value : epub.opfFolderName() + "/" + *value;
        // A leading slash or backslash is refused before confinement is checked, and is logged as
        // a refused cover.
        const bool absolute = value->front() == '/' || value->front() == '\\';
        // confinedPath gives nothing when the relative path leads out of bookRootPath_, and the
        // next line logs that refusal.
        if (!absolute) named = files::confinedPath(bookRootPath_, relative);
        if (!named) foundation::logWarning("cover outside the book refused: %s", value->c_str());
        // A named cover that is confined but missing is dropped without a log.
        if (named && !files::fileExists(*named)) named.reset();
    }
    for (const char* candidate : kCoverCandidates) {
        std::string path = bookFolderPath_ + "/" + candidate;
        if (files::fileExists(path)) {
            coverPath_ = path;
            return;
        }
    }
    // The fallback order is: the first existing candidate, then the named cover, then the bundle's
    // default image.
    coverPath_ = named ? *named : UVAPathInBundle("defaultcover.png");
}

ZTBook::ZTBook(foundation::KeyedUnarchiver& coder) {
    // bookId_ is replaced only when the stored id is a string; every other text field becomes ""
    // when its key is missing or is not a string.
    if (auto id = coder.decodeObject("id").string()) bookId_ = *id;
    epubPath_ = stringOf(coder.decodeObject("epubPath"));
    bookRootPath_ = stringOf(coder.decodeObject("rootPath"));
    bookFolderPath_ = stringOf(coder.decodeObject("folderPath"));
    cssPath_ = stringOf(coder.decodeObject("cssFilePath"));
    textLanguage_ = stringOf(coder.decodeObject("textLanguage"));
    coverPath_ = stringOf(coder.decodeObject("coverPath"));
    uuid_ = stringOf(coder.decodeObject("uuid"));
    name_ = stringOf(coder.decodeObject("name"));
    ISBN_ = stringOf(coder.decodeObject("ISBN"));
    category_ = stringOf(coder.decodeObject("category"));
    author_ = stringOf(coder.decodeObject("author"));
    numberOfChapters_ = coder.decodeInt32("numberOfChapters");
    // A missing or non-array "chapters" value leaves the book with no chapters.
    chapters_ = coder.decodeObject("chapters").arrayOf<ZTChapter>().value_or(decltype(chapters_){});
    showChaptersTitle_ = stringsOf(coder.decodeObject("showchapterstitle"));
    showChaptersValue_ = stringsOf(coder.decodeObject("showchaptersvalue"));
    isRealBook_ = coder.decodeBool("isRealBook");
    lastTimePoint_ = {
        coder.decodeInt32("lastTimePoint_chapter"), coder.decodeInt32("lastTimePoint_page"),
        coder.decodeInt32("lastTimePoint_location"), coder.decodeInt32("lastTimePoint_length")};
    // Marks are added and removed while reading: only a mutable list will do.
    ArchiveObject marks = coder.decodeObject("bookmarks");
    // An immutable or missing list leaves bookMarks_ as it was. encodeWithCoder always writes the
    // list as mutable, so lists it saved pass this test.
    if (marks.array() && marks.isMutable()) {
        bookMarks_ = marks.arrayOf<ZTBookMark>().value_or(decltype(bookMarks_){});
    }
    countOfPages_ = coder.decodeInt32("countOfPages");
    countOfPagesLandscape_ = coder.decodeInt32("countOfPagesLandscape");
    pageNumber_ = coder.decodeInt32("pageNumber");
}

void ZTBook::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeObject("id", bookId_);
    coder.encodeObject("epubPath", epubPath_);
    coder.encodeObject("rootPath", bookRootPath_);
    coder.encodeObject("folderPath", bookFolderPath_);
    coder.encodeObject("cssFilePath", cssPath_);
    coder.encodeObject("textLanguage", textLanguage_);
    coder.encodeObject("coverPath", coverPath_);
    coder.encodeObject("uuid", uuid_);
    coder.encodeObject("name", name_);
    coder.encodeObject("ISBN", ISBN_);
    coder.encodeObject("category", category_);
    coder.encodeObject("author", author_);
    coder.encodeInt32("numberOfChapters", numberOfChapters_.load());
    coder.encodeObject("chapters", ArchiveObject::array(chapters_));
    coder.encodeObject("showchapterstitle", archivedStrings(showChaptersTitle_));
    coder.encodeObject("showchaptersvalue", archivedStrings(showChaptersValue_));
    coder.encodeBool("isRealBook", isRealBook_);
    coder.encodeInt32("lastTimePoint_chapter", lastTimePoint_.chapter);
    coder.encodeInt32("lastTimePoint_page", lastTimePoint_.page);
    coder.encodeInt32("lastTimePoint_location", lastTimePoint_.location);
    coder.encodeInt32("lastTimePoint_length", lastTimePoint_.length);
    coder.encodeObject("bookmarks", ArchiveObject::array(bookMarks_, /*isMutable=*/true));
    coder.encodeInt32("countOfPages", countOfPages_.load());
    coder.encodeInt32("countOfPagesLandscape", countOfPagesLandscape_.load());
    coder.encodeInt32("pageNumber", pageNumber_);
}

ZTBook::~ZTBook() {
    isBookOpen_ = false;
}

void ZTBook::setIsBookOpen(bool open) {
    // A book that is not real, for example one decoded with isRealBook false, never opens, so its
    // theme is never loaded.
    if (!isRealBook_) return;
    std::lock_guard lock(openMutex_);
    if (!open) {
        isBookOpen_ = false;
    } else if (!isBookOpen_) {
        loadTheme();
        isBookOpen_ = true;
    }
}

void ZTBook::loadTheme() {
    // A theme.plist inside the book's path overrides the global theme. If that file exists but
    // cannot be read, the book gets an empty theme, not the global one.
    const std::string themePath = epubPath_ + "/theme.plist";
    std::optional<foundation::Dictionary> loaded;
    if (files::fileExists(themePath)) {
        auto value = foundation::propertylist::readFile(themePath);
        if (value && value->dictionary()) loaded = *value->dictionary();
    } else {
        loaded = ZTBOOKM::shared().globalTheme();
    }
    setTheme(loaded.value_or(foundation::Dictionary()));
}

foundation::Dictionary ZTBook::theme() const {
    std::lock_guard lock(themeMutex_);
    return theme_;
}

void ZTBook::setTheme(foundation::Dictionary theme) {
    std::lock_guard lock(themeMutex_);
    theme_ = std::move(theme);
}

bool ZTBook::isFirstTimeRead() const {
    // A reading point still equal to its default means the book was never read.
    return lastTimePoint_ == ZTBookPoint{};
}

const std::vector<std::shared_ptr<ZTChapter>>& ZTBook::getChapters() {
    setIsBookOpen(true);
    return chapters_;
}

text::AttributedStringPtr ZTBook::getChapterAtIndex(std::int32_t index) {
    setIsBookOpen(true);
    // Both counts are checked because numberOfChapters_ and chapters_ are decoded separately and
    // can disagree.
    if (index < 0 || index >= numberOfChapters() ||
        static_cast<std::size_t>(index) >= chapters_.size())
        return nullptr;
    // The boolean is true for the portrait rendering and false for the landscape one in the method
    // below.
    return chapters_[index]->getAttributedString(*this, true);
}

text::AttributedStringPtr ZTBook::getChapterAtIndexLandscape(std::int32_t index) {
    setIsBookOpen(true);
    if (index < 0 || index >= numberOfChapters() ||
        static_cast<std::size_t>(index) >= chapters_.size())
        return nullptr;
    return chapters_[index]->getAttributedString(*this, false);
}

std::string ZTBook::dataPathOfFile(const std::string& fileName) {
    // Without a root path the file goes under a Documents path built from uuid_, which is created
    // when missing.
    std::string folder = bookRootPath_.empty() ? UVAPathInDocuments({}, uuid_) : bookRootPath_;
    if (!files::isDirectory(folder)) files::createDirectories(folder);
    return folder + "/" + fileName;
}

foundation::Dictionary& ZTBook::notesDictionary() {
    // Read once and cached. An unreadable or missing file gives an empty dictionary, which later
    // writes replace on disk.
    if (!notes_) {
        auto value = foundation::propertylist::readFile(dataPathOfFile("booknotes.plist"));
        notes_ = value && value->dictionary() ? *value->dictionary() : foundation::Dictionary();
    }
    return *notes_;
}

void ZTBook::addBookNote(const std::string& note, const std::string& noteID,
                         const ZTBookPoint& mark) {
    notesDictionary().set(noteID, foundation::Dictionary{{"chapter", mark.chapter},
                                                         {"page", mark.page},
                                                         {"location", mark.location},
                                                         {"length", mark.length},
                                                         {"note", note}});
    // Each added note rewrites the whole dictionary to the file.
    if (!foundation::propertylist::writeFile(dataPathOfFile("booknotes.plist"), *notes_)) {
        foundation::logError("cannot write the notes of %s", uuid_.c_str());
    }
}

void ZTBook::removeNoteWithID(const std::string& noteID) {
    // Only the cached dictionary changes; the file reflects the removal the next time addBookNote
    // writes.
    notesDictionary().erase(noteID);
}

std::optional<foundation::Dictionary> ZTBook::noteWithID(const std::string& noteID) {
    const foundation::Value* found = notesDictionary().find(noteID);
    // An entry that is not a dictionary is reported as no note at all.
    if (!found || !found->dictionary()) return std::nullopt;
    return *found->dictionary();
}

std::vector<std::string> ZTBook::notes() {
    return notesDictionary().keys();
}

std::optional<foundation::Array> ZTBook::bookmarks() {
    // Read from disk on every call and never cached; this file is separate from the bookMarks_
    // list kept in the archive.
    auto value = foundation::propertylist::readFile(dataPathOfFile("bookmarks.plist"));
    if (!value || !value->array()) return std::nullopt;
    return *value->array();
}

std::string ZTBook::currentBookFile() const {
    // language_ 2 selects the "(TC)" file, 1 the plain ".dat" file, and any other value the
    // default file.
    if (language_ == 2) return zh_TWBookFile();
    if (language_ == 1) return zh_CNBookFile();
    return defaultBookFile();
}

std::string ZTBook::zh_CNBookFile() const {
    // For example, an epubPath of "/x/book.epub" gives "/x/book.epub/book.dat" here and
    // "/x/book.epub/book(TC).dat" below.
    return epubPath_ + "/" + std::filesystem::path(lastPathComponent(epubPath_)).stem().string() +
           ".dat";
}

std::string ZTBook::zh_TWBookFile() const {
    return epubPath_ + "/" + std::filesystem::path(lastPathComponent(epubPath_)).stem().string() +
           "(TC).dat";
}
