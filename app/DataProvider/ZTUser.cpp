/*
 * Fills a ZTUser from the service's JSON replies and saves it to or restores it from a keyed
 * archive. Each kind of reply has its own update method that writes only the keys that reply
 * carries, and the three counters are shared through updateCounters. The keys written by
 * encodeWithCoder are the ones the decoding constructor reads, and neither touches the password.
 */
#include "app/DataProvider/ZTUser.h"

#include "app/DataProvider/JsonValues.h"

namespace {

using foundation::KeyedUnarchiver;
using foundation::Value;

}  // namespace

// The members keep their defaults when the value is not a dictionary, because the update returns
// early.
ZTUser::ZTUser(const Value& dictionary) {
    updateWithJSONDictionary(dictionary);
}

ZTUser::ZTUser(KeyedUnarchiver& coder)
    : userId_(coder.decodeString("id")),
      username_(coder.decodeString("username")),
      avatar_(coder.decodeString("avatar")),
      email_(coder.decodeString("email")),
      desc_(coder.decodeString("description")),
      doings_num_(coder.decodeInt32("doings_num")),
      fans_num_(coder.decodeInt32("fans_num")),
      follows_num_(coder.decodeInt32("follows_num")),
      snsId_(coder.decodeString("snsId")),
      snsTitle_(coder.decodeString("snsTitle")),
      userType_(coder.decodeInt32("userType")) {}

std::shared_ptr<ZTUser> ZTUser::userWithJSONDictionary(const Value& dictionary) {
    // Checked here so that a non-dictionary gives null rather than a user with only default
    // fields.
    if (!dictionary.isDictionary()) return nullptr;
    return std::make_shared<ZTUser>(dictionary);
}

// Used by the sign-in and social sign-in updates; the registration update leaves the counters as
// they were.
void ZTUser::updateCounters(const Value& json) {
    doings_num_ = jsonvalues::int32(json, "doings_num");
    fans_num_ = jsonvalues::int32(json, "fans_num");
    follows_num_ = jsonvalues::int32(json, "follows_num");
}

void ZTUser::updateWithJSONDictionary(const Value& json) {
    if (!json.isDictionary()) return;
    // Each field is assigned from this reply, so earlier values are replaced, not merged.
    userId_ = jsonvalues::text(json, "id");
    // A null "username" counts as none, so the screen name stands in.
    username_ = jsonvalues::text(json, "username");
    if (!username_) username_ = jsonvalues::text(json, "screen_name");
    avatar_ = jsonvalues::text(json, "avatar");
    email_ = jsonvalues::text(json, "email");
    desc_ = jsonvalues::text(json, "description");
    updateCounters(json);
}

void ZTUser::updateRegisterWithJSONDictionary(const Value& json) {
    if (!json.isDictionary()) return;
    // The registration reply sets only these three fields, and the username comes from
    // "screen_name".
    avatar_ = jsonvalues::text(json, "avatar");
    userId_ = jsonvalues::text(json, "id");
    username_ = jsonvalues::text(json, "screen_name");
}

void ZTUser::updateWithSnsLoginJSONDictionary(const Value& json) {
    if (!json.isDictionary()) return;
    // After this call snsId is always set, falling back to an empty string when the key yields
    // nothing.
    snsId_ = jsonvalues::text(json, "sns_section_id").value_or(std::string());
    avatar_ = jsonvalues::text(json, "avatar");
    userType_ = jsonvalues::int32(json, "sns_section_type");
    snsTitle_ = jsonvalues::text(json, "title");
    userId_ = jsonvalues::text(json, "id");
    username_ = jsonvalues::text(json, "screen_name");
    desc_ = jsonvalues::text(json, "description");
    updateCounters(json);
}

void ZTUser::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    // Keyed, so the order here need not match the order in which the constructor decodes.
    coder.encodeObject("id", userId_);
    coder.encodeObject("username", username_);
    coder.encodeObject("avatar", avatar_);
    coder.encodeObject("email", email_);
    coder.encodeObject("snsId", snsId_);
    coder.encodeObject("snsTitle", snsTitle_);
    coder.encodeInt("userType", userType_);
    coder.encodeObject("description", desc_);
    coder.encodeInt("doings_num", doings_num_);
    coder.encodeInt("fans_num", fans_num_);
    coder.encodeInt("follows_num", follows_num_);
}
