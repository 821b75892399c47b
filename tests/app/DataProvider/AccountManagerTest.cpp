// The account store: one record per account type, "account.plist"
// rewritten after each change, never a password in it.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/DataProvider/StoreFiles.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "platform/foundation/Json.h"
#include "tests/app/DataProvider/StoreFixture.h"

namespace {

namespace fs = std::filesystem;
using foundation::ArchiveObject;
using Text = std::optional<std::string>;

// One row per account slot: the key the manager stores it under, plus member-function pointers to
// its getter, setter and deleter, so one loop exercises every slot.
struct AccountKey {
    const char* key;
    std::shared_ptr<ZTUser> (ZTAccountManager::*get)() const;
    void (ZTAccountManager::*set)(std::shared_ptr<ZTUser>);
    void (ZTAccountManager::*remove)();
};

// Seven slots; each key must match the key the manager writes into the stored map.
const AccountKey kAccountKeys[] = {
    {"account_sina_weibo", &ZTAccountManager::getSinaAccount, &ZTAccountManager::setSinaAccount,
     &ZTAccountManager::deleteSinaAccount},
    {"account_renren", &ZTAccountManager::getRenrenAccount, &ZTAccountManager::setRenrenAccount,
     &ZTAccountManager::deleteRenrenAccount},
    {"account_zentavo_sns", &ZTAccountManager::getZentavoSnsAccount,
     &ZTAccountManager::setZentavoSnsAccount, &ZTAccountManager::deleteZentavoSnsAccount},
    {"account_zentavo_reader", &ZTAccountManager::getZentavoReaderAccount,
     &ZTAccountManager::setZentavoReaderAccount, &ZTAccountManager::deleteZentavoReaderAccount},
    {"account_qq_weibo", &ZTAccountManager::getQQAccount, &ZTAccountManager::setQQAccount,
     &ZTAccountManager::deleteQQAccount},
    {"account_sohu_weibo", &ZTAccountManager::getSohuAccount, &ZTAccountManager::setSohuAccount,
     &ZTAccountManager::deleteSohuAccount},
    {"account_evernote", &ZTAccountManager::getEverNoteAccount,
     &ZTAccountManager::setEverNoteAccount, &ZTAccountManager::deleteEverNoteAccount},
};

// Fills every field the tests check after a round trip, including a password so its absence from
// the file can be verified.
std::shared_ptr<ZTUser> user(const std::string& id) {
    auto u = std::make_shared<ZTUser>();
    u->setUserId(id);
    u->setUsername("name-" + id);
    u->setPassword("password-" + id);
    u->setFans_num(5);
    return u;
}

// The keys of the stored map, or nothing when the file holds no map.
std::optional<std::vector<std::string>> storedKeys() {
    // Anything but a dictionary at the root, such as unreadable text or an array, gives nullopt.
    auto root = storefiles::readArchive(ZTAccountManager::accountFilePath());
    if (!root.dictionary()) return std::nullopt;
    std::vector<std::string> keys;
    for (const auto& [key, value] : *root.dictionary()) keys.push_back(key);
    return keys;
}

class AccountStore : public storefixture::StoreTest {};

// Two passes. The first sets each slot and checks the file after every set. The second uses a new
// manager that only sees the file: it checks each record's data, then deletes slots one by one
// until the map is empty.
TEST_F(AccountStore, EachKeyStoresItsOwnRecord) {
    ZTAccountManager store;
    for (const auto& k : kAccountKeys) {
        SCOPED_TRACE(k.key);
        EXPECT_FALSE((store.*k.get)());
        auto u = user(k.key);
        (store.*k.set)(u);
        EXPECT_EQ((store.*k.get)(), u);
        // accountType maps a stored record back to the key of its slot.
        EXPECT_EQ(store.accountType(u), Text(k.key));
        auto keys = storedKeys();
        ASSERT_TRUE(keys);
        EXPECT_NE(std::find(keys->begin(), keys->end(), k.key), keys->end());
    }
    ZTAccountManager reread;
    for (const auto& k : kAccountKeys) {
        SCOPED_TRACE(k.key);
        auto back = (reread.*k.get)();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->userId(), Text(k.key));
        EXPECT_EQ(back->fans_num(), 5);
        // The password is never persisted, so the reread record has none.
        EXPECT_FALSE(back->password());
        (reread.*k.remove)();
        EXPECT_FALSE((reread.*k.get)());
        auto keys = storedKeys();
        // After each delete the file is rewritten without that slot's key.
        EXPECT_EQ(std::find(keys->begin(), keys->end(), k.key), keys->end());
    }
    // Once every slot is deleted the file still holds a map, just an empty one, and isLogin is
    // false.
    EXPECT_EQ(storedKeys(), std::vector<std::string>());
    EXPECT_FALSE(reread.isLogin());
}

