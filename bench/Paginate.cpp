// Opens a book as the shelf does, converts every chapter to styled text the
// way the reader asks for it and cuts it into pages, printing the page count,
// the wall-clock and CPU time of each phase and the peak resident size.
// --pages also prints where every page starts, one chapter a line, so that
// the page breaks of two builds can be compared; --dump FILE writes every
// chapter's styled text (characters and attribute runs) to FILE, so that the
// conversions of two builds can be compared. --threads N counts the pages of
// the whole book instead through the reader's page-count pool of N threads,
// as the reader does in the background, so that its wall-clock time can be
// measured; conversion and layout are then not timed apart; with
// --landscape it also counts the reader's landscape pages, as the reader
// does. --draw also draws every page as the reader shows it, into an image,
// timed apart. At the end it prints how many paragraphs, runs and lines
// took each of the engine's ways (text::EnginePathCounts) and how many font
// maps were made (one per thread laying out text at once).
//
//   paginate BOOK.epub [--width 618] [--height 838] [--level 0] [--repeat 1] [--pages]
//            [--dump FILE] [--threads N [--landscape]] [--draw]
//
// The book is unpacked into a temporary sandbox that is removed at the end.
// As in the program, fonts are set up on a thread of their own from the
// start, while the book is opened.

#include <cairo.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Books/ZTBOOKM.h"
#include "app/Books/ZTBook.h"
#include "app/Reader/ZTPageCountPool.h"
#include "bench/StyledTextDump.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/FontSystem.h"
#include "platform/text/EnginePaths.h"
#include "platform/text/FrameDrawing.h"
#include "platform/text/LayoutFrame.h"

namespace {

// The reader's page in landscape, one of the spread's two.
constexpr double kLandscapeWidth = 421;
constexpr double kLandscapeHeight = 596;

struct Options {
    std::string book;
    double width = 618;
    double height = 838;
    int level = 0;
    int repeat = 1;
    bool pages = false;
    std::string dump;
    int threads = 0;  // 0: chapter by chapter on this thread, phases timed apart
    bool draw = false;
    bool landscape = false;  // the count also counts the reader's landscape pages
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : "0"; };
        if (arg == "--width")
            options.width = std::atof(next());
        else if (arg == "--height")
            options.height = std::atof(next());
        else if (arg == "--level")
            options.level = std::atoi(next());
        else if (arg == "--repeat")
            options.repeat = std::max(1, std::atoi(next()));
        else if (arg == "--pages")
            options.pages = true;
        else if (arg == "--dump")
            options.dump = next();
        else if (arg == "--threads")
            options.threads = std::max(1, std::atoi(next()));
        else if (arg == "--draw")
            options.draw = true;
        else if (arg == "--landscape")
            options.landscape = true;
        else if (arg.rfind("--", 0) == 0)
            return false;
        else
            options.book = arg;
    }
    const bool pooled = options.threads > 0;
    return !options.book.empty() && options.width > 0 && options.height > 0 &&
           !(pooled && (options.pages || !options.dump.empty() || options.draw)) &&
           (pooled || !options.landscape);
}

// Wall-clock and CPU time of the process (all its threads), in milliseconds.
struct Clock {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    std::clock_t cpu = std::clock();

    double wallMs() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall)
            .count();
    }
    double cpuMs() const { return 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

struct Phase {
    double wall = 0;
    double cpu = 0;

    void add(const Clock& since) {
        wall += since.wallMs();
        cpu += since.cpuMs();
    }
};

// The reader's pagination loop: frames from offset 0 until the text ends.
// The start of each page is added to `starts` when it is given; with
// `drawing`, each page is drawn too, and the time it takes is added there.
std::size_t paginate(const text::AttributedStringPtr& string, const graphics::Rect& rect,
                     std::string* starts, Phase* drawing) {
    auto layouter = std::make_shared<text::Layouter>(string);
    std::size_t pages = 0;
    std::size_t offset = 0;
    cairo_surface_t* page = nullptr;
    if (drawing) {
        page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(rect.width()),
                                          static_cast<int>(rect.height()));
    }
    while (offset < string->length()) {
        auto frame = text::LayoutFrame::make(rect, layouter, {offset, 0});
        if (!frame || frame->visibleRange().length == 0) break;
        if (starts) *starts += " " + std::to_string(offset);
        if (drawing) {
            Clock start;
            cairo_t* context = cairo_create(page);
            cairo_set_source_rgb(context, 1, 1, 1);
            cairo_paint(context);
            text::drawLayoutFrame(context, *frame);
            cairo_destroy(context);
            drawing->add(start);
        }
        offset += frame->visibleRange().length;
        ++pages;
    }
    if (page) cairo_surface_destroy(page);
    return pages;
}

