// Opens each EPUB named on the command line in a temporary sandbox of its own
// and prints one line per book: the title, the number of chapters and the
// milliseconds the opening took, or the error. Exits 0 whatever the books
// were; 2 when it could not run.
//
//   build/bench/book_open ../shared/corpus/*.epub

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Books/ZTBook.h"
#include "platform/foundation/Sandbox.h"

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> makeTemporaryHome() {
    std::string pattern = (fs::temp_directory_path() / "book_open-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    return fs::path(pattern);
}

void openOne(const std::string& epubPath, const fs::path& home) {
    foundation::Sandbox::setHome(home.string());
    const auto start = std::chrono::steady_clock::now();
    auto result = ZTBook::initWithBookPath(epubPath);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (result) {
        std::printf("%s\t\"%s\"\t%d chapters\t%.1f ms\n", epubPath.c_str(),
                    result.value()->name().c_str(), result.value()->numberOfChapters(),
                    took.count());
    } else {
        std::printf("%s\terror: %s\t%.1f ms\n", epubPath.c_str(), result.error().c_str(),
                    took.count());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s book.epub...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        auto home = makeTemporaryHome();
        if (!home) {
            std::fprintf(stderr, "cannot create a temporary folder\n");
            return 2;
        }
        openOne(argv[i], *home);
        std::error_code ec;
        fs::remove_all(*home, ec);
    }
    return 0;
}
