// The functions of system libraries this program defines in place of the
// libraries' own: each is in effect with this machine's libraries, and the
// program defines no other.

#include <dlfcn.h>
#include <elf.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/graphics/FontSystem.h"
#include "platform/graphics/LibraryHooks.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZT_SANITIZER_IN_PROGRAM 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZT_SANITIZER_IN_PROGRAM 1
#endif

namespace {

// The C functions (no C++ name) this program's file defines and exports to
// the libraries it loads.
std::set<std::string> exportedCFunctions() {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    std::set<std::string> names;
    if (file.size() < sizeof(Elf64_Ehdr)) return names;
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    auto section = [&](std::size_t index) {
        Elf64_Shdr s;
        std::memcpy(&s, file.data() + header.e_shoff + index * header.e_shentsize, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM) continue;
        const Elf64_Shdr strings = section(symbols.sh_link);
        for (std::size_t k = 0; k < symbols.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, file.data() + symbols.sh_offset + k * sizeof symbol,
                        sizeof symbol);
            const std::string name = file.data() + strings.sh_offset + symbol.st_name;
            if (symbol.st_shndx != SHN_UNDEF && ELF64_ST_TYPE(symbol.st_info) == STT_FUNC &&
                name.rfind("_Z", 0) != 0)
                names.insert(name);
        }
    }
    return names;
}

// Whether the hooks are to be in effect here: with fontconfig 2.14, the
// release they were tested with, unless the environment switches them off
// (a second run of these tests does).
bool hooksWantedHere() {
    const char* switched = std::getenv("ZT_LIBRARY_HOOKS");
    if (switched && std::string_view(switched) == "off") return false;
    return FcGetVersion() / 100 == 214;
}

using Logged = std::vector<std::pair<foundation::LogLevel, std::string>>;

// What the log receives while `run` runs.
template <typename Run>
Logged logged(Run run) {
    Logged lines;
    std::mutex mutex;
    foundation::setLogSink([&](foundation::LogLevel level, std::string_view message) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.emplace_back(level, std::string(message));
    });
    run();
    foundation::setLogSink(nullptr);
    return lines;
}

}  // namespace

// Each is in place with this machine's libraries, and in effect exactly
// where it is wanted: with the releases it was tested with, unless switched
// off. Elsewhere the program's tests pass with it off.
TEST(LibraryHooks, EachIsInPlaceAndInEffectWhereWanted) {
    graphics::FontSystem::fontConfig();
    const bool wanted = hooksWantedHere();
    void* program = dlopen(nullptr, RTLD_NOW);
    ASSERT_NE(program, nullptr);
    for (const graphics::LibraryHook& hook : graphics::libraryHooks()) {
        SCOPED_TRACE(hook.function);
        // The libraries' calls reach the program's definition...
        void* found = dlsym(RTLD_DEFAULT, hook.function);
        Dl_info info{};
        ASSERT_NE(dladdr(found, &info), 0);
        EXPECT_EQ(dlsym(program, hook.function), found);
        Dl_info self{};
        dladdr(reinterpret_cast<void*>(&graphics::libraryHooks), &self);
        EXPECT_EQ(info.dli_fbase, self.dli_fbase) << "defined in " << info.dli_fname;
        // ...the library's own is there behind it, and the definition
        // does its work where it is wanted.
        EXPECT_NE(dlsym(RTLD_NEXT, hook.function), nullptr);
        EXPECT_EQ(hook.wanted(), wanted) << hook.library;
        EXPECT_EQ(hook.inEffect(), wanted) << hook.library;
        EXPECT_EQ(hook.notWantedBecause().empty(), wanted) << hook.notWantedBecause();
    }
    dlclose(program);
}

// The program starts quietly where the hooks are in effect, and where they
// are left out by design (another release, or switched off): at most one
// line, at info level.
TEST(LibraryHooks, TheProgramStartsQuietly) {
    const Logged lines = logged([] { graphics::FontSystem::fontConfig(); });
    EXPECT_LE(lines.size(), hooksWantedHere() ? 0u : 1u);
    for (const auto& [level, message] : lines)
        EXPECT_EQ(level, foundation::LogLevel::Info) << message;
}

// A warning for a hook that is wanted and not in effect, which is a fault;
// one line at info level for all those not wanted, which is by design.
TEST(LibraryHooks, TheLogSaysWhatIsAmiss) {
    using foundation::LogLevel;
    const auto yes = +[] { return true; };
    const auto no = +[] { return false; };
    const auto newer = +[] { return std::string("lib 3.0, not the 2.0 they were tested with"); };
    const auto off = +[] { return std::string("switched off"); };
    const auto none = +[] { return std::string(); };
    struct Case {
        const char* what;
        std::vector<graphics::LibraryHook> hooks;
        Logged expected;
    };
    const Case cases[] = {
        {"every hook in effect", {{"f", "lib", yes, yes, none}, {"g", "lib", yes, yes, none}}, {}},
        {"none wanted, for one reason",
         {{"f", "lib", no, no, newer}, {"g", "lib", no, no, newer}},
         {{LogLevel::Info,
           "using the libraries' own f and g (lib 3.0, not the 2.0 they were tested with)"}}},
        {"none wanted, for two reasons",
         {{"f", "lib", no, no, newer}, {"g", "lib", no, no, newer}, {"h", "other", no, no, off}},
         {{LogLevel::Info,
           "using the libraries' own f and g (lib 3.0, not the 2.0 they were tested with); h "
           "(switched off)"}}},
        {"one wanted and not in effect",
         {{"f", "lib", no, yes, none}, {"g", "lib", yes, yes, none}},
         {{LogLevel::Warning, "lib: the program's f is not in effect"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(logged([&] { graphics::logLibraryHooks(c.hooks); }), c.expected);
    }
}

TEST(LibraryHooks, TheProgramDefinesNoOtherLibraryFunction) {
#ifdef ZT_SANITIZER_IN_PROGRAM
    GTEST_SKIP() << "the address sanitizer's runtime, linked into the program, defines the C "
                    "library's functions itself";
#endif
    std::set<std::string> listed;
    for (const graphics::LibraryHook& hook : graphics::libraryHooks()) listed.insert(hook.function);
    const std::set<std::string> exported = exportedCFunctions();
    ASSERT_FALSE(exported.empty());
    std::vector<std::string> unlisted;
    std::set_difference(exported.begin(), exported.end(), listed.begin(), listed.end(),
                        std::back_inserter(unlisted));
    EXPECT_TRUE(unlisted.empty()) << "first unlisted: " << (unlisted.empty() ? "" : unlisted[0]);
    for (const std::string& function : listed) EXPECT_TRUE(exported.count(function)) << function;
}
