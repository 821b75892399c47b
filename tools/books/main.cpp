// Makes the sample books of the bundle: one EPUB for every text of the
// folder given first (see tools/epub/TextBook.h), written into the folder
// given second under the text's name. Run at build time; fails when a text
// cannot be read or a book cannot be written.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/covers/BookCover.h"
#include "tools/epub/EpubBuilder.h"
#include "tools/epub/TextBook.h"

namespace {

namespace fs = std::filesystem;

bool makeBook(const fs::path& text, const fs::path& outFolder) {
    std::ostringstream source;
    source << std::ifstream(text, std::ios::binary).rdbuf();
    const auto book = epub::TextBook::parse(source.str());
    if (book.title.empty() || book.chapters.empty()) {
        std::fprintf(stderr, "zt_sample_books: %s holds no book\n", text.c_str());
        return false;
    }
    const std::string name = text.stem().string();
    epub::EpubMetadata metadata{"urn:zt-bundle:" + name, book.title, book.author};
    auto cover = covers::makeBookCoverPng(book.title, book.author);
    if (!cover) {
        std::fprintf(stderr, "zt_sample_books: cannot draw the cover of %s\n", name.c_str());
        return false;
    }
    metadata.coverPng = std::move(*cover);
    const fs::path target = outFolder / (name + ".epub");
    if (epub::writeBookFile(epub::EpubBuilder::build(book, metadata), target)) return true;
    std::fprintf(stderr, "zt_sample_books: cannot write %s\n", target.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zt_sample_books TEXT_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    std::error_code error;
    int failures = 0;
    int made = 0;
    for (const auto& entry : fs::directory_iterator(argv[1], error)) {
        if (entry.path().extension() != ".txt") continue;
        if (makeBook(entry.path(), argv[2])) {
            ++made;
        } else {
            ++failures;
        }
    }
    if (error || made == 0) std::fprintf(stderr, "zt_sample_books: no texts in %s\n", argv[1]);
    return failures == 0 && made > 0 ? 0 : 1;
}
