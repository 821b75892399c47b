#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

namespace fs = std::filesystem;

namespace fuzzsupport {

namespace {

std::string makeHome() {
    // Shared memory when there is some: inputs are written and unpacked
    // thousands of times a second.
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "zt-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

}  // namespace

const std::string& setUp() {
    static const std::string home = [] {
        // The tests' own font set, as in every test program.
        ::setenv("FONTCONFIG_FILE", ZT_TEST_FONTS, 1);
        std::string path = makeHome();
        foundation::setLogLevel(foundation::LogLevel::Error);
        foundation::setLogSink([](foundation::LogLevel, std::string_view) {});
        foundation::Sandbox::setHome(path);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(foundation::Sandbox::home(), ec);
        });
        return path;
    }();
    return home;
}

void clearHome() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(setUp(), ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace fuzzsupport
