// Where the picture chooser starts and what it lists.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/PictureFolder.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using ui::PictureFolder;

TEST(PictureFolder, FindsTheUsersPicturesFolder) {
    // One case per source the lookup can use; every path is relative to a fresh home folder, and
    // only the listed folders exist.
    struct Case {
        const char* what;
        const char* environment;  // XDG_PICTURES_DIR below the home folder, or null
        const char* userDirs;     // the line of ~/.config/user-dirs.dirs, or null
        std::vector<const char*> folders;
        const char* expected;  // below the home folder
    };
    // The expectations rank the sources: the environment variable, then the user-dirs.dirs line
    // (leading spaces allowed), then a Pictures folder. A named folder that does not exist is
    // passed over, and with none left the home folder itself is expected.
    const Case cases[] = {
        {"the environment first",
         "环境",
         "XDG_PICTURES_DIR=\"$HOME/配置\"",
         {"环境", "配置", "Pictures"},
         "环境"},
        {"user-dirs.dirs next",
         nullptr,
         "  XDG_PICTURES_DIR=\"$HOME/配置\"",
         {"配置", "Pictures"},
         "配置"},
        {"a named folder that is missing",
         "缺",
         "XDG_PICTURES_DIR=\"$HOME/也缺\"",
         {"Pictures"},
         "Pictures"},
        {"no Pictures either", nullptr, "XDG_MUSIC_DIR=\"$HOME/Music\"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir home;
        for (const char* folder : c.folders) fs::create_directories(home.path() / folder);
        if (c.userDirs)
            testsupport::writeFile(
                home.path() / ".config/user-dirs.dirs",
                std::string("# written by xdg-user-dirs-update\n") + c.userDirs + "\n");
        // HOME points at the case's temporary folder, and XDG_PICTURES_DIR is given either an
        // absolute path under it or nullopt.
        testsupport::EnvironmentScope homeVariable("HOME", home.str());
        testsupport::EnvironmentScope picturesVariable(
            "XDG_PICTURES_DIR", c.environment
                                    ? std::optional<std::string>(home.str() + "/" + c.environment)
                                    : std::nullopt);
        // An empty expected value means the home folder itself.
        const std::string expected = *c.expected ? home.str() + "/" + c.expected : home.str();
        EXPECT_EQ(PictureFolder::userPicturesFolder(), expected);
    }
}

TEST(PictureFolder, ListsFoldersThenPicturesByName) {
    testsupport::TempDir folder;
    // Only non-hidden png, jpg, jpeg and gif files are expected back, with extensions matched
    // regardless of case; notes.txt, e.webp, .hidden.png and noextension are left out.
    for (const char* name :
         {"b.JPG", "a.png", "c.jpeg", "d.gif", "notes.txt", "e.webp", ".hidden.png", "noextension"})
        testsupport::writeFile(folder.path() / name, "x");
    fs::create_directories(folder.path() / "旅行");
    fs::create_directories(folder.path() / "2024");
    // Hidden folders are left out as well.
    fs::create_directories(folder.path() / ".cache");
    std::vector<std::string> names;
    std::vector<bool> folders;
    for (const auto& entry : PictureFolder::list(folder.str())) {
        names.push_back(entry.name);
        folders.push_back(entry.isFolder);
        EXPECT_EQ(entry.path, folder.str() + "/" + entry.name);
    }
    // Folders come first, then pictures, each group sorted by name.
    EXPECT_EQ(names,
              (std::vector<std::string>{"2024", "旅行", "a.png", "b.JPG", "c.jpeg", "d.gif"}));
    EXPECT_EQ(folders, (std::vector<bool>{true, true, false, false, false, false}));
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(PictureFolder::list(folder.str() + "/missing").empty());
}

}  // namespace
