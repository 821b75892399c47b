// A chapter of Chinese prose with tables drawn in box characters, arrows and
// geometric shapes, laid out into portrait pages at the reader's default
// level, against the same chapter with each of those characters replaced by
// an ASCII one: text beyond the common characters should cost about what
// the same text of common characters costs. The chapter is made from a text
// of poems (the corpus's tang300.txt: titles, authors and lines of verse).
//
//   symbols_chapter POEMS.txt [benchmark flags]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ReaderOptions.h"
#include "platform/text/HtmlConversion.h"
#include "platform/text/LayoutFrame.h"
#include "platform/text/Layouter.h"

namespace {

struct Poem {
    std::string title, author;
    std::vector<std::string> lines;
};

std::vector<Poem> readPoems(const std::string& path) {
    std::ifstream in(path);
    std::vector<Poem> poems(1);
    for (std::string line; std::getline(in, line);) {
        if (line == "%") {
            poems.emplace_back();
        } else if (poems.back().title.empty()) {
            poems.back().title = line;
        } else if (poems.back().author.empty()) {
            poems.back().author = line;
        } else {
            poems.back().lines.push_back(line);
        }
    }
    if (poems.back().lines.empty()) poems.pop_back();
    return poems;
}

// Each poem as a paragraph of prose with arrows and shapes in it, and every
// third one with a table of its lines drawn in box characters.
std::string symbolsChapter(const std::vector<Poem>& poems) {
    std::string html = "<html><body><h1>唐诗三百首</h1>";
    const char* marks[] = {"→", "←", "↑", "↓", "⇒", "■", "□", "●", "○", "◆", "▲", "★", "※"};
    std::size_t mark = 0;
    for (std::size_t i = 0; i < poems.size(); ++i) {
        const Poem& poem = poems[i];
        html += "<p>" + std::string(marks[mark++ % std::size(marks)]) + " " + poem.title + "，" +
                poem.author + "。";
        for (const std::string& line : poem.lines)
            html += line + std::string(marks[mark++ % std::size(marks)]);
        html += "</p>";
        if (i % 3 != 0 || poem.lines.size() < 2) continue;
        html += "<pre>┌────┬────────────────┐\n";
        for (std::size_t k = 0; k < poem.lines.size(); ++k) {
            html += "│" + std::to_string(k + 1) + "   │" + poem.lines[k] + "│\n";
            html += k + 1 < poem.lines.size() ? "├────┼────────────────┤\n"
                                              : "└────┴────────────────┘\n";
        }
        html += "</pre>";
    }
    return html + "</body></html>";
}

// The same with an ASCII character for each symbol.
std::string asciiChapter(const std::string& chapter) {
    const std::map<std::string, char> ascii = {
        {"─", '-'}, {"│", '|'}, {"┌", '+'}, {"┐", '+'}, {"└", '+'}, {"┘", '+'},
        {"├", '+'}, {"┤", '+'}, {"┬", '+'}, {"┴", '+'}, {"┼", '+'}, {"→", '>'},
        {"←", '<'}, {"↑", '^'}, {"↓", 'v'}, {"⇒", '='}, {"■", '#'}, {"□", 'o'},
        {"●", '*'}, {"○", 'o'}, {"◆", '*'}, {"▲", '^'}, {"★", '*'}, {"※", '*'}};
    std::string out;
    for (std::size_t i = 0; i < chapter.size();) {
        bool replaced = false;
        for (const auto& [symbol, c] : ascii) {
            if (chapter.compare(i, symbol.size(), symbol) == 0) {
                out += c;
                i += symbol.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += chapter[i++];
    }
    return out;
}

std::size_t paginate(const text::AttributedStringPtr& string) {
    auto layouter = std::make_shared<text::Layouter>(string);
    std::size_t pages = 0;
    for (std::size_t offset = 0; offset < string->length(); ++pages) {
        auto frame = text::LayoutFrame::make({0, 0, 618, 838}, layouter, {offset, 0});
        const std::size_t length = frame ? frame->visibleRange().length : 0;
        if (length == 0) break;
        offset += length;
    }
    return pages;
}

void layOut(benchmark::State& state, const std::string& html) {
    auto string = text::attributedStringFromHtml(html, readerOptions());
    std::size_t pages = 0;
    for (auto _ : state) pages = paginate(string);
    state.counters["pages"] = static_cast<double>(pages);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: symbols_chapter POEMS.txt [benchmark flags]\n");
        return 2;
    }
    const std::vector<Poem> poems = readPoems(argv[1]);
    if (poems.empty()) {
        std::fprintf(stderr, "symbols_chapter: no poems in %s\n", argv[1]);
        return 1;
    }
    const std::string symbols = symbolsChapter(poems);
    const std::string ascii = asciiChapter(symbols);
    benchmark::RegisterBenchmark("LayOut/symbols", layOut, symbols)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LayOut/ascii", layOut, ascii)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
