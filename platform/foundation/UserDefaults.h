#pragma once
// Small settings kept across runs in a property-list file.
//
//   auto defaults = foundation::UserDefaults::standardUserDefaults();
//   defaults->setObject("UVARunCount", defaults->integerForKey("UVARunCount") + 1);
//   defaults->synchronize();
//
// Changes are held in memory until synchronize (or destruction) writes the
// whole file atomically. A missing or unreadable file starts empty. Safe from
// any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace foundation {

class UserDefaults {
  public:
    static constexpr const char* fileName = "ztreader.plist";

    // Reads folder/fileName.
    explicit UserDefaults(const std::string& folder);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The defaults in the sandbox's Preferences folder. When the sandbox's
    // home changes, the next call writes out the old instance and reads the
    // new folder.
    static std::shared_ptr<UserDefaults> standardUserDefaults();

    std::optional<Value> objectForKey(std::string_view key) const;
    // A null value removes the key. A value that a property list cannot hold
    // (one containing null) is refused with a warning.
    void setObject(std::string_view key, const Value& value);
    void removeObjectForKey(std::string_view key);

    std::int64_t integerForKey(std::string_view key) const;  // 0 when absent
    bool boolForKey(std::string_view key) const;             // false when absent
    // Strings, and numbers as their text form; nothing for anything else.
    std::optional<std::string> stringForKey(std::string_view key) const;

    // Writes the file when something changed; false when that failed.
    bool synchronize();
    const std::string& filePath() const { return path_; }

  private:
    std::string path_;
    mutable std::mutex mutex_;
    Dictionary values_;
    bool dirty_ = false;
};

}  // namespace foundation
