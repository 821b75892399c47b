/*
 * Keeps the global reader settings and the global theme for the single shared ZTBOOKM, stored as
 * XML property lists in Documents. The constructor makes sure the caches "books" folder exists,
 * then loads settings and theme through readSeeded, which copies a bundle default into Documents
 * when a file is missing. Each setter updates both its field and globalSettings_, so a save only
 * has to serialise that dictionary, and loading goes through the same setters. The theme is read
 * off the main thread, so it is guarded by themeMutex_; the settings dictionary has no lock.
 */
#include "app/Books/ZTBOOKM.h"

#include "app/Supports/DocumentsFolder.h"
#include "app/Supports/UVAPaths.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

namespace {

namespace files = foundation::files;

constexpr const char* kSettingFile = "GlobalCustomSetting.plist";
constexpr const char* kDefaultSettingFile = "GlobalDefaultSetting.plist";
constexpr const char* kThemeFile = "GlobalCustomTheme.plist";
constexpr const char* kDefaultThemeFile = "GlobalDefaultTheme.plist";

// The Documents file, first copied from the bundle's default when missing.
// A damaged file is put aside and seeded again: left in place it would be
// overwritten by the next save with all-zero settings (brightness 0).
std::optional<foundation::Dictionary> readSeeded(const char* fileName, const char* defaultName) {
    const std::string path = UVAPathInDocuments(fileName);
    const std::string seed = UVAPathInBundle(defaultName);
    // Two passes at most. If the first read fails on a file that exists, it is set aside, and the
    // second pass copies the seed again and rereads it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!UVAFileExists(path) && UVAFileExists(seed)) {
            files::createDirectories(documentsFolderPath());
            // A failed copy is only logged; the read below then finds no file, and the next line
            // ends the loop with nothing.
            if (!files::copyItem(seed, path)) foundation::logError("cannot copy %s", defaultName);
        }
        auto value = foundation::propertylist::readFile(path);
        if (value && value->dictionary()) return *value->dictionary();
        // The loop stops after the second pass, when there is no file to set aside, or when
        // setting it aside fails, so a damaged file is never seeded over in place.
        if (attempt > 0 || !UVAFileExists(path) || !keepUnreadableAside(path, "settings")) break;
    }
    return std::nullopt;
}

bool writeDictionary(const char* fileName, const foundation::Dictionary& dictionary) {
    // The Documents folder is created on every write, so a save still works if the folder has
    // since gone.
    files::createDirectories(documentsFolderPath());
    if (foundation::propertylist::writeFile(UVAPathInDocuments(fileName), dictionary,
                                            foundation::PropertyListFormat::Xml)) {
        return true;
    }
    foundation::logError("cannot write %s", fileName);
    return false;
}

}  // namespace

ZTBOOKM::ZTBOOKM() {
    files::createDirectories(UVAPathInCaches("books"));
    loadGlobalSettings();
    loadGlobalTheme();
}

ZTBOOKM& ZTBOOKM::shared() {
    // Allocated on the heap and never deleted, so no destructor runs at exit. Function-local
    // static initialisation is thread-safe, so concurrent first calls still build one instance.
    static ZTBOOKM* instance = new ZTBOOKM();
    return *instance;
}

void ZTBOOKM::loadGlobalSettings() {
    // Without a file or a default the settings still need a dictionary, or
    // nothing set later (the first-run flag included) would ever be saved.
    globalSettings_ =
        readSeeded(kSettingFile, kDefaultSettingFile).value_or(foundation::Dictionary());
    // The values are read from a copy because each setter below writes back into globalSettings_.
    const foundation::Dictionary loaded = globalSettings_;
    setReadMode(static_cast<std::int32_t>(loaded.get("ReadMode").intValue()));
    setRemoveBlankLine(loaded.get("RemoveBlankLine").boolValue());
    setIsSoundEnable(loaded.get("SoundEnable").boolValue());
    setFontSize(static_cast<std::int32_t>(loaded.get("FontSize").intValue()));
    setLightValue(static_cast<float>(loaded.get("LightValue").doubleValue()));
    setThemeValue(static_cast<std::int32_t>(loaded.get("ThemeValue").intValue()));
    // setLoadDefaultBookFlag also saves, so every load ends by rewriting the settings file with
    // the values as the setters stored them.
    setLoadDefaultBookFlag(loaded.get("LoadDefaultFlag").intValue() != 0);
}

void ZTBOOKM::loadGlobalTheme() {
    auto theme = readSeeded(kThemeFile, kDefaultThemeFile);
    // The file is read before the lock is taken, so threads reading globalTheme wait only for the
    // assignment and not for disk I/O.
    std::lock_guard lock(themeMutex_);
    globalTheme_ = std::move(theme);
}

bool ZTBOOKM::saveGlobalSettings() {
    return writeDictionary(kSettingFile, globalSettings_);
}

bool ZTBOOKM::saveGlobalTheme() {
    // Takes a copy under the lock, then writes it outside the lock.
    auto theme = globalTheme();
    // With no theme loaded there is nothing to write, and that counts as success.
    return !theme || writeDictionary(kThemeFile, *theme);
}

void ZTBOOKM::save() {
    saveGlobalTheme();
    saveGlobalSettings();
}

std::optional<foundation::Dictionary> ZTBOOKM::globalTheme() const {
    std::lock_guard lock(themeMutex_);
    return globalTheme_;
}

std::int32_t ZTBOOKM::currentReadingLanguage() const {
    auto languages =
        foundation::UserDefaults::standardUserDefaults()->objectForKey("AppleLanguages");
    // Only the first preferred language matters. For example, ["zh-Hant", "en"] gives 2, while
    // ["zh-HK"] or a first entry that is not a string gives 0.
    const std::string* first = languages ? languages->at(0).string() : nullptr;
    if (first && *first == "zh-Hans") return 1;
    if (first && *first == "zh-Hant") return 2;
    return 0;
}

void ZTBOOKM::setReadMode(std::int32_t mode) {
    readMode_ = mode;
    globalSettings_.set("ReadMode", mode);
}

void ZTBOOKM::setRemoveBlankLine(bool remove) {
    removeBlankLine_ = remove;
    globalSettings_.set("RemoveBlankLine", remove);
}

void ZTBOOKM::setIsSoundEnable(bool enable) {
    isSoundEnable_ = enable;
    globalSettings_.set("SoundEnable", enable);
}

void ZTBOOKM::setFontSize(std::int32_t level) {
    fontSize_ = level;
    globalSettings_.set("FontSize", level);
}

void ZTBOOKM::setLightValue(float value) {
    lightValue_ = value;
    globalSettings_.set("LightValue", value);
}

void ZTBOOKM::setThemeValue(std::int32_t value) {
    themeValue_ = value;
    // ThemeValue is stored as a floating-point number; loadGlobalSettings reads it back through
    // intValue.
    globalSettings_.set("ThemeValue", static_cast<double>(value));
}

void ZTBOOKM::setLoadDefaultBookFlag(bool loaded) {
    loadDefaultBookFlag_ = loaded;
    globalSettings_.set("LoadDefaultFlag", loaded ? 1 : 0);
    // The first-run flag is written at once instead of waiting for the next save.
    saveGlobalSettings();
}
