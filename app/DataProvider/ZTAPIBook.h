#pragma once
// One entry of a store list as the web API describes it: a book, or in the
// focus list a book list. Kept in memory by the list managers and stored in
// their cache files. Records are filled on one thread and then only read, so
// they take no lock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Value.h"

class ZTAPIBook : public foundation::Coding {
  public:
    using Text = std::optional<std::string>;

    ZTAPIBook() = default;
    // initWithJSONDictionary: a record updated from the dictionary.
    explicit ZTAPIBook(const foundation::Value& dictionary);
    explicit ZTAPIBook(foundation::KeyedUnarchiver& coder);

    // Nothing unless the value is a dictionary.
    static std::shared_ptr<ZTAPIBook> bookWithJSONDictionary(const foundation::Value& dictionary);

    // Does nothing unless the value is a dictionary. A missing key clears its
    // field, except "time", which is set only by a numeric value.
    void updateWithJSONDictionary(const foundation::Value& dictionary);

    std::string className() const override { return "ZTAPIBook"; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;

    const Text& bookId() const { return bookId_; }
    void setBookId(Text value) { bookId_ = std::move(value); }
    const Text& title() const { return title_; }
    void setTitle(Text value) { title_ = std::move(value); }
    const Text& catalog() const { return catalog_; }
    void setCatalog(Text value) { catalog_ = std::move(value); }
    const Text& keywords() const { return keywords_; }
    void setKeywords(Text value) { keywords_ = std::move(value); }
    const Text& cover() const { return cover_; }
    void setCover(Text value) { cover_ = std::move(value); }
    const Text& author_intro() const { return author_intro_; }
    void setAuthor_intro(Text value) { author_intro_ = std::move(value); }
    const Text& author() const { return author_; }
    void setAuthor(Text value) { author_ = std::move(value); }
    const Text& desc() const { return desc_; }
    void setDesc(Text value) { desc_ = std::move(value); }
    const Text& detail() const { return detail_; }
    void setDetail(Text value) { detail_ = std::move(value); }
    const Text& comment() const { return comment_; }
    void setComment(Text value) { comment_ = std::move(value); }
    float score() const { return score_; }
    void setScore(float value) { score_ = value; }
    const std::optional<foundation::Date>& time() const { return time_; }
    void setTime(std::optional<foundation::Date> value) { time_ = value; }
    const Text& isbn() const { return isbn_; }
    void setIsbn(Text value) { isbn_ = std::move(value); }
    const Text& press_name() const { return press_name_; }
    void setPress_name(Text value) { press_name_ = std::move(value); }
    const Text& price() const { return price_; }
    void setPrice(Text value) { price_ = std::move(value); }
    std::int32_t is_serial() const { return is_serial_; }
    void setIs_serial(std::int32_t value) { is_serial_ = value; }
    std::int32_t count() const { return count_; }
    void setCount(std::int32_t value) { count_ = value; }
    std::int32_t type() const { return type_; }
    void setType(std::int32_t value) { type_ = value; }
    std::int32_t shelfType() const { return shelfType_; }
    void setShelfType(std::int32_t value) { shelfType_ = value; }
    const Text& firstBookId() const { return firstBookId_; }
    void setFirstBookId(Text value) { firstBookId_ = std::move(value); }

  private:
    Text bookId_;
    Text title_;
    Text catalog_;
    Text keywords_;
    Text cover_;
    Text author_intro_;
    Text author_;
    Text desc_;
    Text detail_;
    Text comment_;
    float score_ = 0;
    std::optional<foundation::Date> time_;
    Text isbn_;
    Text press_name_;
    Text price_;
    std::int32_t is_serial_ = 0;
    std::int32_t count_ = 0;
    std::int32_t type_ = 0;
    std::int32_t shelfType_ = 0;
    Text firstBookId_;
};

// A store list in the server's order.
using ZTAPIBookList = std::vector<std::shared_ptr<ZTAPIBook>>;
