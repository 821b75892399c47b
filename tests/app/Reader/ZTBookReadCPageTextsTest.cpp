// The texts the reader puts on its sheets (chapter titles, page numbers, the
// slider) and the bookmarks it sets, with the fake typesetter of the
// reading-logic tests (and the real engine for bookmark excerpts).

#include "app/Books/ZTBOOKM.h"
#include "tests/app/Reader/ReaderFixture.h"

namespace readertest {
namespace {

class RecordingReadV : public FakeReadV {
  public:
    void setTitle(const std::string& l, const std::string& r) override { titles = {l, r}; }
    void setPageNumber(int n, int t) override { numbers = {n, t}; }
    void setProgressValue(float value) override { progress = value; }
    std::pair<std::string, std::string> titles;
    std::pair<int, int> numbers{-100, -100};
    std::optional<float> progress;
};

class PageTexts : public ReaderTest {
  protected:
    PageTexts() { view_ = recording_; }
    std::pair<std::string, std::string> titles() {
        reader_->refreshTitle(nullptr);
        return recording_->titles;
    }
    std::shared_ptr<RecordingReadV> recording_ = std::make_shared<RecordingReadV>();
};

using Titles = std::pair<std::string, std::string>;

TEST_F(PageTexts, TitlesNameTheChaptersOfTheSpread) {
    // Landscape pages of two lines: chapter 0 has 2, chapter 1 one, chapter 2 four.
    open(makeBook({4, 2, 8, 4}), ZTReaderOrientation::LandscapeLeft);
    countPages();
    // Chapter 0 never titles the left page.
    EXPECT_EQ(titles(), Titles("", "Chapter 0"));
    ASSERT_TRUE(view_->gotoNextPage());
    settle();
    // The left page is the last of chapter 1: the right one starts chapter 2.
    ASSERT_EQ(position().chapter, 1);
    EXPECT_EQ(titles(), Titles("Chapter 1", "Chapter 2"));
    ASSERT_TRUE(view_->gotoNextPage());
    settle();
    EXPECT_EQ(titles(), Titles("Chapter 2", "Chapter 2"));

    reader_.reset();
    settle();
    open(makeBook({4, 2}), ZTReaderOrientation::Portrait);
    EXPECT_EQ(titles(), Titles("Chapter 0", ""));
}

TEST_F(PageTexts, PageNumbersAndSliderFollowTheGlobalPage) {
    // Two portrait pages (four in landscape) per chapter.
    open(makeBook({8, 8, 8}), ZTReaderOrientation::Portrait);
    // Before the count the total is not known: bare numbers, slider kept.
    recording_->progress.reset();
    reader_->refreshPageNumber(nullptr);
    EXPECT_EQ(recording_->numbers, std::make_pair(0, -1));
    EXPECT_FALSE(recording_->progress);

    countPages();
    ASSERT_EQ(reader_->totalPages(), 6);
    EXPECT_EQ(recording_->numbers, std::make_pair(0, 5));
    EXPECT_EQ(recording_->progress, 0.0f);
    for (int sum = 1; sum < 6; ++sum) {
        ASSERT_TRUE(view_->gotoNextPage());
        settle();
        EXPECT_FLOAT_EQ(*recording_->progress, (sum + 1) / 6.0f) << sum;
    }
    reader_->refreshPageNumber(nullptr);
    EXPECT_EQ(recording_->numbers, std::make_pair(5, 5));

    reader_->willAnimateRotationToInterfaceOrientation(ZTReaderOrientation::LandscapeLeft, 0);
    settle();
    ASSERT_EQ(reader_->totalPages(), 12);
    reader_->refreshPageNumber(nullptr);
    const int sum = recording_->numbers.first;
    EXPECT_EQ(sum % 2, 0);
    EXPECT_FLOAT_EQ(*recording_->progress, (sum + 2) / 12.0f);
}

TEST_F(PageTexts, BookmarksCoverTheRangeShown) {
    open(makeBook({8, 8}), ZTReaderOrientation::Portrait);
    const ZTBookPoint p = position();
    ASSERT_GT(p.length, 0);
    struct Case {
        std::int32_t chapter, location;
        bool marked;
    } cases[] = {
        {0, p.location, true},
        {0, p.location + p.length - 1, true},
        {0, p.location + p.length, false},
        {1, p.location, false},
    };
    for (const Case& c : cases) {
        book_->bookMarks() = {
            std::make_shared<ZTBookMark>("", ZTBookPoint{c.chapter, 0, c.location, 1})};
        EXPECT_EQ(reader_->isBookMarked(p), c.marked) << c.chapter << " " << c.location;
    }
    book_->bookMarks().clear();
    reader_->addBookMarkCommand();
    ASSERT_EQ(book_->bookMarks().size(), 1u);
    EXPECT_TRUE(view_->marked);
    const ZTBookMark& mark = *book_->bookMarks()[0];
    EXPECT_EQ(mark.location(), p.location);
    EXPECT_EQ(mark.length(), p.length);
    reader_->deleteBookMarkCommand();
    EXPECT_TRUE(book_->bookMarks().empty());
    EXPECT_FALSE(view_->marked);
}

TEST_F(PageTexts, ABookmarkExcerptNeverReachesBeyondTheText) {
    // Real pages: a chapter of one short paragraph.
    openWithServices(makeBook({1, 2}), ZTReaderOrientation::Portrait, {},
                     ZTReaderServices::standard());
    reader_->addBookMarkCommand();
    ASSERT_EQ(book_->bookMarks().size(), 1u);
    const std::string excerpt = book_->bookMarks()[0]->content();
    EXPECT_EQ(excerpt.substr(0, 8), "c00l0000");
    EXPECT_LE(excerpt.size(), 9u);
}

}  // namespace
}  // namespace readertest
