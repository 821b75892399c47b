// An EPUB file from arbitrary bytes: the zip archive, the container, the OPF
// package document and the NCX contents, as the shelf opens a book.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "app/Books/ZTBook.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& home = fuzzsupport::setUp();
    const std::string path = home + "/input.epub";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto book = ZTBook::initWithBookPath(path);
    if (book) {
        // What the shelf and the contents read straight after opening.
        auto& opened = *book.value();
        (void)opened.getChapters().size();
        (void)opened.name();
    }
    fuzzsupport::clearHome();
    return 0;
}
