// Opens a book in the reader at a remembered position (page 0 of a chapter,
// 5 by default) and measures the time from making the reader to its first
// page being ready (the shelf's onBookLoaded), in milliseconds. The EPUB is
// unpacked once beforehand, as the shelf holds books already unpacked.
//
//   reader_open BOOK.epub [--chapter 5] [--repeat 5]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Reader/ZTBookReadC.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Thread.h"

namespace fs = std::filesystem;

namespace {

// A view that draws nothing. setAttributedText only records whether a left page arrived, so main
// can check that the first page was really set; the other calls are ignored.
class NoView : public ZTBookReadVInterface {
  public:
    void setAttributedText(ZTPagePtr left, ZTPagePtr) override { shown = left != nullptr; }
    void resetTextViews() override {}
    void showWaiting(bool) override {}
    void showTipWithString(const std::optional<std::string>&) override {}
    void setProgressSliderEnabled(bool) override {}
    void setBookMarked(bool) override {}
    bool shown = false;
};

// result stays -1 until onBookLoaded, then becomes 1 on success or 0 on failure; main's run loop
// waits for it to reach 0 or more.
class Shelf : public ZTBookReadCDelegate {
  public:
    void onBookLoaded(ZTBookReadC&, bool success) override { result = success ? 1 : 0; }
    void onBookBack(ZTBookReadC&) override {}
    int result = -1;
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    int chapter = 5;
    int repeat = 5;
    // Any argument other than the two flags with a value is taken as the book path, and the last
    // such one wins. A trailing "--chapter" with no value therefore becomes the path.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--chapter" && i + 1 < argc)
            chapter = std::atoi(argv[++i]);
        else if (arg == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else
            path = arg;
    }
    if (path.empty()) {
        std::fprintf(stderr, "usage: reader_open BOOK.epub [--chapter N] [--repeat N]\n");
        return 2;
    }
    std::string home = (fs::temp_directory_path() / "reader_open-XXXXXX").string();
    if (!::mkdtemp(home.data())) return 2;
    foundation::Sandbox::setHome(home);
    auto& loop = foundation::RunLoop::main();

    // The book is opened and unpacked once, outside the timed rounds, and every round reuses it.
    auto opened = ZTBook::initWithBookPath(path);
    if (!opened) {
        std::fprintf(stderr, "reader_open: %s\n", opened.error().c_str());
        return 1;
    }
    std::shared_ptr<ZTBook> book = opened.value();
    std::vector<double> times;
    for (int round = 0; round < repeat; ++round) {
        // Set anew before each reader is made, so every round opens at the same remembered
        // position.
        book->setLastTimePoint({chapter, 0, 0, 0});
        auto view = std::make_shared<NoView>();
        auto shelf = std::make_shared<Shelf>();
        // The clock starts before initWithBook so that making the reader is counted. It stops when
        // onBookLoaded fires or after 120 seconds.
        const auto start = std::chrono::steady_clock::now();
        auto reader = ZTBookReadC::initWithBook(book, shelf, view, ZTReaderOrientation::Portrait);
        loop.runUntil([&] { return shelf->result >= 0; }, loop.now() + 120);
        times.push_back(millisecondsSince(start));
        // A timeout leaves result at -1, so it fails here too; success also needs a page to have
        // been shown.
        if (shelf->result != 1 || !view->shown) {
            std::fprintf(stderr, "reader_open: the chapter did not load\n");
            return 1;
        }
        reader.reset();
        // Let the neighbour loaders of this round end before the next one.
        loop.runUntil([] { return foundation::detachedThreadCount() == 0; }, loop.now() + 120);
    }
    // After sorting, times[size / 2] is the median: with 5 rounds, index 2, the third. With 4
    // rounds it is the higher of the two middle values. front() is the best.
    std::sort(times.begin(), times.end());
    std::printf("chapter %d of %d: first page in %.1f ms (median of %d; best %.1f ms)\n", chapter,
                book->numberOfChapters(), times[times.size() / 2], repeat, times.front());
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}