void paginateBook(ZTBook& book, const Options& options, const std::string& home) {
    graphics::Rect rect(0, 0, options.width, options.height);
    StyledTextDump dumper(home);
    std::string dump;
    for (int round = 0; round < options.repeat; ++round) {
        Phase conversion, layout, drawing;
        std::size_t pages = 0;
        Clock total;
        for (std::int32_t index = 0; index < book.numberOfChapters(); ++index) {
            Clock start;
            auto string = book.getChapterAtIndex(index);
            conversion.add(start);
            if (!string) continue;
            start = Clock();
            std::string starts;
            Phase drawn;
            pages += paginate(string, rect, options.pages ? &starts : nullptr,
                              options.draw ? &drawn : nullptr);
            layout.add(start);
            layout.wall -= drawn.wall;
            layout.cpu -= drawn.cpu;
            drawing.wall += drawn.wall;
            drawing.cpu += drawn.cpu;
            if (options.pages) std::printf("chapter %d:%s\n", index, starts.c_str());
            if (!options.dump.empty() && round == 0) {
                dump += "chapter " + std::to_string(index) + "\n";
                dumper.add(*string, dump);
            }
        }
        double cpu = total.cpuMs();
        std::printf(
            "chapters %d pages %zu conversion %.1f ms (cpu %.1f) layout %.1f ms (cpu %.1f) "
            "total %.1f ms (cpu %.1f, %.3f ms a page)\n",
            book.numberOfChapters(), pages, conversion.wall, conversion.cpu, layout.wall,
            layout.cpu, total.wallMs(), cpu, pages ? cpu / double(pages) : 0.0);
        if (options.draw) {
            std::printf("drawing %.1f ms (cpu %.1f, %.3f ms a page)\n", drawing.wall, drawing.cpu,
                        pages ? drawing.cpu / double(pages) : 0.0);
        }
    }
    if (!options.dump.empty()) std::ofstream(options.dump, std::ios::binary) << dump;
}

void countOnPool(ZTBook& book, const Options& options) {
    const ZTPageCountPool pool(options.threads);
    const ZTReaderServices services = ZTReaderServices::standard();
    std::vector<graphics::Rect> rects{{0, 0, options.width, options.height}};
    // As the reader counts: its portrait pages, and the landscape spread's.
    if (options.landscape) rects.emplace_back(0, 0, kLandscapeWidth, kLandscapeHeight);
    const int threads = pool.threadsFor(book);
    for (int round = 0; round < options.repeat; ++round) {
        Clock total;
        ZTPageCountPool::Counts counts;
        pool.count(book, rects, services, {}, counts);
        std::size_t pages = 0, landscape = 0;
        for (std::int32_t count : counts[0]) pages += static_cast<std::size_t>(count);
        if (options.landscape)
            for (std::int32_t count : counts[1]) landscape += static_cast<std::size_t>(count);
        const double cpu = total.cpuMs();
        std::printf("chapters %d pages %zu", book.numberOfChapters(), pages);
        if (options.landscape) std::printf(" and %zu landscape", landscape);
        std::printf(" on %d threads total %.1f ms (cpu %.1f, %.3f ms a page)\n", threads,
                    total.wallMs(), cpu, pages + landscape ? cpu / double(pages + landscape) : 0.0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: paginate BOOK.epub [--width W] [--height H] [--level 0-4] "
                     "[--repeat N] [--pages] [--dump FILE] [--draw] "
                     "[--threads N (without --pages, --dump, --draw) [--landscape]]\n");
        return 2;
    }
    // As the program does at its start.
    graphics::FontSystem::prepareInBackground();
    std::string home = (std::filesystem::temp_directory_path() / "paginate-XXXXXX").string();
    if (!::mkdtemp(home.data())) {
        std::fprintf(stderr, "paginate: cannot make a temporary folder\n");
        return 1;
    }
    foundation::Sandbox::setHome(home);
    ZTBOOKM::shared().setFontSize(options.level);

    int status = 0;
    Clock opening;
    auto opened = ZTBook::initWithBookPath(options.book);
    if (opened) {
        std::printf("opened in %.1f ms\n", opening.wallMs());
        if (options.threads > 0)
            countOnPool(*opened.value(), options);
        else
            paginateBook(*opened.value(), options, home);
        // Which ways the engine took with the book's paragraphs, runs and lines.
        std::printf("paths %s\n", text::enginePathCounts().describe().c_str());
        // Each font map sets up the book's fonts and fontset patterns anew.
        std::printf("font maps made %zu\n", graphics::FontSystem::fontMapsMade());
        struct rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("peak resident %.1f MiB\n", usage.ru_maxrss / 1024.0);
    } else {
        std::fprintf(stderr, "paginate: %s: %s\n", options.book.c_str(), opened.error().c_str());
        status = 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return status;
}
