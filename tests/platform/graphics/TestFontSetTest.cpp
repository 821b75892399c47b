// The tests see their own font set (cmake/TestFonts.cmake) and nothing
// else, so that pages, breaks and pixels do not change with the fonts a
// machine happens to have (a monospace face from another package once moved
// a link under the reader's centre tap).

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/FontSystem.h"
#include "tests/support/TestSupport.h"

namespace {

using graphics::FontSystem;

// The files of fonts-noto-cjk and fonts-dejavu-core that the tests' font set
// links to.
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

// The family fontconfig finds in a font set made as the tests' is: a
// folder with a link to `file`, read with a cache of its own, the link made
// (or checked) by the script the tests' run starts with.
std::string familyAfterTheTestRunStarts(const std::filesystem::path& work,
                                        const std::filesystem::path& file) {
    const std::filesystem::path set = work / "set.cmake";
    testsupport::writeFile(set, "set(ZT_TEST_FONT_FILES \"" + file.string() +
                                    "\")\nset(ZT_TEST_FONT_DIR \"" + (work / "files").string() +
                                    "\")\nset(ZT_TEST_FONT_CACHE \"" + (work / "cache").string() +
                                    "\")\n");
    const std::string script = std::string(ZT_SOURCE_DIR) + "/cmake/TestFontLinks.cmake";
    const std::string command = std::string(ZT_CMAKE_COMMAND) + " -DZT_TEST_FONT_SET='" +
                                set.string() + "' -P '" + script + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::filesystem::path conf = work / "fonts.conf";
    testsupport::writeFile(conf, "<fontconfig><dir>" + (work / "files").string() +
                                     "</dir><cachedir>" + (work / "cache").string() +
                                     "</cachedir></fontconfig>");
    // A process of its own would start from the cache alone, as this does.
    FcConfig* config = FcConfigCreate();
    FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(conf.c_str()), FcTrue);
    FcConfigBuildFonts(config);
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    std::string family = fonts && fonts->nfont > 0 ? stringOf(fonts->fonts[0], FC_FAMILY) : "";
    FcConfigDestroy(config);
    return family;
}

}  // namespace

// A font package's upgrade changes the file a link leads to, not the folder
// of links fontconfig keeps its cache for: the tests' run makes the links
// anew and drops the cache, so that the tests read the new file.
TEST(TestFontSet, FollowsAFileThatChanged) {
    testsupport::TempDir work;
    const std::filesystem::path fonts =
        std::filesystem::path(ZT_TEST_FONTS).parent_path() / "files";
    const std::filesystem::path file = work.path() / "packaged" / "Face.ttf";
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(fonts / "DejaVuSans.ttf", file);
    EXPECT_EQ(familyAfterTheTestRunStarts(work.path(), file), "DejaVu Sans");
    // The same again, from the cache.
    EXPECT_EQ(familyAfterTheTestRunStarts(work.path(), file), "DejaVu Sans");
    // The package's new release, in the same place.
    std::filesystem::copy_file(fonts / "DejaVuSerif.ttf", file,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(familyAfterTheTestRunStarts(work.path(), file), "DejaVu Serif");
}
