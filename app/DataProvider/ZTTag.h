#pragma once
// A store category: one of the server's categories (with its sub-categories),
// a ranking category, or one of the two recommendation lists that are cached
// like categories. Tags are made whole and then only read, across threads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Value.h"

class ZTTag : public foundation::Coding {
  public:
    using Text = std::optional<std::string>;
    using TagList = std::vector<std::shared_ptr<ZTTag>>;

    // Values of tagType.
    static constexpr std::int32_t kCategoryTagType = 0;
    static constexpr std::int32_t kLatestTagType = 1;
    static constexpr std::int32_t kClassicTagType = 2;
    static constexpr std::int32_t kRankTagType = 3;

    ZTTag() = default;
    // initWithJSONDictionary: a tag updated from the dictionary.
    explicit ZTTag(const foundation::Value& dictionary);
    explicit ZTTag(foundation::KeyedUnarchiver& coder);

    // Nothing unless the value is a dictionary.
    static std::shared_ptr<ZTTag> tagWithJSONDictionary(const foundation::Value& dictionary);

    // Does nothing unless the value is a dictionary; the sub-tags change only
    // when the dictionary has a "subtag" list. Always makes the tag a category.
    void updateWithJSONDictionary(const foundation::Value& dictionary);

    // tagid + "_" + tagType; it names the tag's cache file. Nothing without
    // a tagid.
    std::optional<std::string> tagIdentifier() const;

    std::string className() const override { return "ZTTag"; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;

    const Text& tagid() const { return tagid_; }
    void setTagid(Text value) { tagid_ = std::move(value); }
    const Text& tagname() const { return tagname_; }
    void setTagname(Text value) { tagname_ = std::move(value); }
    const Text& avatar() const { return avatar_; }
    void setAvatar(Text value) { avatar_ = std::move(value); }
    const std::optional<TagList>& subtag() const { return subtag_; }
    void setSubtag(std::optional<TagList> value) { subtag_ = std::move(value); }
    std::int32_t count() const { return count_; }
    void setCount(std::int32_t value) { count_ = value; }
    const Text& firstBookId() const { return firstBookId_; }
    void setFirstBookId(Text value) { firstBookId_ = std::move(value); }
    std::int32_t tagType() const { return tagType_; }
    void setTagType(std::int32_t value) { tagType_ = value; }

  private:
    Text tagid_;
    Text tagname_;
    Text avatar_;
    std::optional<TagList> subtag_;
    std::int32_t count_ = 0;
    Text firstBookId_;
    std::int32_t tagType_ = kCategoryTagType;
};
