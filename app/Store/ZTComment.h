#pragma once
// One comment on a store book as the web API describes it: its id, text,
// time and author. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "app/DataProvider/ZTUser.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Value.h"

class ZTComment : public foundation::Coding {
  public:
    using Text = std::optional<std::string>;

    ZTComment() = default;
    // initWithJSONDictionary: a comment updated from the dictionary.
    explicit ZTComment(const foundation::Value& dictionary);
    explicit ZTComment(foundation::KeyedUnarchiver& coder);
    // Nothing unless the value is a dictionary.
    static std::shared_ptr<ZTComment> commentWithJSONDictionary(
        const foundation::Value& dictionary);
    // Does nothing unless the value is a dictionary; a missing or null
    // "time" keeps the time held.
    void updateWithJSONDictionary(const foundation::Value& dictionary);

    std::string className() const override { return "ZTComment"; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;

    const Text& commentId() const { return commentId_; }
    const Text& comment() const { return comment_; }
    const std::optional<foundation::Date>& time() const { return time_; }
    const std::shared_ptr<ZTUser>& user() const { return user_; }

  private:
    Text commentId_;
    Text comment_;
    std::optional<foundation::Date> time_;
    std::shared_ptr<ZTUser> user_;
};
