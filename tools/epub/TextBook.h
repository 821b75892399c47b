#pragma once
// A book kept as plain text in the catalogue: header lines "书名：" and
// "作者：", then chapters that each start with a line "## title"; every
// other non-empty line is a paragraph.

#include <string>
#include <string_view>
#include <vector>

namespace epub {

struct TextChapter {
    std::string title;
    std::vector<std::string> paragraphs;
};

struct TextBook {
    std::string title;
    std::string author;
    std::vector<TextChapter> chapters;

    static TextBook parse(std::string_view text);
};

}  // namespace epub
