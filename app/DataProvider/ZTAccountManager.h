#pragma once
// The accounts signed in on this device, one per account type, kept in
// "account.plist" in Documents and rewritten after every change. The file
// never holds a password. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/DataProvider/ZTUser.h"

// Posted (no object, no user information) when the service's own account
// signs in or out.
inline constexpr const char* kChangeUserNotification = "kChangeUserNotification";

class ZTAccountManager {
  public:
    using AccountMap = std::map<std::string, std::shared_ptr<ZTUser>, std::less<>>;

    static constexpr std::string_view kSinaAccountKey = "account_sina_weibo";
    static constexpr std::string_view kRenrenAccountKey = "account_renren";
    static constexpr std::string_view kZentavoSnsAccountKey = "account_zentavo_sns";
    static constexpr std::string_view kZentavoReaderAccountKey = "account_zentavo_reader";
    static constexpr std::string_view kQQAccountKey = "account_qq_weibo";
    static constexpr std::string_view kSohuAccountKey = "account_sohu_weibo";
    static constexpr std::string_view kEverNoteAccountKey = "account_evernote";

    // Reads the file of the current sandbox; anything but a stored map of
    // users gives an empty store.
    ZTAccountManager();
    ZTAccountManager(const ZTAccountManager&) = delete;
    ZTAccountManager& operator=(const ZTAccountManager&) = delete;

    // Created on first use, never freed.
    static ZTAccountManager& sharedManager();

    static std::string accountFilePath();

    std::shared_ptr<ZTUser> getSinaAccount() const { return account(kSinaAccountKey); }
    void setSinaAccount(std::shared_ptr<ZTUser> user) { setAccount(kSinaAccountKey, user); }
    void deleteSinaAccount() { deleteAccount(kSinaAccountKey); }
    std::shared_ptr<ZTUser> getRenrenAccount() const { return account(kRenrenAccountKey); }
    void setRenrenAccount(std::shared_ptr<ZTUser> user) { setAccount(kRenrenAccountKey, user); }
    void deleteRenrenAccount() { deleteAccount(kRenrenAccountKey); }
    std::shared_ptr<ZTUser> getZentavoSnsAccount() const { return account(kZentavoSnsAccountKey); }
    void setZentavoSnsAccount(std::shared_ptr<ZTUser> user) {
        setAccount(kZentavoSnsAccountKey, user);
    }
    void deleteZentavoSnsAccount() { deleteAccount(kZentavoSnsAccountKey); }
    std::shared_ptr<ZTUser> getZentavoReaderAccount() const {
        return account(kZentavoReaderAccountKey);
    }
    void setZentavoReaderAccount(std::shared_ptr<ZTUser> user) {
        setAccount(kZentavoReaderAccountKey, user);
    }
    void deleteZentavoReaderAccount() { deleteAccount(kZentavoReaderAccountKey); }
    std::shared_ptr<ZTUser> getQQAccount() const { return account(kQQAccountKey); }
    void setQQAccount(std::shared_ptr<ZTUser> user) { setAccount(kQQAccountKey, user); }
    void deleteQQAccount() { deleteAccount(kQQAccountKey); }
    std::shared_ptr<ZTUser> getSohuAccount() const { return account(kSohuAccountKey); }
    void setSohuAccount(std::shared_ptr<ZTUser> user) { setAccount(kSohuAccountKey, user); }
    void deleteSohuAccount() { deleteAccount(kSohuAccountKey); }
    std::shared_ptr<ZTUser> getEverNoteAccount() const { return account(kEverNoteAccountKey); }
    void setEverNoteAccount(std::shared_ptr<ZTUser> user) { setAccount(kEverNoteAccountKey, user); }
    void deleteEverNoteAccount() { deleteAccount(kEverNoteAccountKey); }

    bool isLogin() const { return !accountUserMap_.empty(); }
    // The key under which this very record is stored.
    std::optional<std::string> accountType(const std::shared_ptr<ZTUser>& user) const;
    void deleteAccountByUser(const std::shared_ptr<ZTUser>& user);
    void clearAllAccount();
    const AccountMap& getAllAccount() const { return accountUserMap_; }
    bool isSinaWeiboExpired() const { return false; }
    void clearSectionStatusCacheFiles() {}
    bool isSinaWeiboNeedLogin(const std::shared_ptr<ZTUser>& user) const;

  private:
    std::shared_ptr<ZTUser> account(std::string_view key) const;
    // A set without a record is ignored.
    void setAccount(std::string_view key, const std::shared_ptr<ZTUser>& user);
    void deleteAccount(std::string_view key);
    void save() const;

    AccountMap accountUserMap_;
};
