// The functions of system libraries this program defines in place of the
// libraries' own: each is in effect with this machine's libraries, and the
// program defines no other.

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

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

}  // namespace

// Each is in place with this machine's libraries, and in effect exactly
// where it is wanted: with the releases it was tested with, unless switched
// off. Elsewhere the program's tests pass with it off.
TEST(LibraryHooks, EachIsInPlaceAndInEffectWhereWanted) {
    graphics::FontSystem::fontConfig();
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
        EXPECT_EQ(hook.inEffect(), hook.wanted()) << hook.library;
    }
    dlclose(program);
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
