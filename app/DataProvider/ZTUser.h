#pragma once
// One user as the service describes it: the signed-in own account, a linked
// social-network account, or the author of a comment. The password (or the
// token secret) lives only in memory: the archive never holds it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Value.h"

class ZTUser : public foundation::Coding {
  public:
    using Text = std::optional<std::string>;

    // Values of userType.
    static constexpr std::int32_t kOwnAccountType = 0;
    static constexpr std::int32_t kTencentWeiboType = 5;
    static constexpr std::int32_t kRenrenType = 9;
    static constexpr std::int32_t kSinaWeiboType = 41;

    ZTUser() = default;
    // initWithJSONDictionary: a user updated from the dictionary.
    explicit ZTUser(const foundation::Value& dictionary);
    explicit ZTUser(foundation::KeyedUnarchiver& coder);

    // Nothing unless the value is a dictionary.
    static std::shared_ptr<ZTUser> userWithJSONDictionary(const foundation::Value& dictionary);

    // The sign-in reply and comment authors. Does nothing unless the value
    // is a dictionary; the password and the social-network fields stay.
    void updateWithJSONDictionary(const foundation::Value& dictionary);
    // The registration reply.
    void updateRegisterWithJSONDictionary(const foundation::Value& dictionary);
    // The social sign-in reply; the password stays.
    void updateWithSnsLoginJSONDictionary(const foundation::Value& dictionary);

    std::string className() const override { return "ZTUser"; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;

    const Text& userId() const { return userId_; }
    void setUserId(Text value) { userId_ = std::move(value); }
    const Text& username() const { return username_; }
    void setUsername(Text value) { username_ = std::move(value); }
    const Text& password() const { return password_; }
    void setPassword(Text value) { password_ = std::move(value); }
    const Text& avatar() const { return avatar_; }
    void setAvatar(Text value) { avatar_ = std::move(value); }
    const Text& email() const { return email_; }
    void setEmail(Text value) { email_ = std::move(value); }
    const Text& desc() const { return desc_; }
    void setDesc(Text value) { desc_ = std::move(value); }
    std::int32_t doings_num() const { return doings_num_; }
    void setDoings_num(std::int32_t value) { doings_num_ = value; }
    std::int32_t fans_num() const { return fans_num_; }
    void setFans_num(std::int32_t value) { fans_num_ = value; }
    std::int32_t follows_num() const { return follows_num_; }
    void setFollows_num(std::int32_t value) { follows_num_ = value; }
    const Text& snsId() const { return snsId_; }
    void setSnsId(Text value) { snsId_ = std::move(value); }
    const Text& snsTitle() const { return snsTitle_; }
    void setSnsTitle(Text value) { snsTitle_ = std::move(value); }
    std::int32_t userType() const { return userType_; }
    void setUserType(std::int32_t value) { userType_ = value; }

  private:
    void updateCounters(const foundation::Value& dictionary);

    Text userId_;
    Text username_;
    Text password_;
    Text avatar_;
    Text email_;
    Text desc_;
    std::int32_t doings_num_ = 0;
    std::int32_t fans_num_ = 0;
    std::int32_t follows_num_ = 0;
    Text snsId_;
    Text snsTitle_;
    std::int32_t userType_ = kOwnAccountType;
};
