/*
 * Keeps the signed-in accounts as a map from account key to user record. The map is loaded from
 * account.plist when the shared manager is first used, and save writes it back whole after each
 * set, delete or clear. Lookups by key and by record read only the map, never the file.
 */
#include "app/DataProvider/ZTAccountManager.h"

#include "app/DataProvider/StoreFiles.h"
#include "app/Supports/DocumentsFolder.h"

namespace {

using foundation::ArchiveObject;

}  // namespace

ZTAccountManager::ZTAccountManager() {
    ArchiveObject root = storefiles::readArchive(accountFilePath());
    const ArchiveObject::Map* entries = root.dictionary();
    // A file whose root is not a mutable dictionary is ignored, and entries that are not users are
    // skipped, so a damaged file gives an empty or partial store.
    if (!entries || !root.isMutable()) return;
    for (const auto& [key, object] : *entries) {
        if (auto user = object.as<ZTUser>()) accountUserMap_[key] = std::move(user);
    }
}

ZTAccountManager& ZTAccountManager::sharedManager() {
    static auto* instance = new ZTAccountManager();
    return *instance;
}

std::string ZTAccountManager::accountFilePath() {
    return documentsFolderPath() + "/account.plist";
}

std::shared_ptr<ZTUser> ZTAccountManager::account(std::string_view key) const {
    auto found = accountUserMap_.find(key);
    return found == accountUserMap_.end() ? nullptr : found->second;
}

void ZTAccountManager::setAccount(std::string_view key, const std::shared_ptr<ZTUser>& user) {
    if (!user) return;
    // insert_or_assign replaces any record already under the key, keeping one account per type.
    accountUserMap_.insert_or_assign(std::string(key), user);
    save();
}

void ZTAccountManager::deleteAccount(std::string_view key) {
    if (auto found = accountUserMap_.find(key); found != accountUserMap_.end()) {
        accountUserMap_.erase(found);
    }
    // Saved even when the key was missing, which rewrites the file unchanged.
    save();
}

std::optional<std::string> ZTAccountManager::accountType(
    const std::shared_ptr<ZTUser>& user) const {
    for (const auto& [key, stored] : accountUserMap_) {
        // Compares pointers, not contents: an equal copy of a stored user is not found, and a null
        // user matches nothing.
        if (user && stored == user) return key;
    }
    return std::nullopt;
}

void ZTAccountManager::deleteAccountByUser(const std::shared_ptr<ZTUser>& user) {
    if (auto key = accountType(user)) deleteAccount(*key);
}

void ZTAccountManager::clearAllAccount() {
    accountUserMap_.clear();
    save();
}

bool ZTAccountManager::isSinaWeiboNeedLogin(const std::shared_ptr<ZTUser>& user) const {
    if (!user) return false;
    bool hasCredentials = user->password() && !user->password()->empty() && user->username() &&
                          !user->username()->empty();
    // True when the record has both a non-empty username and a non-empty password, or when
    // isSinaWeiboExpired says so; that function answers false.
    return hasCredentials || isSinaWeiboExpired();
}

// The records write no password, so the file never holds one.
void ZTAccountManager::save() const {
    ArchiveObject::Map entries;
    // Entries go out in the map's key order.
    for (const auto& [key, user] : accountUserMap_) entries.emplace_back(key, user);
    storefiles::writeArchive(ArchiveObject::dictionary(std::move(entries), /*isMutable=*/true),
                             accountFilePath());
}
