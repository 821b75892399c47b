// Opens a book as the shelf does, converts every chapter to styled text the
// way the reader asks for it and cuts it into pages, printing the page count
// and the time of each phase.
//
//   paginate BOOK.epub [--width 618] [--height 838] [--level 0] [--repeat 1]
//
// The book is unpacked into a temporary sandbox that is removed at the end.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Books/ZTBOOKM.h"
#include "app/Books/ZTBook.h"
#include "platform/foundation/Sandbox.h"
#include "platform/text/LayoutFrame.h"

namespace {

struct Options {
    std::string book;
    double width = 618;
    double height = 838;
    int level = 0;
    int repeat = 1;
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
        else if (arg.rfind("--", 0) == 0)
            return false;
        else
            options.book = arg;
    }
    return !options.book.empty() && options.width > 0 && options.height > 0;
}

// The reader's pagination loop: frames from offset 0 until the text ends.
std::size_t paginate(const text::AttributedStringPtr& string, const graphics::Rect& rect) {
    auto layouter = std::make_shared<text::Layouter>(string);
    std::size_t pages = 0;
    std::size_t offset = 0;
    while (offset < string->length()) {
        auto frame = text::LayoutFrame::make(rect, layouter, {offset, 0});
        if (!frame || frame->visibleRange().length == 0) break;
        offset += frame->visibleRange().length;
        ++pages;
    }
    return pages;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void paginateBook(ZTBook& book, const Options& options) {
    graphics::Rect rect(0, 0, options.width, options.height);
    for (int round = 0; round < options.repeat; ++round) {
        double conversion = 0, layout = 0;
        std::size_t pages = 0;
        auto total = std::chrono::steady_clock::now();
        for (std::int32_t index = 0; index < book.numberOfChapters(); ++index) {
            auto start = std::chrono::steady_clock::now();
            auto string = book.getChapterAtIndex(index);
            conversion += millisecondsSince(start);
            if (!string) continue;
            start = std::chrono::steady_clock::now();
            pages += paginate(string, rect);
            layout += millisecondsSince(start);
        }
        std::printf("chapters %d pages %zu conversion %.1f ms layout %.1f ms total %.1f ms\n",
                    book.numberOfChapters(), pages, conversion, layout,
                    millisecondsSince(total));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: paginate BOOK.epub [--width W] [--height H] [--level 0-4] "
                     "[--repeat N]\n");
        return 2;
    }
    std::string home = (std::filesystem::temp_directory_path() / "paginate-XXXXXX").string();
    if (!::mkdtemp(home.data())) {
        std::fprintf(stderr, "paginate: cannot make a temporary folder\n");
        return 1;
    }
    foundation::Sandbox::setHome(home);
    ZTBOOKM::shared().setFontSize(options.level);

    int status = 0;
    auto opening = std::chrono::steady_clock::now();
    auto opened = ZTBook::initWithBookPath(options.book);
    if (opened) {
        std::printf("opened in %.1f ms\n", millisecondsSince(opening));
        paginateBook(*opened.value(), options);
    } else {
        std::fprintf(stderr, "paginate: %s: %s\n", options.book.c_str(), opened.error().c_str());
        status = 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return status;
}