TEST_F(AccountStore, TheFileNeverHoldsAPassword) {
    ZTAccountManager store;
    store.setZentavoSnsAccount(user("u1"));
    store.setQQAccount(user("u2"));
    auto raw = testsupport::readFile(ZTAccountManager::accountFilePath());
    EXPECT_EQ(raw.find("password-"), std::string::npos);
    // Even the bare word "password" is absent, so no field key carrying it is written either.
    EXPECT_EQ(raw.find("password"), std::string::npos);
}

// A social sign-in sends the network's access token as the record's name;
// a reply without a screen name must not leave the token there to be stored.
TEST_F(AccountStore, ASocialSignInWithoutAScreenNameStoresNoToken) {
    // The screen name is missing, null and a non-string; each of these must clear the username.
    for (const char* reply : {R"({"id":"s1","sns_section_type":5})",
                              R"({"id":"s1","sns_section_type":5,"screen_name":null})",
                              R"({"id":"s1","sns_section_type":5,"screen_name":["x"]})"}) {
        SCOPED_TRACE(reply);
        auto record = std::make_shared<ZTUser>();
        record->setUsername("access-token-7f3a");
        record->setPassword("token-secret-9c1d");
        record->updateWithSnsLoginJSONDictionary(
            foundation::json::parse(reply, foundation::json::Mode::Strict).value());
        // The update itself clears the username before anything is stored.
        EXPECT_FALSE(record->username());
        ZTAccountManager store;
        store.setQQAccount(record);
        auto raw = testsupport::readFile(ZTAccountManager::accountFilePath());
        EXPECT_EQ(raw.find("access-token-7f3a"), std::string::npos);
        EXPECT_EQ(raw.find("token-secret-9c1d"), std::string::npos);
        // A new manager reads the file back: the id survives and the username stays empty.
        auto back = ZTAccountManager().getQQAccount();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->userId(), Text("s1"));
        EXPECT_FALSE(back->username());
    }
}

// A second set replaces the slot's record, and setting nullptr leaves it alone, so the file still
// holds u2.
TEST_F(AccountStore, SigningInAgainReplacesAndNilIsIgnored) {
    ZTAccountManager store;
    store.setZentavoSnsAccount(user("u1"));
    store.setZentavoSnsAccount(user("u2"));
    store.setZentavoSnsAccount(nullptr);
    EXPECT_EQ(ZTAccountManager().getZentavoSnsAccount()->userId(), Text("u2"));
    EXPECT_TRUE(store.isLogin());
}

// Unreadable text, an array, or an immutable dictionary in the file each load as an empty store.
TEST_F(AccountStore, AnythingButAStoredMapIsAnEmptyStore) {
    const std::string path = ZTAccountManager::accountFilePath();
    fs::create_directories(documents());
    testsupport::writeFile(path, "garbage");
    EXPECT_FALSE(ZTAccountManager().isLogin());

    auto u = user("u1");
    storefiles::writeArchive(ArchiveObject::array({ArchiveObject(u)}, true), path);
    EXPECT_FALSE(ZTAccountManager().isLogin());

    // An immutable map is not what the store writes.
    storefiles::writeArchive(ArchiveObject::dictionary({{"account_zentavo_sns", u}}, false), path);
    EXPECT_FALSE(ZTAccountManager().isLogin());

    storefiles::writeArchive(
        ArchiveObject::dictionary({{"account_zentavo_sns", u}, {"account_renren", "text"}}, true),
        path);
    ZTAccountManager store;
    EXPECT_EQ(store.getZentavoSnsAccount()->userId(), Text("u1"));
    // Only the ZTUser under account_zentavo_sns loads; the plain string under account_renren is
    // dropped, giving one account.
    EXPECT_EQ(store.getAllAccount().size(), 1u);
}

TEST_F(AccountStore, KeptOperations) {
    ZTAccountManager store;
    auto own = user("own");
    auto qq = user("qq");
    store.setZentavoSnsAccount(own);
    store.setQQAccount(qq);
    EXPECT_FALSE(store.accountType(user("own")));  // the very record, not an equal one
    // Deletes the slot holding this record, so only the QQ key remains in the rewritten file.
    store.deleteAccountByUser(own);
    EXPECT_FALSE(store.getZentavoSnsAccount());
    EXPECT_EQ(storedKeys(), std::vector<std::string>{"account_qq_weibo"});
    store.clearAllAccount();
    EXPECT_FALSE(store.isLogin());
    EXPECT_EQ(storedKeys(), std::vector<std::string>());

    // Traced: with no Sina account nothing is expired; need-login is false for null, true for a
    // record holding password "password-qq", and false once that password is empty.
    EXPECT_FALSE(store.isSinaWeiboExpired());
    EXPECT_FALSE(store.isSinaWeiboNeedLogin(nullptr));
    EXPECT_TRUE(store.isSinaWeiboNeedLogin(qq));
    qq->setPassword("");
    EXPECT_FALSE(store.isSinaWeiboNeedLogin(qq));
}

}  // namespace
