// A chapter of Chinese prose with tables drawn in box characters, arrows and
// geometric shapes, laid out into portrait pages at the reader's default
// level, against the same chapter with each of those characters replaced by
// an ideograph: text beyond the common characters should cost about what
// the same text of ideographs costs, though a table's rule is a run no line
// can break and ideographs break anywhere. The chapter is made from a text
// of poems (the corpus's tang300.txt: titles, authors and lines of verse).
//
// RunLength/N/W lays out paragraphs of rules N characters long ("─" N times,
// a space between two) into frames W points wide, the same number of
// characters whatever N: a paragraph should cost about the same per
// character however long the runs in it that a line must split.
//
//   symbols_chapter POEMS.txt [benchmark flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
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
// third one with a table of its lines drawn in box characters, its rules
// wider than a line.
std::string symbolsChapter(const std::vector<Poem>& poems) {
    std::string html = "<html><body><h1>唐诗三百首</h1>";
    const char* marks[] = {"→", "←", "↑", "↓", "⇒", "■", "□", "●", "○", "◆", "▲", "★", "※"};
    std::size_t mark = 0;
    auto rule = [](const char* left, const char* middle, const char* right) {
        std::string out = left;
        for (int i = 0; i < 4; ++i) out += "─";
        out += middle;
        for (int i = 0; i < 40; ++i) out += "─";
        return out + right + "\n";
    };
    for (std::size_t i = 0; i < poems.size(); ++i) {
        const Poem& poem = poems[i];
        html += "<p>" + std::string(marks[mark++ % std::size(marks)]) + " " + poem.title + "，" +
                poem.author + "。";
        for (const std::string& line : poem.lines)
            html += line + std::string(marks[mark++ % std::size(marks)]);
        html += "</p>";
        if (i % 3 != 0 || poem.lines.size() < 2) continue;
        html += "<pre>" + rule("┌", "┬", "┐");
        for (std::size_t k = 0; k < poem.lines.size(); ++k) {
            html += "│" + std::to_string(k + 1) + "   │" + poem.lines[k] + "│\n";
            html += k + 1 < poem.lines.size() ? rule("├", "┼", "┤") : rule("└", "┴", "┘");
        }
        html += "</pre>";
    }
    return html + "</body></html>";
}

// The same with an ideograph for each character from U+2000 to U+2BFF (the
// box drawing, arrows and shapes, all of three bytes in UTF-8).
std::string ideographChapter(const std::string& chapter) {
    std::string out;
    for (std::size_t i = 0; i < chapter.size();) {
        const auto lead = static_cast<unsigned char>(chapter[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (lead == 0xE2 && i + 2 < chapter.size() &&
            static_cast<unsigned char>(chapter[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(chapter[i + 1]) <= 0xAF) {
            out += "一";
        } else {
            out.append(chapter, i, length);
        }
        i += length;
    }
    return out;
}

// Paragraphs of about 2,000 characters of rules `run` characters long, a
// space after each, 100,000 characters in all.
std::string rulesChapter(int run) {
    std::string rule;
    for (int i = 0; i < run; ++i) rule += "─";
    rule += " ";
    const int perParagraph = std::max(1, 2000 / (run + 1));
    const int paragraphs = 100'000 / (perParagraph * (run + 1));
    std::string html = "<html><body>";
    for (int p = 0; p < paragraphs; ++p) {
        html += "<p>";
        for (int r = 0; r < perParagraph; ++r) html += rule;
        html += "</p>";
    }
    return html + "</body></html>";
}

std::size_t paginate(const text::AttributedStringPtr& string, double width = 618) {
    auto layouter = std::make_shared<text::Layouter>(string);
    std::size_t pages = 0;
    for (std::size_t offset = 0; offset < string->length(); ++pages) {
        auto frame = text::LayoutFrame::make({0, 0, width, 838}, layouter, {offset, 0});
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

void layOutRules(benchmark::State& state) {
    auto string = text::attributedStringFromHtml(rulesChapter(static_cast<int>(state.range(0))),
                                                 readerOptions());
    std::size_t pages = 0;
    for (auto _ : state) pages = paginate(string, static_cast<double>(state.range(1)));
    state.counters["pages"] = static_cast<double>(pages);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * string->length()));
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
    const std::string ideographs = ideographChapter(symbols);
    benchmark::RegisterBenchmark("LayOut/symbols", layOut, symbols)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LayOut/ideographs", layOut, ideographs)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RunLength", layOutRules)
        ->ArgsProduct({{10, 100, 1000}, {618, 421, 200}})
        ->ArgNames({"run", "width"})
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
