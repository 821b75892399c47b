// Reader settings: seeding from the bundle, normalising, saving and reloading.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Books/ZTBOOKM.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own sandbox home and bundle from SandboxScope, so no settings file carries
// over between tests.
class ZTBOOKMTest : public ::testing::Test {
  protected:
    fs::path documentsFile(const char* name) const {
        return fs::path(sandbox_.home()) / "Documents" / name;
    }
    // Reads a property list from Documents. A missing or non-dictionary file gives an empty
    // Dictionary, so the checks fail instead of dereferencing nothing.
    foundation::Dictionary read(const char* name) const {
        auto value = foundation::propertylist::readFile(documentsFile(name).string());
        return value && value->dictionary() ? *value->dictionary() : foundation::Dictionary();
    }
    // Copies the two bundle defaults from the source tree's resources into the sandbox bundle;
    // tests that skip this run without any defaults.
    void installDefaults() const {
        for (const char* name : {"GlobalDefaultSetting.plist", "GlobalDefaultTheme.plist"}) {
            fs::copy_file(fs::path(ZT_SOURCE_DIR) / "resources" / name,
                          fs::path(sandbox_.bundle()) / name);
        }
    }
    testsupport::SandboxScope sandbox_;
};

TEST_F(ZTBOOKMTest, FirstLaunchSeedsBothFilesFromTheBundle) {
    installDefaults();
    ZTBOOKM settings;
    // Constructing the settings also creates the books cache folder.
    EXPECT_TRUE(fs::is_directory(fs::path(sandbox_.home()) / "Library/Caches/books"));
    auto stored = read("GlobalCustomSetting.plist");
    for (const char* key : {"ReadMode", "RemoveBlankLine", "SoundEnable", "FontSize", "LightValue",
                            "ThemeValue", "LoadDefaultFlag"}) {
        EXPECT_TRUE(stored.contains(key)) << key;
    }
    // Seeding stores LoadDefaultFlag as an integer and ThemeValue as a real.
    EXPECT_TRUE(stored.get("LoadDefaultFlag").isInteger());
    EXPECT_EQ(stored.get("LoadDefaultFlag").intValue(), 0);
    EXPECT_TRUE(stored.get("ThemeValue").isReal());
    EXPECT_FALSE(settings.loadDefaultBookFlag());
    EXPECT_FLOAT_EQ(settings.lightValue(), 1.0f);
    ASSERT_TRUE(settings.globalTheme());
    // The theme in memory equals the seeded custom theme file.
    EXPECT_EQ(*settings.globalTheme(), read("GlobalCustomTheme.plist"));
    EXPECT_TRUE(settings.globalTheme()->contains("TextColor"));
}

TEST_F(ZTBOOKMTest, ChangesPersistOnlyWhenSaved) {
    installDefaults();
    {
        ZTBOOKM settings;
        settings.setFontSize(3);
        settings.setLightValue(0.25f);
        settings.setReadMode(2);
        settings.setRemoveBlankLine(true);
        settings.setIsSoundEnable(true);
        settings.setThemeValue(4);
        settings.save();
        settings.setLightValue(0.75f);  // the process ends before the reader is left
    }
    // A fresh object rereads the file, so it holds the saved 0.25 and not the unsaved 0.75.
    ZTBOOKM reloaded;
    EXPECT_EQ(reloaded.fontSize(), 3);
    EXPECT_FLOAT_EQ(reloaded.lightValue(), 0.25f);
    EXPECT_EQ(reloaded.readMode(), 2);
    EXPECT_TRUE(reloaded.removeBlankLine());
    EXPECT_TRUE(reloaded.isSoundEnable());
    EXPECT_EQ(reloaded.themeValue(), 4);

    reloaded.setLoadDefaultBookFlag(true);  // written at once
    EXPECT_TRUE(ZTBOOKM().loadDefaultBookFlag());
}

