#pragma once
// Builds an EPUB 2 book (container, OPF with Dublin Core metadata, NCX,
// one XHTML file per chapter, one style sheet and, when given, a cover
// picture) from a text book. The stand-in web service serves such books and
// the build makes the bundle's sample books with it.

#include <filesystem>
#include <optional>
#include <string>

#include "tools/epub/TextBook.h"

namespace epub {

struct EpubMetadata {
    std::string identifier;
    std::string title;
    std::string author;
    std::string language = "zh-CN";
    // PNG bytes of the cover, stored as "images/cover.png" beside the
    // package document; none when empty.
    std::string coverPng = {};
};

class EpubBuilder {
  public:
    // The archive's bytes, or nothing when the archive could not be written.
    static std::optional<std::string> build(const TextBook& book, const EpubMetadata& metadata);

  private:
    static std::string containerXml();
    static std::string opf(const TextBook& book, const EpubMetadata& metadata);
    static std::string ncx(const TextBook& book, const EpubMetadata& metadata);
    static std::string chapterXhtml(const TextChapter& chapter);
    static std::string styleCss();
};

std::string escapeXml(const std::string& text);

// Writes a built book next to `target` and renames it into place, so that a
// run that fails leaves no half-written book; false when nothing was built
// or it could not be written.
bool writeBookFile(const std::optional<std::string>& archive, const std::filesystem::path& target);

}  // namespace epub
