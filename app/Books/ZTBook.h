#pragma once
// One local book on the shelf: the metadata and paths of an unpacked EPUB,
// its chapters, the contents lists, the reading position, the bookmarks and
// the whole-book page counts. It reaches the disk as part of the shelf list.
//
// Threads: chapter text is built on background threads (which mark the book
// open) and the page counts are written by the counting thread while the
// main thread reads them, so those fields are atomic and the opening of the
// book is locked. Everything else belongs to the main thread once the book
// has been handed to it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/Books/ZTBookMark.h"
#include "app/Books/ZTBookPoint.h"
#include "app/Books/ZTChapter.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

class ZTEPub;

class ZTBook : public foundation::Coding {
  public:
    ZTBook() = default;
    explicit ZTBook(foundation::KeyedUnarchiver& coder);
    ~ZTBook() override;
    ZTBook(const ZTBook&) = delete;
    ZTBook& operator=(const ZTBook&) = delete;

    // Unpacks and reads the EPUB and gives it a folder of its own in
    // Documents; a book whose spine gives no chapter is refused like an
    // unreadable one. Openings never overlap: any thread may call this.
    static foundation::Result<std::shared_ptr<ZTBook>> initWithBookPath(
        const std::string& epubPath);

    std::string className() const override { return "ZTBook"; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;

    // Only a real book opens; the first opening loads its theme.
    void setIsBookOpen(bool open);
    bool isBookOpen() const { return isBookOpen_.load(); }
    bool isFirstTimeRead() const;
    void save() {}
    // Marks the book open and gives its chapters.
    const std::vector<std::shared_ptr<ZTChapter>>& getChapters();
    // Mark the book open, then give the styled text of a chapter, or nothing
    // for an index outside the chapters or a chapter without text. Called
    // from the reader's loading threads and its page counting.
    text::AttributedStringPtr getChapterAtIndex(std::int32_t index);
    text::AttributedStringPtr getChapterAtIndexLandscape(std::int32_t index);

    // The path of a file in the book's folder, which is created when missing.
    std::string dataPathOfFile(const std::string& fileName);
    void addBookNote(const std::string& note, const std::string& noteID, const ZTBookPoint& mark);
    void removeNoteWithID(const std::string& noteID);
    std::optional<foundation::Dictionary> noteWithID(const std::string& noteID);
    std::vector<std::string> notes();
    std::optional<foundation::Array> bookmarks();
    std::string currentBookFile() const;
    std::string defaultBookFile() const { return zh_CNBookFile(); }
    std::string zh_CNBookFile() const;
    std::string zh_TWBookFile() const;
    void LoadBookLength() {}

    const std::optional<std::string>& bookId() const { return bookId_; }
    void setBookId(std::optional<std::string> bookId) { bookId_ = std::move(bookId); }
    const std::string& uuid() const { return uuid_; }
    void setUuid(std::string uuid) { uuid_ = std::move(uuid); }
    const std::string& epubPath() const { return epubPath_; }
    void setEpubPath(std::string path) { epubPath_ = std::move(path); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& ISBN() const { return ISBN_; }
    void setISBN(std::string isbn) { ISBN_ = std::move(isbn); }
    const std::string& category() const { return category_; }
    void setCategory(std::string category) { category_ = std::move(category); }
    const std::string& author() const { return author_; }
    void setAuthor(std::string author) { author_ = std::move(author); }
    const std::string& summary() const { return summary_; }
    void setSummary(std::string summary) { summary_ = std::move(summary); }
    const std::string& press() const { return press_; }
    void setPress(std::string press) { press_ = std::move(press); }
    const std::string& price() const { return price_; }
    void setPrice(std::string price) { price_ = std::move(price); }
    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& coverPath() const { return coverPath_; }
    void setCoverPath(std::string path) { coverPath_ = std::move(path); }
    bool isRealBook() const { return isRealBook_; }
    void setIsRealBook(bool real) { isRealBook_ = real; }
    const foundation::Dictionary& bookIndex() const { return bookIndex_; }
    void setBookIndex(foundation::Dictionary index) { bookIndex_ = std::move(index); }
    foundation::Dictionary theme() const;
    void setTheme(foundation::Dictionary theme);

    const ZTBookPoint& lastTimePoint() const { return lastTimePoint_; }
    void setLastTimePoint(const ZTBookPoint& point) { lastTimePoint_ = point; }
    std::int32_t language() const { return language_; }
    void setLanguage(std::int32_t language) { language_ = language; }

    const std::string& bookRootPath() const { return bookRootPath_; }
    void setBookRootPath(std::string path) { bookRootPath_ = std::move(path); }
    const std::string& bookFolderPath() const { return bookFolderPath_; }
    void setBookFolderPath(std::string path) { bookFolderPath_ = std::move(path); }
    const std::string& cssPath() const { return cssPath_; }
    // The package's dc:language as written ("zh-TW", "ja"...); may be empty.
    const std::string& textLanguage() const { return textLanguage_; }
    void setTextLanguage(std::string language) { textLanguage_ = std::move(language); }
    void setCssPath(std::string path) { cssPath_ = std::move(path); }

    const std::vector<std::shared_ptr<ZTChapter>>& chapters() const { return chapters_; }
    void setChapters(std::vector<std::shared_ptr<ZTChapter>> chapters) {
        chapters_ = std::move(chapters);
    }
    const std::vector<std::string>& showChaptersTitle() const { return showChaptersTitle_; }
    void setShowChaptersTitle(std::vector<std::string> titles) {
        showChaptersTitle_ = std::move(titles);
    }
    const std::vector<std::string>& showChaptersValue() const { return showChaptersValue_; }
    void setShowChaptersValue(std::vector<std::string> values) {
        showChaptersValue_ = std::move(values);
    }

    std::int32_t numberOfChapters() const { return numberOfChapters_.load(); }
    void setNumberOfChapters(std::int32_t count) { numberOfChapters_.store(count); }
    std::int32_t countOfPages() const { return countOfPages_.load(); }
    void setCountOfPages(std::int32_t count) { countOfPages_.store(count); }
    std::int32_t countOfPagesLandscape() const { return countOfPagesLandscape_.load(); }
    void setCountOfPagesLandscape(std::int32_t count) { countOfPagesLandscape_.store(count); }
    std::int32_t pageNumber() const { return pageNumber_; }
    void setPageNumber(std::int32_t number) { pageNumber_ = number; }

    std::vector<std::shared_ptr<ZTBookMark>>& bookMarks() { return bookMarks_; }
    const std::vector<std::shared_ptr<ZTBookMark>>& bookMarks() const { return bookMarks_; }
    void setBookMarks(std::vector<std::shared_ptr<ZTBookMark>> marks) {
        bookMarks_ = std::move(marks);
    }

    std::int32_t curOritation() const { return curOritation_; }
    void setCurOritation(std::int32_t orientation) { curOritation_ = orientation; }
    bool isBookExited() const { return isBookExited_.load(); }
    void setIsBookExited(bool exited) { isBookExited_.store(exited); }

    std::int32_t index() const { return index_; }
    void setIndex(std::int32_t index) { index_ = index; }
    std::uint32_t bookLength() const { return bookLength_; }
    void setBookLength(std::uint32_t length) { bookLength_ = length; }
    const foundation::Array& chapterLength() const { return chapterLength_; }
    void setChapterLength(foundation::Array lengths) { chapterLength_ = std::move(lengths); }

  private:
    // Nothing when the book was loaded, else the reason.
    std::optional<std::string> loadBasic();
    void takeMetadata(const ZTEPub& epub);
    std::optional<std::string> moveIntoBookFolder();
    void chooseCover(const ZTEPub& epub);
    void loadTheme();
    foundation::Dictionary& notesDictionary();

    std::optional<std::string> bookId_;
    std::string uuid_;
    std::string epubPath_;
    std::string name_;
    std::string ISBN_;
    std::string category_;
    std::string author_;
    std::string summary_;
    std::string press_;
    std::string price_;
    std::string url_;
    std::string coverPath_;
    bool isRealBook_ = false;
    foundation::Dictionary bookIndex_;
    mutable std::mutex themeMutex_;
    foundation::Dictionary theme_;
    std::optional<foundation::Dictionary> notes_;
    ZTBookPoint lastTimePoint_;
    std::int32_t language_ = 0;
    std::mutex openMutex_;
    std::atomic<bool> isBookOpen_{false};
    std::string bookRootPath_;
    std::string bookFolderPath_;
    std::string cssPath_;
    std::string textLanguage_;
    std::vector<std::shared_ptr<ZTChapter>> chapters_;
    std::vector<std::string> showChaptersTitle_;
    std::vector<std::string> showChaptersValue_;
    std::atomic<std::int32_t> numberOfChapters_{0};
    std::atomic<std::int32_t> countOfPages_{0};
    std::atomic<std::int32_t> countOfPagesLandscape_{0};
    std::int32_t pageNumber_ = 0;
    std::vector<std::shared_ptr<ZTBookMark>> bookMarks_;
    std::int32_t curOritation_ = 0;
    std::atomic<bool> isBookExited_{false};
    std::int32_t index_ = 0;
    std::uint32_t bookLength_ = 0;
    foundation::Array chapterLength_;
};
