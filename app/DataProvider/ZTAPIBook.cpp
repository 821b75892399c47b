/*
 * Builds a store record either from a JSON dictionary of the web API or from a keyed archive, and
 * writes it back to an archive. JSON fields go through the jsonvalues readers, so missing or
 * mistyped values become nothing or 0. The JSON update never reads catalog, author_intro, detail
 * or comment, so it leaves those fields as they were, which is empty for a new record.
 */
#include "app/DataProvider/ZTAPIBook.h"

#include "app/DataProvider/JsonValues.h"

namespace {

using foundation::KeyedUnarchiver;
using foundation::Value;

}  // namespace

ZTAPIBook::ZTAPIBook(const Value& dictionary) {
    updateWithJSONDictionary(dictionary);
}

// Each field is read under the key encodeWithCoder writes it with; the two lists must change
// together, or a stored value is not found when the record is read back. "time" is decoded as an
// object and taken as its date.
ZTAPIBook::ZTAPIBook(KeyedUnarchiver& coder)
    : bookId_(coder.decodeString("id")),
      title_(coder.decodeString("title")),
      catalog_(coder.decodeString("catalog")),
      keywords_(coder.decodeString("keywords")),
      cover_(coder.decodeString("cover")),
      author_intro_(coder.decodeString("author_intro")),
      author_(coder.decodeString("author")),
      desc_(coder.decodeString("description")),
      detail_(coder.decodeString("detail")),
      score_(coder.decodeFloat("score")),
      time_(coder.decodeObject("time").date()),
      isbn_(coder.decodeString("ISBN")),
      press_name_(coder.decodeString("press_name")),
      price_(coder.decodeString("price")),
      is_serial_(coder.decodeInt32("is_serial")),
      count_(coder.decodeInt32("count")),
      type_(coder.decodeInt32("type")),
      shelfType_(coder.decodeInt32("shelfType")),
      firstBookId_(coder.decodeString("firstBookId")) {}

std::shared_ptr<ZTAPIBook> ZTAPIBook::bookWithJSONDictionary(const Value& dictionary) {
    // A reply that holds null or a list where a book is expected gives nullptr rather than an
    // empty record.
    if (!dictionary.isDictionary()) return nullptr;
    return std::make_shared<ZTAPIBook>(dictionary);
}

void ZTAPIBook::updateWithJSONDictionary(const Value& json) {
    // A value that is not a dictionary leaves every field as it was, without clearing any.
    if (!json.isDictionary()) return;
    bookId_ = jsonvalues::text(json, "id");
    title_ = jsonvalues::text(json, "title");
    keywords_ = jsonvalues::text(json, "keywords");
    cover_ = jsonvalues::text(json, "cover");
    author_ = jsonvalues::text(json, "author");
    desc_ = jsonvalues::text(json, "description");
    score_ = jsonvalues::real(json, "score");
    // Whole seconds in 64 bits, so that times after 2038 stay right.
    if (jsonvalues::hasNumericForm(json["time"])) {
        time_ = foundation::Date{static_cast<double>(jsonvalues::int64(json, "time"))};
    }
    isbn_ = jsonvalues::text(json, "ISBN");
    press_name_ = jsonvalues::text(json, "press_name");
    price_ = jsonvalues::text(json, "price");
    is_serial_ = jsonvalues::int32(json, "is_serial");
    count_ = jsonvalues::int32(json, "count");
    type_ = jsonvalues::int32(json, "type");
    shelfType_ = jsonvalues::int32(json, "shelfType");
    firstBookId_ = jsonvalues::text(json, "firstBookId");
}

void ZTAPIBook::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeObject("id", bookId_);
    coder.encodeObject("title", title_);
    coder.encodeObject("catalog", catalog_);
    coder.encodeObject("keywords", keywords_);
    coder.encodeObject("cover", cover_);
    coder.encodeObject("author_intro", author_intro_);
    coder.encodeObject("author", author_);
    coder.encodeObject("description", desc_);
    coder.encodeObject("detail", detail_);
    coder.encodeObject("comment", comment_);
    // Numbers use the typed encoders, which the constructor's decodeFloat and decodeInt32 read
    // back.
    coder.encodeFloat("score", score_);
    coder.encodeObject("time", time_);
    coder.encodeObject("ISBN", isbn_);
    coder.encodeObject("press_name", press_name_);
    coder.encodeObject("price", price_);
    coder.encodeInt("is_serial", is_serial_);
    coder.encodeInt("count", count_);
    coder.encodeInt("type", type_);
    coder.encodeInt("shelfType", shelfType_);
    coder.encodeObject("firstBookId", firstBookId_);
}