// Without bundle defaults the settings start at zero values with no theme, and saving still writes
// the setting file.
TEST_F(ZTBOOKMTest, WithoutAnyFileTheSettingsStillPersist) {
    {
        ZTBOOKM settings;
        EXPECT_EQ(settings.fontSize(), 0);
        EXPECT_FALSE(settings.loadDefaultBookFlag());
        EXPECT_FALSE(settings.globalTheme());
        settings.setLoadDefaultBookFlag(true);
        settings.save();
    }
    // No theme file is written when there was no theme to seed it from.
    EXPECT_FALSE(fs::exists(documentsFile("GlobalCustomTheme.plist")));
    EXPECT_TRUE(ZTBOOKM().loadDefaultBookFlag());
}

TEST_F(ZTBOOKMTest, OddStoredValuesAreTakenAsTheyAre) {
    // documentsFile("") ends in a slash, so its parent_path is the Documents folder itself.
    fs::create_directories(documentsFile("").parent_path());
    ASSERT_TRUE(foundation::propertylist::writeFile(
        documentsFile("GlobalCustomSetting.plist").string(),
        foundation::Dictionary{{"FontSize", 7}, {"ThemeValue", "2"}, {"LoadDefaultFlag", true}}));
    ZTBOOKM settings;
    EXPECT_EQ(settings.fontSize(), 7);
    EXPECT_EQ(settings.themeValue(), 2);
    EXPECT_TRUE(settings.loadDefaultBookFlag());
    // Loading rewrites the file with ThemeValue as a real and the flag as an integer, and fills in
    // a LightValue.
    auto stored = read("GlobalCustomSetting.plist");
    EXPECT_TRUE(stored.get("ThemeValue").isReal());
    EXPECT_TRUE(stored.get("LoadDefaultFlag").isInteger());
    EXPECT_FALSE(stored.get("LightValue").isNull());
}

TEST_F(ZTBOOKMTest, DamagedFilesAreKeptAsideAndSeededAgain) {
    // A plist cut off inside its dictionary, so it cannot be parsed.
    const std::string damaged = "<?xml version=\"1.0\"?><plist><dict><key>FontSize</key>";
    for (bool withDefaults : {true, false}) {
        SCOPED_TRACE(withDefaults ? "with bundle defaults" : "without bundle defaults");
        // Each pass uses its own sandbox, because the fixture's sandbox would keep the first
        // pass's files.
        testsupport::SandboxScope sandbox;
        const fs::path documents = fs::path(sandbox.home()) / "Documents";
        if (withDefaults) {
            for (const char* name : {"GlobalDefaultSetting.plist", "GlobalDefaultTheme.plist"}) {
                fs::copy_file(fs::path(ZT_SOURCE_DIR) / "resources" / name,
                              fs::path(sandbox.bundle()) / name);
            }
        }
        fs::create_directories(documents);
        for (const char* name : {"GlobalCustomSetting.plist", "GlobalCustomTheme.plist"}) {
            testsupport::writeFile(documents / name, damaged);
        }

        ZTBOOKM settings;
        for (const char* name : {"GlobalCustomSetting.plist", "GlobalCustomTheme.plist"}) {
            // Each damaged file is kept, byte for byte, under its name with ".unreadable"
            // appended.
            EXPECT_EQ(testsupport::readFile(documents / (std::string(name) + ".unreadable")),
                      damaged)
                << name;
        }
        // With the bundle, the light value comes from the seeded defaults (1.0); without it, the
        // value is 0.0. A theme exists only with the bundle.
        EXPECT_FLOAT_EQ(settings.lightValue(), withDefaults ? 1.0f : 0.0f);
        EXPECT_EQ(settings.globalTheme().has_value(), withDefaults);
        auto stored =
            foundation::propertylist::readFile((documents / "GlobalCustomSetting.plist").string());
        ASSERT_TRUE(stored && stored->dictionary());
        // Either way, a readable setting file is written in place of the damaged one.
        EXPECT_EQ(stored->dictionary()->get("LightValue").doubleValue(), withDefaults ? 1.0 : 0.0);
    }
}

}  // namespace
