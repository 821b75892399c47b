/*
 * Builds a category tag either from a server JSON dictionary or from a keyed archive, and writes
 * it back under the same keys, so a stored tag list round-trips through its file. Sub-tags are
 * parsed recursively by the same rules as their parent.
 */
#include "app/DataProvider/ZTTag.h"

#include "app/DataProvider/JsonValues.h"

namespace {

using foundation::ArchiveObject;
using foundation::KeyedUnarchiver;
using foundation::Value;

}  // namespace

ZTTag::ZTTag(const Value& dictionary) {
    updateWithJSONDictionary(dictionary);
}

// Decodes the keys that encodeWithCoder writes, so a tag read back keeps its stored tagType rather
// than the category type that JSON always gives.
ZTTag::ZTTag(KeyedUnarchiver& coder)
    : tagid_(coder.decodeString("tagid")),
      tagname_(coder.decodeString("tagname")),
      avatar_(coder.decodeString("avatar")),
      subtag_(coder.decodeObject("subtag").arrayOf<ZTTag>()),
      count_(coder.decodeInt("count")),
      firstBookId_(coder.decodeString("firstBookId")),
      tagType_(coder.decodeInt32("tagType")) {}

std::shared_ptr<ZTTag> ZTTag::tagWithJSONDictionary(const Value& dictionary) {
    if (!dictionary.isDictionary()) return nullptr;
    return std::make_shared<ZTTag>(dictionary);
}

void ZTTag::updateWithJSONDictionary(const Value& json) {
    if (!json.isDictionary()) return;
    tagid_ = jsonvalues::text(json, "tagid");
    tagname_ = jsonvalues::text(json, "tagname");
    avatar_ = jsonvalues::text(json, "avatar");
    count_ = jsonvalues::int32(json, "count");
    // Sub-entries that are not dictionaries are skipped, and firstBookId is never set from JSON.
    if (const auto* items = json["subtag"].array()) {
        TagList tags;
        for (const auto& item : *items) {
            if (auto tag = tagWithJSONDictionary(item)) tags.push_back(std::move(tag));
        }
        subtag_ = std::move(tags);
    }
    tagType_ = kCategoryTagType;
}

std::optional<std::string> ZTTag::tagIdentifier() const {
    if (!tagid_) return std::nullopt;
    // For tagid "7" of the rank type 3 this gives "7_3".
    return *tagid_ + "_" + std::to_string(tagType_);
}

void ZTTag::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeObject("tagid", tagid_);
    coder.encodeObject("tagname", tagname_);
    coder.encodeObject("avatar", avatar_);
    coder.encodeObject(
        "subtag", subtag_ ? ArchiveObject::array(*subtag_, /*isMutable=*/true) : ArchiveObject());
    coder.encodeObject("firstBookId", firstBookId_);
    coder.encodeInt("count", count_);
    coder.encodeInt32("tagType", tagType_);
}
