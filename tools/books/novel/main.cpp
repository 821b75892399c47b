// Makes the long-novel benchmark book: a Simplified Chinese EPUB of 41
// chapters and 880,000 characters of text in long paragraphs, woven from the
// lines of the classical poems in the corpus (tang300.txt, song100.txt). The
// same corpus always gives the same book, byte for byte.
//
//   zt_long_novel CORPUS_FOLDER OUTPUT.epub
//
// bench/paginate.cmake's long_novel target runs it into the build folder.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/epub/EpubBuilder.h"
#include "tools/epub/TextBook.h"

namespace {

namespace fs = std::filesystem;

constexpr int kChapters = 41;
constexpr std::size_t kCharacters = 880'000;
constexpr std::size_t kShortestParagraph = 700;
constexpr std::size_t kLongestParagraph = 3'600;

constexpr const char* kNumerals[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// A fixed linear congruential generator: the book must not depend on the
// standard library's distributions.
struct Random {
    std::uint64_t state = 0x5eed'2020'0880'0041ULL;
    std::uint64_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    }
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
};

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
    return count;
}

// The first `count` characters of a UTF-8 line.
std::string_view leadingCharacters(std::string_view utf8, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t seen = 0; pos < utf8.size(); ++pos) {
        if ((static_cast<unsigned char>(utf8[pos]) & 0xC0) != 0x80 && seen++ == count) break;
    }
    return utf8.substr(0, pos);
}

std::string_view trimmed(std::string_view line) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && space(line.front())) line.remove_prefix(1);
    while (!line.empty() && space(line.back())) line.remove_suffix(1);
    return line;
}

// The verse lines of a poem file: entries are separated by "%" lines and
// start with a title and an author line; short captions ("其一") are left out.
void collectVerses(const fs::path& file, std::vector<std::string>& verses) {
    std::ifstream in(file, std::ios::binary);
    std::string raw;
    bool entryStart = true;
    int headerLines = 0;
    while (std::getline(in, raw)) {
        std::string_view line = trimmed(raw);
        if (line == "%") {
            entryStart = true;
            continue;
        }
        if (entryStart) {
            entryStart = false;
            headerLines = 2;
        }
        if (headerLines > 0 && !line.empty()) {
            --headerLines;
            continue;
        }
        if (characterCount(line) >= 5) verses.emplace_back(line);
    }
}

std::string chineseNumber(int n) {
    std::string out;
    if (n >= 20) out += kNumerals[n / 10];
    if (n >= 10) out += "十";
    if (n % 10 != 0 || n < 10) out += kNumerals[n % 10];
    return out;
}

epub::TextBook weave(const std::vector<std::string>& verses) {
    epub::TextBook book;
    book.title = "长夜诗话";
    book.author = "佚名";
    Random random;
    std::size_t verse = random.below(verses.size());
    for (int index = 0; index < kChapters; ++index) {
        epub::TextChapter chapter;
        chapter.title = "第" + chineseNumber(index + 1) + "章";
        // Every chapter gets an equal share; the first ones take the rest.
        std::size_t budget = kCharacters / kChapters + (index < int(kCharacters % kChapters));
        while (budget > 0) {
            std::size_t target =
                kShortestParagraph + random.below(kLongestParagraph - kShortestParagraph + 1);
            target = std::min(target, budget);
            std::string paragraph;
            std::size_t length = 0;
            while (length < target) {
                // Mostly the next line, now and then a jump: runs of a poem
                // read like prose, and the book does not repeat in step.
                verse = random.below(8) == 0 ? random.below(verses.size())
                                             : (verse + 1) % verses.size();
                std::string_view line = verses[verse];
                std::size_t count = characterCount(line);
                if (length + count > target) {
                    line = leadingCharacters(line, target - length);
                    count = target - length;
                }
                paragraph += line;
                length += count;
            }
            budget -= length;
            chapter.paragraphs.push_back(std::move(paragraph));
        }
        book.chapters.push_back(std::move(chapter));
    }
    return book;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zt_long_novel CORPUS_FOLDER OUTPUT.epub\n");
        return 2;
    }
    std::vector<std::string> verses;
    for (const char* name : {"tang300.txt", "song100.txt"})
        collectVerses(fs::path(argv[1]) / name, verses);
    if (verses.empty()) {
        std::fprintf(stderr, "zt_long_novel: no poems in %s\n", argv[1]);
        return 1;
    }
    const epub::TextBook book = weave(verses);
    epub::EpubMetadata metadata{"urn:zt-bench:long-novel", book.title, book.author};
    if (epub::writeBookFile(epub::EpubBuilder::build(book, metadata), argv[2])) return 0;
    std::fprintf(stderr, "zt_long_novel: cannot write %s\n", argv[2]);
    return 1;
}
