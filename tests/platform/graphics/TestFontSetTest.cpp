// The tests see the font set of tests/fonts.conf and nothing else, so that
// pages, breaks and pixels do not change with the fonts a machine happens to
// have (a monospace face from another package once moved a link under the
// reader's centre tap).

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/FontSystem.h"

namespace {

using graphics::FontSystem;

// The faces fonts-noto-cjk and fonts-dejavu-core install, as the tests'
// configuration names them.
const std::set<std::string> kTestFaces = {
    "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc",   "NotoSerifCJK-Regular.ttc",
    "NotoSerifCJK-Bold.ttc",   "DejaVuSans.ttf",         "DejaVuSans-Bold.ttf",
    "DejaVuSerif.ttf",         "DejaVuSerif-Bold.ttf",   "DejaVuSansMono.ttf",
    "DejaVuSansMono-Bold.ttf",
};

std::string stringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(value);
}

// The files of the faces fontconfig offers for `query` (everything when it
// is empty).
std::vector<std::string> filesOffered(const char* query) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(FontSystem::fontConfig(), pattern, objects);
    std::vector<std::string> files;
    for (int i = 0; set && i < set->nfont; ++i) files.push_back(stringOf(set->fonts[i], FC_FILE));
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return files;
}

TEST(TestFontSet, TheTestsReadTheirOwnConfigurationAndNoUsersOrLocalOne) {
    std::set<std::string> read;
    FcStrList* files = FcConfigGetConfigFiles(FontSystem::fontConfig());
    while (FcChar8* file = FcStrListNext(files)) {
        read.insert(std::filesystem::weakly_canonical(reinterpret_cast<const char*>(file)));
    }
    FcStrListDone(files);
    EXPECT_TRUE(read.count(std::filesystem::weakly_canonical(ZT_TEST_FONTS)));
    // The program's aliases come on top, as in the program.
    EXPECT_TRUE(read.count(std::filesystem::weakly_canonical(FontSystem::configurationFilePath())));
    for (const char* system : {"/etc/fonts/fonts.conf", "/etc/fonts/local.conf"}) {
        EXPECT_FALSE(read.count(system)) << system;
    }
}

TEST(TestFontSet, EveryFaceOfferedIsOneOfTheSetsFaces) {
    const std::vector<std::string> offered = filesOffered("");
    std::set<std::string> names;
    for (const std::string& file : offered) {
        const std::string name = std::filesystem::path(file).filename();
        EXPECT_TRUE(kTestFaces.count(name)) << file << " is outside the tests' font set";
        names.insert(name);
    }
    // scripts/setup installs every one of them.
    EXPECT_EQ(names, kTestFaces);
}

TEST(TestFontSet, FamiliesOnlyOtherPackagesBringAreNotFound) {
    // fonts-noto-mono, fonts-urw-base35, fonts-droid-fallback,
    // fonts-dejavu-extra and fonts-noto-cjk-extra, all common on a
    // developer's machine.
    const char* const families[] = {
        "Noto Mono",          "Nimbus Sans",          "Nimbus Mono PS",
        "Droid Sans Fallback", "DejaVu Sans Condensed", "DejaVu Sans Light",
        "DejaVu Sans Mono:style=Oblique", "Noto Sans CJK SC:weight=50",
    };
    for (const char* family : families) {
        EXPECT_TRUE(filesOffered(family).empty()) << family;
    }
}

}  // namespace
