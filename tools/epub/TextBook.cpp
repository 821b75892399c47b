/*
 * Parses a book's plain text line by line. Header lines seen before the first chapter set the
 * title and author. Each "## " line opens a new chapter, and any later non-empty line becomes a
 * paragraph of the latest chapter.
 */
#include "tools/epub/TextBook.h"

namespace epub {

namespace {

// Strips a trailing carriage return (from CRLF files) and spaces at both ends, but leaves tabs in
// place.
std::string_view trim(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    return line;
}

bool takePrefix(std::string_view& line, std::string_view prefix) {
    if (line.substr(0, prefix.size()) != prefix) return false;
    line.remove_prefix(prefix.size());
    return true;
}

}  // namespace

TextBook TextBook::parse(std::string_view text) {
    TextBook book;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        // A last line with no newline is consumed whole, so the loop always ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        if (takePrefix(line, "## ")) {
            book.chapters.push_back({std::string(trim(line)), {}});
        } else if (book.chapters.empty() && takePrefix(line, "书名：")) {
            book.title = trim(line);
        } else if (book.chapters.empty() && takePrefix(line, "作者：")) {
            book.author = trim(line);
        } else if (!book.chapters.empty()) {
            book.chapters.back().paragraphs.emplace_back(line);
        }
    }
    return book;
}

}  // namespace epub
