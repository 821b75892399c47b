// Converts every chapter of a book to styled text and cuts it into pages as
// the reader does, printing the page count and the time of each phase.
//
//   paginate BOOK.epub|FOLDER [--width 618] [--height 838] [--level 0] [--repeat 1]
//
// A folder is an unpacked book (with META-INF/container.xml) or a folder of
// XHTML files, taken in name order.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/HtmlConversion.h"
#include "platform/text/LayoutFrame.h"
#include "tests/platform/text/EpubFolder.h"

namespace {

struct Options {
    std::string book;
    double width = 618;
    double height = 838;
    int level = 0;
    int repeat = 1;
};

double textScale(int level) {
    static const double kScales[] = {1.0, 0.8, 0.6, 1.3, 1.6};
    return level >= 0 && level < 5 ? kScales[level] : 1.0;
}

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

std::optional<epubfolder::Book> folderOfChapters(const std::string& folder) {
    epubfolder::Book book;
    book.packageFolder = folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        auto ext = entry.path().extension().string();
        if (ext == ".html" || ext == ".xhtml" || ext == ".htm")
            book.chapters.push_back(entry.path().filename().string());
        if (ext == ".css" && book.styleSheet.empty())
            book.styleSheet = entry.path().filename().string();
    }
    std::sort(book.chapters.begin(), book.chapters.end());
    if (book.chapters.empty()) return std::nullopt;
    return book;
}

std::optional<epubfolder::Book> openBook(const std::string& path, std::string& tempFolder) {
    if (std::filesystem::is_directory(path)) {
        if (std::filesystem::exists(path + "/META-INF/container.xml"))
            return epubfolder::readBook(path);
        return folderOfChapters(path);
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "paginate-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    tempFolder = pattern;
    if (!epubfolder::unzip(path, tempFolder)) return std::nullopt;
    return epubfolder::readBook(tempFolder);
}

text::HtmlConversionOptions chapterOptions(const epubfolder::Book& book, const std::string& chapter,
                                           int level) {
    text::HtmlConversionOptions options;
    options.textScale = textScale(level);
    options.maxImageSize = {550, 900};
    options.defaultFontFamily = "Microsoft YaHei";
    options.linkColorName = "purple";
    options.attachmentFolder = book.packageFolder;
    options.documentFolder =
        std::filesystem::path(book.packageFolder + "/" + chapter).parent_path().string();
    if (!book.styleSheet.empty())
        options.styleSheetPath = book.packageFolder + "/" + book.styleSheet;
    options.elementFlushCallback = text::promoteTallInlineAttachment;
    return options;
}

std::size_t paginate(const text::AttributedStringPtr& string, const graphics::Rect& rect) {
    auto layouter = std::make_shared<text::Layouter>(string);
    std::size_t pages = 0;
    std::size_t offset = 0;
    while (offset < string->length()) {
        auto frame = text::LayoutFrame::make(rect, layouter, {offset, 0});
        if (!frame) break;
        offset += frame->visibleRange().length;
        ++pages;
    }
    return pages;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: paginate BOOK.epub|FOLDER [--width W] [--height H] [--level 0-4] "
                     "[--repeat N]\n");
        return 2;
    }
    std::string tempFolder;
    auto book = openBook(options.book, tempFolder);
    if (!book) {
        std::fprintf(stderr, "paginate: cannot open %s\n", options.book.c_str());
        return 1;
    }
    graphics::Rect rect(0, 0, options.width, options.height);
    for (int round = 0; round < options.repeat; ++round) {
        double conversion = 0, layout = 0;
        std::size_t pages = 0;
        auto total = std::chrono::steady_clock::now();
        for (const auto& chapter : book->chapters) {
            auto start = std::chrono::steady_clock::now();
            auto bytes = epubfolder::readBytes(book->packageFolder + "/" + chapter);
            auto string = bytes ? text::attributedStringFromHtml(
                                      *bytes, chapterOptions(*book, chapter, options.level))
                                : nullptr;
            conversion += millisecondsSince(start);
            if (!string) continue;
            start = std::chrono::steady_clock::now();
            pages += paginate(string, rect);
            layout += millisecondsSince(start);
        }
        std::printf("chapters %zu pages %zu conversion %.1f ms layout %.1f ms total %.1f ms\n",
                    book->chapters.size(), pages, conversion, layout, millisecondsSince(total));
    }
    if (!tempFolder.empty()) std::filesystem::remove_all(tempFolder);
    return 0;
}
