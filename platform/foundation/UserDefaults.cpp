/*
 * Keeps settings in a dictionary in memory behind a mutex. The dictionary is loaded from a
 * property-list file when the instance is built, and synchronize writes it back in binary form,
 * but only when a change has set dirty_; the destructor calls synchronize too.
 * standardUserDefaults hands out one shared instance per preferences path and swaps it, after
 * writing it out, when that path changes. Setters refuse values that hold null at any depth, and
 * the typed getters all read through objectForKey.
 */
#include "platform/foundation/UserDefaults.h"

#include <filesystem>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace foundation {

namespace {

// Walks arrays and dictionaries depth-first, so a null at any depth is found, e.g. [1, {"a":
// null}].
bool holdsNull(const Value& value) {
    if (value.isNull()) return true;
    if (const Array* items = value.array()) {
        for (const Value& item : *items)
            if (holdsNull(item)) return true;
    }
    if (const Dictionary* entries = value.dictionary()) {
        for (const auto& [key, item] : *entries)
            if (holdsNull(item)) return true;
    }
    return false;
}

}  // namespace

UserDefaults::UserDefaults(const std::string& folder)
    : path_((std::filesystem::path(folder) / fileName).string()) {
    // A missing file leaves the instance empty and clean, so nothing is written until something is
    // set.
    if (!files::fileExists(path_)) return;
    auto stored = propertylist::readFile(path_);
    // A readable file whose root is not a dictionary is handled like an unreadable one; dirty_
    // stays false, so that file is left as it is until the next change.
    if (stored && stored->dictionary()) {
        values_ = *stored->dictionary();
    } else {
        logWarning("user defaults: %s is not a property-list dictionary; starting empty",
                   path_.c_str());
    }
}

UserDefaults::~UserDefaults() {
    synchronize();
}

std::shared_ptr<UserDefaults> UserDefaults::standardUserDefaults() {
    static std::mutex mutex;
    static std::shared_ptr<UserDefaults> shared;
    // The path is rebuilt on every call so that a change of the sandbox's preferences folder is
    // noticed; the lock makes the check and the replacement one step.
    std::lock_guard lock(mutex);
    std::string folder = Sandbox::preferences();
    std::string path = (std::filesystem::path(folder) / fileName).string();
    if (!shared || shared->filePath() != path) {
        // Callers still holding the old pointer keep an instance that goes on reading and writing
        // the old path.
        if (shared) shared->synchronize();
        shared = std::make_shared<UserDefaults>(folder);
    }
    return shared;
}

std::optional<Value> UserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // Hands back a copy, so the caller holds nothing inside values_ once the lock is released.
    const Value* value = values_.find(key);
    if (!value) return std::nullopt;
    return *value;
}

void UserDefaults::setObject(std::string_view key, const Value& value) {
    if (value.isNull()) {
        removeObjectForKey(key);
        return;
    }
    if (holdsNull(value)) {
        logWarning("user defaults: refused a value holding null under %.*s",
                   static_cast<int>(key.size()), key.data());
        return;
    }
    std::lock_guard lock(mutex_);
    // The stored copy shares no container with the caller's value.
    values_.set(std::string(key), value.deepCopy());
    dirty_ = true;
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Removing an absent key sets no dirty flag and so causes no write.
    if (values_.erase(key)) dirty_ = true;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    auto value = objectForKey(key);
    return value ? value->intValue() : 0;
}

bool UserDefaults::boolForKey(std::string_view key) const {
    auto value = objectForKey(key);
    return value && value->boolValue();
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    auto value = objectForKey(key);
    // isNumber includes Bool, so true gives "1" and 4.5 gives "4.5".
    if (!value || !(value->isString() || value->isNumber())) return std::nullopt;
    return value->textForm();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
    files::createDirectories(std::filesystem::path(path_).parent_path().string());
    if (!propertylist::writeFile(path_, Value(values_), PropertyListFormat::Binary)) {
        logError("user defaults: cannot write %s", path_.c_str());
        return false;
    }
    // Cleared only after a successful write, so a failed write is tried again at the next
    // synchronize.
    dirty_ = false;
    return true;
}

}  // namespace foundation
