#pragma once
// Just enough of an EPUB to reach its chapters without the book model: unzip
// it into a folder and read the package's spine and style sheet. Shared by the
// text engine's tests and the pagination benchmark.

#include <optional>
#include <string>
#include <vector>

namespace epubfolder {

struct Book {
    std::string packageFolder;          // folder of the package document
    std::vector<std::string> chapters;  // spine order, relative to packageFolder
    std::string styleSheet;             // relative to packageFolder; may be empty
};

// Entries that would leave the folder are refused (the whole unzip fails).
bool unzip(const std::string& archive, const std::string& folder);
std::optional<Book> readBook(const std::string& folder);
std::optional<std::string> readBytes(const std::string& path);

}  // namespace epubfolder
