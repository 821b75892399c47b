#pragma once
// The stand-in's catalogue: books, categories, lists, accounts, comments and
// feedback read from a folder of JSON files, plus the files made from them
// when the catalogue is loaded (cover pictures and EPUB books).
//
// The folder holds:
//   books.json     list of book dictionaries (the keys of the API's book
//                  dictionary, plus "tags": category ids, and "text": a file
//                  of texts/ that the book's EPUB is built from)
//   tags.json      the category tree: {"tagid", "tagname", "subtag": [...]}
//   lists.json     "latest", "recommend": book ids; "rankings": ranking id ->
//                  book ids ("totalRank" when a request names none);
//                  "booklists": {"id", "title", "description", "books"};
//                  "focus": [{"book": id} or {"booklist": id}];
//                  "shelves": user id -> book ids
//   accounts.json  users: {"id", "email", "nickname", "password", ...}
//   comments.json  book id -> [{"id", "comment", "time", "user": user id}]
//   feedback.json  threads: {"id", "content", "time", "user", "reply": [...]}
//   texts/*.txt    book texts (see TextBook.h)

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

using Json = nlohmann::ordered_json;
using Ids = std::vector<std::string>;

struct ServedFile {
    std::string contentType;
    std::string bytes;
};

class Catalog {
  public:
    // Nothing, with a message, when a file is missing or ill-formed.
    static std::optional<Catalog> load(const std::filesystem::path& dir, std::string& error);

    const Json& books() const { return books_; }
    const Json* book(std::string_view id) const;
    // The category tree: tag dictionaries with "subtag" lists.
    const Json& tags() const { return tags_; }
    // Books filed under the tag or under one of its sub-tags.
    Ids tagBooks(std::string_view tagid) const;
    bool hasTag(std::string_view tagid) const;
    // "latest", "recommend".
    Ids list(std::string_view name) const;
    std::optional<Ids> ranking(std::string_view cid) const;
    const Json& bookLists() const { return lists_["booklists"]; }
    const Json* bookList(std::string_view id) const;
    const Json& focus() const { return lists_["focus"]; }
    const Json& shelves() const { return lists_["shelves"]; }
    const Json& accounts() const { return accounts_; }
    const Json& comments() const { return comments_; }
    const Json& feedback() const { return feedback_; }

    // Files served under their path ("/images/cover/1001.png", "/books/1001.epub").
    const ServedFile* file(std::string_view path) const;

    static std::string coverPath(std::string_view bookId);
    static std::string bookListCoverPath(std::string_view id);
    static std::string tagPicturePath(std::string_view tagid);
    static std::string epubPath(std::string_view bookId);
    static std::string defaultAvatarPath();

  private:
    bool makeFiles(const std::filesystem::path& dir, std::string& error);
    void collectTagBooks(const Json& tag, Ids& ids) const;
    const Json* findTag(const Json& tags, std::string_view tagid) const;

    Json books_;
    Json tags_;
    Json lists_;
    Json accounts_;
    Json comments_;
    Json feedback_;
    std::map<std::string, ServedFile, std::less<>> files_;
};

// Only plain names (letters, digits, "-", "_", ".") that do not start with
// a dot: ids and file names from the catalogue end up in paths.
bool isPlainName(std::string_view name);

}  // namespace service
