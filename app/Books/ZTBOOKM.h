#pragma once
// The reader's settings for all books (font size level, brightness, the
// first-run import flag and a few settings only the file carries) and the
// global theme, kept in "GlobalCustomSetting.plist" and
// "GlobalCustomTheme.plist" in Documents, seeded from the bundle's defaults.
//
// Main thread, except that chapter text is built on background threads that
// read `fontSize` and the book model that reads `globalTheme`.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/foundation/Value.h"

class ZTBOOKM {
  public:
    // Reads (and rewrites) the files of the current sandbox.
    ZTBOOKM();
    ZTBOOKM(const ZTBOOKM&) = delete;
    ZTBOOKM& operator=(const ZTBOOKM&) = delete;

    // Created on the first call, never freed.
    static ZTBOOKM& shared();

    // Writes the theme file, then the settings file.
    void save();
    void loadGlobalSettings();
    void loadGlobalTheme();
    bool saveGlobalSettings();
    bool saveGlobalTheme();

    const foundation::Dictionary& globalSettings() const { return globalSettings_; }
    std::optional<foundation::Dictionary> globalTheme() const;

    // 1 for "zh-Hans", 2 for "zh-Hant" first in "AppleLanguages", else 0.
    std::int32_t currentReadingLanguage() const;
    void setCurrentReadingLanguage(std::int32_t language) { currentReadingLanguage_ = language; }

    std::int32_t readMode() const { return readMode_; }
    void setReadMode(std::int32_t mode);
    bool removeBlankLine() const { return removeBlankLine_; }
    void setRemoveBlankLine(bool remove);
    bool isSoundEnable() const { return isSoundEnable_; }
    void setIsSoundEnable(bool enable);
    std::int32_t fontSize() const { return fontSize_.load(); }
    void setFontSize(std::int32_t level);
    float lightValue() const { return lightValue_; }
    void setLightValue(float value);
    std::int32_t themeValue() const { return themeValue_; }
    void setThemeValue(std::int32_t value);
    bool loadDefaultBookFlag() const { return loadDefaultBookFlag_; }
    // Also writes the settings file at once.
    void setLoadDefaultBookFlag(bool loaded);

  private:
    foundation::Dictionary globalSettings_;
    mutable std::mutex themeMutex_;
    std::optional<foundation::Dictionary> globalTheme_;
    std::int32_t currentReadingLanguage_ = 0;
    std::int32_t readMode_ = 0;
    bool removeBlankLine_ = false;
    bool isSoundEnable_ = false;
    std::atomic<std::int32_t> fontSize_{0};
    float lightValue_ = 0;
    std::int32_t themeValue_ = 0;
    bool loadDefaultBookFlag_ = false;
};
