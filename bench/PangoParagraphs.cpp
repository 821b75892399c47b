// Chapters whose paragraphs the engine hands to Pango's layout, set into
// portrait pages and drawn, at paragraph lengths of 1, 2, 4 and 8 times
// 2,500 characters, with the chapter's length held near 40,000 characters:
// the time per character should stay about the same whatever the length of
// its paragraphs. Three kinds: Chinese prose (from the corpus's
// tang300.txt) with a Tibetan letter no installed font has in each
// paragraph; Arabic, right to left; and English with a Tibetan letter and
// checksums wider than a line, which the line mender splits.
//
//   pango_paragraphs POEMS.txt [benchmark flags]

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ReaderOptions.h"
#include "platform/text/EnginePaths.h"
#include "platform/text/FrameDrawing.h"
#include "platform/text/HtmlConversion.h"
#include "platform/text/LayoutFrame.h"
#include "platform/text/Layouter.h"
#include "platform/text/ParagraphLayoutCache.h"

namespace {

constexpr std::size_t kChapterCharacters = 40000;

// The verse lines of the poems file run together: titles, authors and the
// "%" between poems left out.
std::u32string readVerse(const std::string& path) {
    std::ifstream in(path);
    std::string verse;
    int lineOfPoem = 0;
    for (std::string line; std::getline(in, line);) {
        if (line == "%") {
            lineOfPoem = 0;
            continue;
        }
        if (lineOfPoem++ >= 2) verse += line;
    }
    std::u32string out;
    for (std::size_t i = 0; i < verse.size();) {
        auto byte = static_cast<unsigned char>(verse[i]);
        int extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < verse.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(verse[i + k]) & 0x3F);
        out += c;
        i += 1 + extra;
    }
    return out;
}

std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Paragraphs of `length` characters of the verse, each with a Tibetan letter
// near its start.
std::string chineseChapter(const std::u32string& verse, std::size_t length) {
    std::string html = "<html><body>";
    std::size_t at = 0;
    for (std::size_t made = 0; made < kChapterCharacters; made += length) {
        std::u32string paragraph = U"\u0F40";
        while (paragraph.size() < length) {
            paragraph += verse[at];
            at = (at + 1) % verse.size();
        }
        html += "<p>" + utf8(paragraph) + "</p>";
    }
    return html + "</body></html>";
}

// Paragraphs of `length` characters of English with a checksum wider than
// a line in every few sentences, which the line mender splits a line per
// round, and a Tibetan letter.
std::string checksumsChapter(std::size_t length) {
    // A checksum: no break opportunity in it, and two lines wide.
    std::string checksum = "sha256:";
    for (int i = 0; i < 160; ++i) checksum += "0123456789abcdef"[(i * 7 + 3) % 16];
    const std::string words[] = {"The ",  "road ", "ran ",    "along ", "the ",         "coast, ",
                                 "past ", "old ",  "towns; ", "see ",   checksum + " ", "for "};
    std::string html = "<html><body>";
    std::size_t word = 0;
    for (std::size_t made = 0; made < kChapterCharacters; made += length) {
        std::string paragraph = "\u0F40 ";
        for (std::size_t characters = 0; characters < length;) {
            const std::string& next = words[word++ % std::size(words)];
            paragraph += next;
            characters += next.size();
        }
        html += "<p>" + paragraph + "</p>";
    }
    return html + "</body></html>";
}

// Paragraphs of `length` characters of Arabic words and commas.
std::string arabicChapter(std::size_t length) {
    const std::u32string words[] = {U"كتاب",   U"الطريق", U"في", U"مدينة",  U"قديمة",
                                    U"والبحر", U"بعيد،",  U"من", U"السماء", U"الليل."};
    std::string html = "<html><body>";
    std::size_t word = 0;
    for (std::size_t made = 0; made < kChapterCharacters; made += length) {
        std::u32string paragraph;
        while (paragraph.size() < length) {
            paragraph += words[word++ % std::size(words)];
            paragraph += U' ';
        }
        html += "<p>" + utf8(paragraph) + "</p>";
    }
    return html + "</body></html>";
}

// Sets the whole chapter into pages, drawing each one as it is set.
std::size_t setAndDraw(const text::AttributedStringPtr& string, cairo_t* cairo) {
    auto layouter = std::make_shared<text::Layouter>(string);
    std::size_t pages = 0;
    for (std::size_t offset = 0; offset < string->length(); ++pages) {
        auto frame = text::LayoutFrame::make({0, 0, 618, 838}, layouter, {offset, 0});
        const std::size_t length = frame ? frame->visibleRange().length : 0;
        if (length == 0) break;
        text::drawLayoutFrame(cairo, *frame);
        offset += length;
    }
    return pages;
}

void layOut(benchmark::State& state, const std::string& html) {
    auto string = text::attributedStringFromHtml(html, readerOptions());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 618, 838);
    cairo_t* cairo = cairo_create(surface);
    std::size_t pages = 0;
    text::resetEnginePathCounts();
    for (auto _ : state) {
        // Each time as the first time: no layout kept from the time before.
        text::ParagraphLayoutCache::clear();
        pages = setAndDraw(string, cairo);
    }
    const text::EnginePathCounts counts = text::enginePathCounts();
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    state.counters["pages"] = static_cast<double>(pages);
    // Inverted, a rate of billionths of characters gives nanoseconds each.
    state.counters["ns/char"] = benchmark::Counter(
        static_cast<double>(string->length()) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["Pango paragraphs"] =
        static_cast<double>(counts[text::EnginePath::PangoLayout]) /
        static_cast<double>(state.iterations());
    state.counters["Pango layouts"] =
        static_cast<double>(counts[text::EnginePath::PangoLayoutsMade]) /
        static_cast<double>(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pango_paragraphs POEMS.txt [benchmark flags]\n");
        return 2;
    }
    const std::u32string verse = readVerse(argv[1]);
    if (verse.empty()) {
        std::fprintf(stderr, "pango_paragraphs: no verse in %s\n", argv[1]);
        return 1;
    }
    for (std::size_t times : {1, 2, 4, 8}) {
        const std::size_t length = 2500 * times;
        const std::string name = "/" + std::to_string(length);
        benchmark::RegisterBenchmark(("SetAndDraw/chinese" + name).c_str(), layOut,
                                     chineseChapter(verse, length))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SetAndDraw/arabic" + name).c_str(), layOut,
                                     arabicChapter(length))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SetAndDraw/checksums" + name).c_str(), layOut,
                                     checksumsChapter(length))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
