#pragma once
// A reader over a small book made on the spot, with fakes for the view, the
// shelf and (by default) the typesetter, driven on the main run loop with a
// manual clock.
//
// Chapter i of a book made from line counts holds that many paragraphs
// "cIIlLLLL" (chapter, line). The fake typesetter sets N characters a line
// at 20 pt (fewer at larger sizes) and 4 lines a portrait page, 2 a landscape
// page, so with one-line paragraphs a chapter of L lines has ceil(L / 4)
// portrait and ceil(L / 2) landscape pages.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/Books/ZTBook.h"
#include "app/Reader/ZTBookReadC.h"
#include "platform/foundation/Clock.h"
#include "tests/support/TestSupport.h"

namespace readertest {

inline constexpr int kPortraitLines = 4;
inline constexpr int kLandscapeLines = 2;

// A page of the fake typesetter, named by its first paragraph.
struct FakePage : ZTPage {
    std::string firstLine;
};

class FakeTypesetter : public ZTTypesetter {
  public:
    explicit FakeTypesetter(int charsPerLine = 10) : charsPerLine_(charsPerLine) {}
    std::unique_ptr<Layouter> layouter(const text::AttributedStringPtr& content) const override;

  private:
    int charsPerLine_;
};

// "c02l0005" for a page of the fake typesetter; "" for none.
std::string labelOf(const ZTPagePtr& page);
// The labels of every page of a chapter's pages; none for no pages.
std::vector<std::string> labels(const ZTPages& pages);

// Counts the notifications of finished page counts while it lives.
struct CountListener {
    int finished = 0;
};
std::shared_ptr<CountListener> listenForFinishedCounts();
std::string lineLabel(int chapter, int line);

class FakePageView : public ZTPageViewInterface {
  public:
    void setLeftPage(ZTPagePtr page) override { left = std::move(page); }
    void setRightPage(ZTPagePtr page) override { right = std::move(page); }
    ZTPagePtr left;
    ZTPagePtr right;
};

class FakeReadV : public ZTBookReadVInterface {
  public:
    void setAttributedText(ZTPagePtr left, ZTPagePtr rightPage) override;
    void resetTextViews() override;
    void showWaiting(bool on) override { waiting = on; }
    void showTipWithString(const std::optional<std::string>& text) override { tip = text; }
    void setProgressSliderEnabled(bool enabled) override { sliderEnabled = enabled; }
    void setBookMarked(bool on) override { marked = on; }

    // What the view does for a tap at a page edge.
    bool gotoNextPage();
    bool gotoPrePage();

    std::weak_ptr<ZTBookReadC> reader;
    FakePageView* top = &views[0];
    FakePageView* hidden = &views[1];
    FakePageView views[2];
    bool waiting = true;
    std::optional<std::string> tip;
    bool sliderEnabled = true;
    bool marked = false;
};

class FakeDelegate : public ZTBookReadCDelegate {
  public:
    void onBookLoaded(ZTBookReadC&, bool isSuccess) override { loaded.push_back(isSuccess); }
    void onBookBack(ZTBookReadC&) override { ++backs; }
    std::vector<bool> loaded;
    int backs = 0;
};

// Holds back the conversions it is told to until released, so a test can
// order the loaders' hand-overs.
class ChapterGate {
  public:
    // Conversions of `chapter` made while the font size level is `level`
    // (only the portrait or only the landscape ones when given).
    void hold(int chapter, int level, std::optional<bool> portrait = std::nullopt);
    void release();
    int waiting() const { return waiting_.load(); }
    ZTChapterTextSource wrap(ZTChapterTextSource inner);

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::set<std::tuple<int, int, int>> held_;
    bool released_ = false;
    std::atomic<int> waiting_{0};
};

class ReaderTest : public ::testing::Test {
  protected:
    ReaderTest();
    ~ReaderTest() override;

    // A book of chapters with these line counts (0: an empty body).
    std::shared_ptr<ZTBook> makeBook(const std::vector<int>& lines);
    // Opens the reader and waits until the first load and its neighbours
    // have arrived; the reader is then shown (viewWillAppear).
    void open(const std::shared_ptr<ZTBook>& book, ZTReaderOrientation orientation,
              ZTBookPoint position = {});
    // With `settleAll` false it returns once the first load has arrived.
    void openWithServices(const std::shared_ptr<ZTBook>& book, ZTReaderOrientation orientation,
                          ZTBookPoint position, ZTReaderServices services, bool settleAll = true);
    // Runs the loop until every loader and count has handed over.
    void settle();
    // Opens the gate, then settles.
    void settleWithGateOpen();
    // Settles all but the conversions the gate holds.
    void settleNeighbours();
    bool runUntil(const std::function<bool()>& pred, double seconds = 60);
    // Counts the pages of the whole book at the current level and waits.
    void countPages();

    ZTReaderServices fakeServices();
    // The fake services with conversions going through gate_.
    ZTReaderServices gatedServices();
    std::string leftLabel() const { return labelOf(view_->top->left); }
    std::string rightLabel() const { return labelOf(view_->top->right); }
    ZTBookPoint position() const { return book_->lastTimePoint(); }

    testsupport::SandboxScope sandbox_;
    testsupport::TempDir folder_;
    // Released before the fixture waits for the loaders at its end.
    ChapterGate gate_;
    std::shared_ptr<foundation::ManualClock> clock_;
    std::shared_ptr<ZTBook> book_;
    std::shared_ptr<FakeReadV> view_ = std::make_shared<FakeReadV>();
    std::shared_ptr<FakeDelegate> delegate_ = std::make_shared<FakeDelegate>();
    std::shared_ptr<ZTBookReadC> reader_;
};

}  // namespace readertest
