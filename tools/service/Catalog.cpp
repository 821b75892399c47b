/*
 * Loads the catalogue folder into JSON values and, before handing the catalogue back, makes every
 * served file from them: a default avatar, a cover and an EPUB per book, and a picture per book
 * list and per tag at any depth. Loading either succeeds fully or returns nothing, with the first
 * failure's message left in error. Afterwards, lookups walk the JSON arrays on each call; only
 * files_ is keyed for direct lookup.
 */
#include "tools/service/Catalog.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "tools/covers/BookCover.h"
#include "tools/epub/EpubBuilder.h"
#include "tools/epub/TextBook.h"
#include "tools/service/CoverImages.h"

namespace service {

namespace {

// Reads the whole file as raw bytes, or gives nothing when it cannot be opened; callers turn that
// into their own error messages.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool readJson(const std::filesystem::path& path, Json& out, std::string& error) {
    auto text = readFile(path);
    if (!text) {
        error = "cannot read " + path.string();
        return false;
    }
    // With exceptions turned off, bad input yields a discarded value instead of throwing, and that
    // is checked just below.
    out = Json::parse(*text, nullptr, false);
    if (out.is_discarded()) {
        error = "ill-formed JSON in " + path.string();
        return false;
    }
    return true;
}

// A missing key gives an empty string and a non-string value gives its JSON text, so a numeric id
// 1001 becomes "1001" and still passes isPlainName.
std::string catalogText(const Json& value, const char* key) {
    auto it = value.find(key);
    if (it == value.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Non-string entries are skipped and anything but an array gives an empty list, so a malformed
// list reads as empty instead of failing.
Ids idsOf(const Json& array) {
    Ids ids;
    if (!array.is_array()) return ids;
    for (const auto& id : array) {
        if (id.is_string()) ids.push_back(id.get<std::string>());
    }
    return ids;
}

// A book's cover as the store shows it and its EPUB carries it. Drawing
// takes the text engine and every service start loads the catalogue, so a
// process draws each cover once.
std::string bookCover(const std::string& id, const std::string& title, const std::string& author) {
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> drawn;
    // The lock is held while drawing, so concurrent loads wait for one another instead of drawing
    // the same cover twice.
    std::lock_guard lock(mutex);
    // The key joins id, title and author with newlines, so changing a book's title or author draws
    // a new cover even though the id stays the same.
    auto it = drawn.find(id + '\n' + title + '\n' + author);
    if (it == drawn.end()) {
        // When the text engine gives no picture, a plain 240 by 320 picture from makeCoverPng is
        // cached in its place.
        auto png = covers::makeBookCoverPng(title, author);
        it = drawn
                 .emplace(id + '\n' + title + '\n' + author,
                          png ? std::move(*png) : makeCoverPng(id, 240, 320))
                 .first;
    }
    return it->second;
}

}  // namespace

bool isPlainName(std::string_view name) {
    // No path separator is in the allowed set, so a name is always a single path component; the
    // leading-dot rule also refuses "." and "..".
    if (name.empty() || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

std::optional<Catalog> Catalog::load(const std::filesystem::path& dir, std::string& error) {
    Catalog catalog;
    // The && chain stops at the first file that fails, so error names only that file and later
    // files are never read.
    bool ok = readJson(dir / "books.json", catalog.books_, error) &&
              readJson(dir / "tags.json", catalog.tags_, error) &&
              readJson(dir / "lists.json", catalog.lists_, error) &&
              readJson(dir / "accounts.json", catalog.accounts_, error) &&
              readJson(dir / "comments.json", catalog.comments_, error) &&
              readJson(dir / "feedback.json", catalog.feedback_, error);
    if (!ok) return std::nullopt;
    if (!catalog.books_.is_array() || !catalog.tags_.is_array() || !catalog.lists_.is_object()) {
        error = "books.json and tags.json must hold lists, lists.json a dictionary";
        return std::nullopt;
    }
    // Missing or wrongly typed entries are replaced with empty ones, because bookLists(), focus(),
    // shelves() and ranking() index the const lists_ with [] and rely on these keys being present.
    for (const char* key : {"booklists", "focus"}) {
        if (!catalog.lists_[key].is_array()) catalog.lists_[key] = Json::array();
    }
    for (const char* key : {"rankings", "shelves"}) {
        if (!catalog.lists_[key].is_object()) catalog.lists_[key] = Json::object();
    }
    // Files are made only after the checks above, so books_ is known to be an array by then.
    if (!catalog.makeFiles(dir, error)) return std::nullopt;
    return catalog;
}

bool Catalog::makeFiles(const std::filesystem::path& dir, std::string& error) {
    files_[defaultAvatarPath()] = {"image/png", makeCoverPng("avatar", 96, 96)};
    for (const auto& entry : books_) {
        std::string id = catalogText(entry, "id");
        std::string textName = catalogText(entry, "text");
        // An entry without an id gives "" here, which isPlainName refuses, so loading fails
        // instead of serving a path such as "/books/.epub".
        if (!isPlainName(id) || !isPlainName(textName)) {
            error = "book \"" + id + "\" needs a plain id and text file name";
            return false;
        }
        // The same cover bytes are served as the picture and packed into the EPUB.
        const std::string cover =
            bookCover(id, catalogText(entry, "title"), catalogText(entry, "author"));
        files_[coverPath(id)] = {"image/png", cover};
        auto source = readFile(dir / "texts" / textName);
        if (!source) {
            error = "cannot read the text " + textName;
            return false;
        }
        // Only identifier, title and author are set, so the language keeps its default.
        epub::EpubMetadata metadata{"urn:zt-sample:" + id, catalogText(entry, "title"),
                                    catalogText(entry, "author")};
        metadata.coverPng = cover;
        auto archive = epub::EpubBuilder::build(epub::TextBook::parse(*source), metadata);
        if (!archive) {
            error = "cannot build the EPUB of book " + id;
            return false;
        }
        files_[epubPath(id)] = {"application/epub+zip", std::move(*archive)};
    }
    for (const auto& list : bookLists()) {
        files_[bookListCoverPath(catalogText(list, "id"))] = {
            "image/png", makeCoverPng(catalogText(list, "id"), 480, 200)};
    }
    // An explicit stack visits every tag at any depth; the visiting order does not matter because
    // files_ is a map.
    std::vector<const Json*> pending;
    for (const auto& tag : tags_) pending.push_back(&tag);
    while (!pending.empty()) {
        const Json* tag = pending.back();
        pending.pop_back();
        files_[tagPicturePath(catalogText(*tag, "tagid"))] = {
            "image/png", makeCoverPng("tag" + catalogText(*tag, "tagid"), 120, 120)};
        // A "subtag" that is not a list is ignored rather than failing the load.
        if (tag->contains("subtag") && (*tag)["subtag"].is_array()) {
            for (const auto& sub : (*tag)["subtag"]) pending.push_back(&sub);
        }
    }
    return true;
}

const Json* Catalog::book(std::string_view id) const {
    for (const auto& entry : books_) {
        if (catalogText(entry, "id") == id) return &entry;
    }
    return nullptr;
}

// Searches depth first: a tag is checked before its own sub-tags, and an earlier branch before a
// later one, so the first tag with that id wins; a non-array gives nullptr.
const Json* Catalog::findTag(const Json& tags, std::string_view tagid) const {
    if (!tags.is_array()) return nullptr;
    for (const auto& tag : tags) {
        if (catalogText(tag, "tagid") == tagid) return &tag;
        if (tag.contains("subtag")) {
            if (const Json* found = findTag(tag["subtag"], tagid)) return found;
        }
    }
    return nullptr;
}

bool Catalog::hasTag(std::string_view tagid) const {
    return findTag(tags_, tagid) != nullptr;
}

// Appends this tag's books in catalogue order, then recurses into each sub-tag, skipping ids
// already present. For example, if tag 1 files books A and B and its sub-tag files B and C, the
// result is A, B, C.
void Catalog::collectTagBooks(const Json& tag, Ids& ids) const {
    std::string tagid = catalogText(tag, "tagid");
    for (const auto& entry : books_) {
        // Only string entries equal to the tag id count, so a numeric 5 in a book's tags does not
        // match tagid "5".
        const auto& tags = entry.contains("tags") ? entry["tags"] : Json::array();
        bool filed = std::any_of(tags.begin(), tags.end(),
                                 [&](const Json& t) { return t.is_string() && t == tagid; });
        std::string id = catalogText(entry, "id");
        if (filed && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    if (tag.contains("subtag") && tag["subtag"].is_array()) {
        for (const auto& sub : tag["subtag"]) collectTagBooks(sub, ids);
    }
}

Ids Catalog::tagBooks(std::string_view tagid) const {
    Ids ids;
    // An unknown tag gives an empty list.
    if (const Json* tag = findTag(tags_, tagid)) collectTagBooks(*tag, ids);
    return ids;
}

Ids Catalog::list(std::string_view name) const {
    auto it = lists_.find(std::string(name));
    return it == lists_.end() ? Ids() : idsOf(*it);
}

std::optional<Ids> Catalog::ranking(std::string_view cid) const {
    // load makes sure "rankings" is an object, so this const [] finds it. An unknown ranking id
    // gives nothing, which is not the same as an empty list.
    const Json& rankings = lists_["rankings"];
    auto it = rankings.find(std::string(cid));
    if (it == rankings.end()) return std::nullopt;
    return idsOf(*it);
}

const Json* Catalog::bookList(std::string_view id) const {
    for (const auto& list : bookLists()) {
        if (catalogText(list, "id") == id) return &list;
    }
    return nullptr;
}

const ServedFile* Catalog::file(std::string_view path) const {
    // The transparent comparator looks up the string_view without building a std::string.
    auto it = files_.find(path);
    return it == files_.end() ? nullptr : &it->second;
}

std::string Catalog::coverPath(std::string_view bookId) {
    return "/images/cover/" + std::string(bookId) + ".png";
}

std::string Catalog::bookListCoverPath(std::string_view id) {
    return "/images/booklist/" + std::string(id) + ".png";
}

std::string Catalog::tagPicturePath(std::string_view tagid) {
    return "/images/tag/" + std::string(tagid) + ".png";
}

std::string Catalog::epubPath(std::string_view bookId) {
    return "/books/" + std::string(bookId) + ".epub";
}

std::string Catalog::defaultAvatarPath() {
    return "/images/avatar/default.png";
}

}  // namespace service
