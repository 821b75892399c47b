#pragma once
// Builds an EPUB 2 book (container, OPF with Dublin Core metadata, NCX,
// one XHTML file per chapter, one style sheet) from a text book.

#include <optional>
#include <string>

#include "tools/service/TextBook.h"

namespace service {

struct EpubMetadata {
    std::string identifier;
    std::string title;
    std::string author;
    std::string language = "zh-CN";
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

}  // namespace service
