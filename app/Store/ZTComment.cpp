/*
 * Builds comments from the service's JSON and stores and restores them through keyed archives.
 * Both directions use the same four keys: "id", "comment", "time" and "beings". The JSON
 * constructor only calls updateWithJSONDictionary, so a value that is not a dictionary gives a
 * comment with every field empty.
 */
#include "app/Store/ZTComment.h"

#include <cstdint>

#include "app/DataProvider/JsonValues.h"

ZTComment::ZTComment(const foundation::Value& dictionary) {
    updateWithJSONDictionary(dictionary);
}

ZTComment::ZTComment(foundation::KeyedUnarchiver& coder)
    : commentId_(coder.decodeString("id")),
      comment_(coder.decodeString("comment")),
      time_(coder.decodeObject("time").date()),
      user_(coder.decodeObject("beings").as<ZTUser>()) {}

// Callers that need to reject bad input use this, since it gives null where the constructor would
// give an empty comment.
std::shared_ptr<ZTComment> ZTComment::commentWithJSONDictionary(
    const foundation::Value& dictionary) {
    if (!dictionary.isDictionary()) return nullptr;
    return std::make_shared<ZTComment>(dictionary);
}

void ZTComment::updateWithJSONDictionary(const foundation::Value& json) {
    if (!json.isDictionary()) return;
    commentId_ = jsonvalues::text(json, "id");
    comment_ = jsonvalues::text(json, "comment");
    // Only a numeric "time" replaces the stored time; for example, "time": 90 becomes a Date of 90
    // seconds.
    if (jsonvalues::hasNumericForm(json["time"])) {
        // The service sends whole seconds as a 32-bit number.
        time_ = foundation::Date{static_cast<double>(jsonvalues::int32(json, "time"))};
    }
    // The author is replaced on every update, unlike the time, which can be kept.
    user_ = ZTUser::userWithJSONDictionary(json["beings"]);
}

void ZTComment::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeObject("id", commentId_);
    coder.encodeObject("comment", comment_);
    coder.encodeObject("time", time_);
    coder.encodeObject("beings", user_);
}
