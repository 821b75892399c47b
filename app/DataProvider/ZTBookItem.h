/*
 * Declares a book summary of ten optional texts and two flags that can be built from JSON, from a
 * ZTAPIBook or from a keyed archive, and written back through foundation::Coding. Callers usually
 * hold it by std::shared_ptr, as both factories return.
 */
#pragma once
// The summary of a store book that is about to be downloaded: the book detail
// page makes one from a ZTAPIBook and hands it to the EPUB downloader.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Value.h"

// Only referenced in a signature here, so a forward declaration keeps ZTAPIBook.h out of this
// header.
class ZTAPIBook;

class ZTBookItem : public foundation::Coding {
  public:
    using Text = std::optional<std::string>;

    // All texts absent, both flags false; bookItemFromAPIBook starts from this state.
    ZTBookItem() = default;
    // initWithJSONDictionary: an item updated from the dictionary.
    explicit ZTBookItem(const foundation::Value& dictionary);
    // Reads the twelve keys that encodeWithCoder writes, so an item survives an archive round trip
    // with both flags.
    explicit ZTBookItem(foundation::KeyedUnarchiver& coder);

    // Fills seven of the fields from the store book. The item's source fields and flags stay at
    // their defaults.
    static std::shared_ptr<ZTBookItem> bookItemFromAPIBook(const ZTAPIBook& book);
    // Nothing unless the value is a dictionary.
    static std::shared_ptr<ZTBookItem> sourceWithJSONDictionary(
        const foundation::Value& dictionary);

    // Non-dictionaries are ignored and leave the item as it was.
    void updateWithJSONDictionary(const foundation::Value& dictionary);

    std::string className() const override { return "ZTBookItem"; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;

    const Text& bookId() const { return bookId_; }
    void setBookId(Text value) { bookId_ = std::move(value); }
    const Text& bookTitle() const { return bookTitle_; }
    void setBookTitle(Text value) { bookTitle_ = std::move(value); }
    const Text& bookKeywords() const { return bookKeywords_; }
    void setBookKeywords(Text value) { bookKeywords_ = std::move(value); }
    const Text& bookSourceId() const { return bookSourceId_; }
    void setBookSourceId(Text value) { bookSourceId_ = std::move(value); }
    const Text& bookCover() const { return bookCover_; }
    void setBookCover(Text value) { bookCover_ = std::move(value); }
    const Text& bookAuthor() const { return bookAuthor_; }
    void setBookAuthor(Text value) { bookAuthor_ = std::move(value); }
    const Text& bookShortdesc() const { return bookShortdesc_; }
    void setBookShortdesc(Text value) { bookShortdesc_ = std::move(value); }
    const Text& bookUpdateTime() const { return bookUpdateTime_; }
    void setBookUpdateTime(Text value) { bookUpdateTime_ = std::move(value); }
    const Text& bookItemSource() const { return bookItemSource_; }
    void setBookItemSource(Text value) { bookItemSource_ = std::move(value); }
    const Text& bookSourceName() const { return bookSourceName_; }
    void setBookSourceName(Text value) { bookSourceName_ = std::move(value); }
    bool isBookFav() const { return isBookFav_; }
    void setIsBookFav(bool value) { isBookFav_ = value; }
    bool isDownloaded() const { return isDownloaded_; }
    void setIsDownloaded(bool value) { isDownloaded_ = value; }

  private:
    // Unset texts are std::nullopt, not empty strings, so callers can tell a field that was never
    // sent from one sent as "".
    Text bookId_;
    Text bookTitle_;
    Text bookKeywords_;
    Text bookSourceId_;
    Text bookCover_;
    Text bookAuthor_;
    Text bookShortdesc_;
    Text bookUpdateTime_;
    Text bookItemSource_;
    Text bookSourceName_;
    // Set only by JSON "isFav", by an archive or by the setter.
    bool isBookFav_ = false;
    // Never taken from JSON, only from an archive or its setter.
    bool isDownloaded_ = false;
};
