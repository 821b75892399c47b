/*
 * Implements ZTBookItem's three ways of being filled (a JSON dictionary, a keyed archive, a
 * ZTAPIBook) and its archiving. The archive keys are shared by the unarchiving constructor and
 * encodeWithCoder, so one field's key must change in both places together. JSON fills the ten text
 * fields and the favourite flag, with the flag read from text through favouriteFlag. isDownloaded_
 * is never taken from JSON. It comes only from an archive or a setter.
 */
#include "app/DataProvider/ZTBookItem.h"

#include <cctype>

#include "app/DataProvider/JsonValues.h"
#include "app/DataProvider/ZTAPIBook.h"
#include "app/Supports/NSDateHelper.h"

namespace {

using foundation::KeyedUnarchiver;
using foundation::Value;

// Only text counts as a flag: blanks, a sign and zeros are skipped, then
// Y, y, T, t or a digit 1 to 9 means yes.
bool favouriteFlag(const Value& value) {
    const std::string* text = value.string();
    if (!text) return false;
    std::size_t i = 0;
    while (i < text->size() && std::isspace(static_cast<unsigned char>((*text)[i]))) ++i;
    if (i < text->size() && ((*text)[i] == '+' || (*text)[i] == '-')) ++i;
    while (i < text->size() && (*text)[i] == '0') ++i;
    // Text made only of blanks, a sign and zeros, such as "0" or "  -00", ends here as no.
    if (i == text->size()) return false;
    char c = (*text)[i];
    // Worked cases: " +007" skips the blank, the sign and two zeros, then meets '7' and gives yes.
    // "-1" is also yes because the sign is dropped. "false" stops at 'f' and gives no.
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace

ZTBookItem::ZTBookItem(const Value& dictionary) {
    // A value that is not a dictionary leaves the default state: every text absent and both flags
    // false.
    updateWithJSONDictionary(dictionary);
}

ZTBookItem::ZTBookItem(KeyedUnarchiver& coder)
    : bookId_(coder.decodeString("id")),
      bookTitle_(coder.decodeString("title")),
      bookKeywords_(coder.decodeString("keywords")),
      bookSourceId_(coder.decodeString("sourceId")),
      bookCover_(coder.decodeString("cover")),
      bookAuthor_(coder.decodeString("author")),
      bookShortdesc_(coder.decodeString("shortdesc")),
      bookUpdateTime_(coder.decodeString("updateTime")),
      bookItemSource_(coder.decodeString("itemSource")),
      bookSourceName_(coder.decodeString("sourceName")),
      isBookFav_(coder.decodeBool("isFav")),
      isDownloaded_(coder.decodeBool("isDownloaded")) {}

// Only seven fields are copied. Source id, item source, source name and both flags keep their
// defaults.
std::shared_ptr<ZTBookItem> ZTBookItem::bookItemFromAPIBook(const ZTAPIBook& book) {
    auto item = std::make_shared<ZTBookItem>();
    item->bookId_ = book.bookId();
    item->bookTitle_ = book.title();
    item->bookKeywords_ = book.keywords();
    item->bookCover_ = book.cover();
    item->bookAuthor_ = book.author();
    item->bookShortdesc_ = book.desc();
    // Without a time from the book, bookUpdateTime_ stays absent instead of holding a formatted
    // empty date.
    if (book.time()) item->bookUpdateTime_ = NSDateHelper::formattedDate(*book.time());
    return item;
}

std::shared_ptr<ZTBookItem> ZTBookItem::sourceWithJSONDictionary(const Value& dictionary) {
    if (!dictionary.isDictionary()) return nullptr;
    return std::make_shared<ZTBookItem>(dictionary);
}

// Every text is overwritten from its key, and isFav is rewritten too. isDownloaded_ keeps whatever
// it held before, so updating an archived item does not reset its download state.
void ZTBookItem::updateWithJSONDictionary(const Value& json) {
    if (!json.isDictionary()) return;
    bookId_ = jsonvalues::text(json, "id");
    bookTitle_ = jsonvalues::text(json, "title");
    bookKeywords_ = jsonvalues::text(json, "keywords");
    bookSourceId_ = jsonvalues::text(json, "sourceId");
    bookCover_ = jsonvalues::text(json, "cover");
    bookAuthor_ = jsonvalues::text(json, "author");
    bookShortdesc_ = jsonvalues::text(json, "shortdesc");
    bookUpdateTime_ = jsonvalues::text(json, "updateTime");
    bookItemSource_ = jsonvalues::text(json, "itemSource");
    bookSourceName_ = jsonvalues::text(json, "sourceName");
    isBookFav_ = favouriteFlag(json["isFav"]);
}

void ZTBookItem::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    // These keys must stay identical to the ones the KeyedUnarchiver constructor decodes, or
    // archived items come back with empty fields.
    coder.encodeObject("id", bookId_);
    coder.encodeObject("title", bookTitle_);
    coder.encodeObject("keywords", bookKeywords_);
    coder.encodeObject("sourceId", bookSourceId_);
    coder.encodeObject("cover", bookCover_);
    coder.encodeObject("author", bookAuthor_);
    coder.encodeObject("shortdesc", bookShortdesc_);
    coder.encodeObject("updateTime", bookUpdateTime_);
    coder.encodeObject("itemSource", bookItemSource_);
    coder.encodeObject("sourceName", bookSourceName_);
    coder.encodeBool("isFav", isBookFav_);
    coder.encodeBool("isDownloaded", isDownloaded_);
}
