/*
 * Builds a book of numbered paragraph files on disk and opens a reader on it, with fakes for the
 * typesetter, the view and the delegate. FakeTypesetter hands each chapter's text to FakeLayouter,
 * which splits it into fixed-width lines once and then cuts pages of 4 or 2 lines from any offset;
 * labelOf reads a page back as its first paragraph. ChapterGate wraps the chapter-text source so
 * that chosen conversions block on their loader thread until release(). ReaderTest drives
 * everything on the main run loop: open, then settle or runUntil. Its destructor releases the gate
 * before dropping the reader and settling, so no blocked loader outlives the fixture.
 */
#include "tests/app/Reader/ReaderFixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/Books/ZTBOOKM.h"
#include "app/Reader/ZTReaderLoadChapterOP.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"

namespace readertest {

namespace {

struct Line {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string paragraph;
};

// Offsets are counted in UTF-16 units. A character of 4 UTF-8 bytes counts 2; any other counts 1,
// and the newline that ends a paragraph counts too.
class FakeLayouter : public ZTTypesetter::Layouter {
  public:
    FakeLayouter(const text::AttributedStringPtr& content, int charsPerLine) {
        const auto* attributes = content->attributesAt(0);
        const double size = attributes ? attributes->font.pointSize : 20;
        // Characters per line shrink with the first character's point size, 20 pt when it has no
        // attributes: 10 per line at 20 pt, 5 at 40 pt, never fewer than 1.
        const auto perLine = static_cast<std::size_t>(std::max(1.0, charsPerLine * 20.0 / size));
        const std::string& s = content->string();
        std::size_t unit = 0;
        std::size_t paragraphStart = 0;
        std::string paragraph;
        for (std::size_t i = 0; i < s.size();) {
            const auto byte = static_cast<unsigned char>(s[i]);
            // The lead byte gives the length of the UTF-8 sequence.
            const std::size_t bytes = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            const bool breaks = s[i] == '\n';
            if (!breaks) paragraph += s.substr(i, bytes);
            unit += bytes == 4 ? 2 : 1;
            i += bytes;
            // A paragraph ends at a newline or at the end of the text. It is cut into lines of
            // perLine units, the last one shorter; each line keeps the whole paragraph as its
            // label. For "ab\ncd" this gives [0,3) "ab" and [3,5) "cd". A lone "\n" still gives a
            // one-unit line.
            if (breaks || i == s.size()) {
                for (std::size_t start = paragraphStart; start < unit; start += perLine)
                    lines_.push_back({start, std::min(unit, start + perLine), paragraph});
                paragraphStart = unit;
                paragraph.clear();
            }
        }
    }

    ZTPagePtr frameFrom(const graphics::Rect& rect, std::size_t offset) override {
        // A frame taller than 700 takes portrait pages of 4 lines; any other takes landscape pages
        // of 2.
        const std::size_t perPage = rect.size.height > 700 ? kPortraitLines : kLandscapeLines;
        // The first line still ending after offset is the one holding offset, so a page may start
        // mid-line. Past the last line there is no page.
        auto first = std::find_if(lines_.begin(), lines_.end(),
                                  [&](const Line& line) { return line.end > offset; });
        if (first == lines_.end()) return nullptr;
        auto page = std::make_shared<FakePage>();
        page->firstLine = first->paragraph;
        const std::size_t taken =
            std::min<std::size_t>(perPage, static_cast<std::size_t>(lines_.end() - first));
        // The range runs from offset to the end of the last line taken, up to perPage lines, and
        // fewer at the end of the text.
        page->range = {offset, (first + taken - 1)->end - offset};
        return page;
    }

  private:
    std::vector<Line> lines_;
};

}  // namespace

std::unique_ptr<ZTTypesetter::Layouter> FakeTypesetter::layouter(
    const text::AttributedStringPtr& content) const {
    return std::make_unique<FakeLayouter>(content, charsPerLine_);
}

std::string labelOf(const ZTPagePtr& page) {
    // Only for readers on the fake typesetter, whose pages are all FakePages.
    return page ? std::static_pointer_cast<const FakePage>(page)->firstLine : std::string();
}

// A null page list gives an empty vector rather than failing.
std::vector<std::string> labels(const ZTPages& pages) {
    std::vector<std::string> out;
    if (pages)
        for (const auto& page : *pages) out.push_back(labelOf(page));
    return out;
}

std::shared_ptr<CountListener> listenForFinishedCounts() {
    auto listener = std::make_shared<CountListener>();
    foundation::NotificationCenter::defaultCenter().addObserver(
        listener, KBOOK_LAYOUT_PAGES_FINISHED, nullptr,
        [](CountListener& self, const foundation::Notification&) { ++self.finished; });
    return listener;
}

std::string lineLabel(int chapter, int line) {
    char label[32];
    std::snprintf(label, sizeof label, "c%02dl%04d", chapter, line);
    return label;
}

void FakeReadV::setAttributedText(ZTPagePtr left, ZTPagePtr rightPage) {
    top->left = std::move(left);
    top->right = std::move(rightPage);
}

// Both sheets are cleared, then the reader refills only the top one with its current page.
void FakeReadV::resetTextViews() {
    for (auto& view : views) view.left = view.right = nullptr;
    if (auto shown = reader.lock()) shown->setTXViewCurPage(*top);
}

// The reader fills the hidden sheet with the next page, and the swap makes it the top one. With no
// reader or no next page, it returns false and leaves the sheets as they are.
bool FakeReadV::gotoNextPage() {
    auto shown = reader.lock();
    if (!shown || !shown->hasNextPageText()) return false;
    shown->setTXViewNextCurPage(*hidden);
    std::swap(top, hidden);
    return true;
}

bool FakeReadV::gotoPrePage() {
    auto shown = reader.lock();
    if (!shown || !shown->hasPrePageText()) return false;
    shown->setTXViewPreCurPage(*hidden);
    std::swap(top, hidden);
    return true;
}

// Flag 1 stands for portrait; with no orientation given, both keys are held.
void ChapterGate::hold(int chapter, int level, std::optional<bool> portrait) {
    std::lock_guard lock(mutex_);
    for (int flag : {0, 1})
        if (!portrait || *portrait == (flag == 1)) held_.insert({chapter, level, flag});
}

// released_ is never cleared, so after this every conversion passes, including ones that are
// already waiting.
void ChapterGate::release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    cv_.notify_all();
}

ZTChapterTextSource ChapterGate::wrap(ZTChapterTextSource inner) {
    // The lambda captures this, so the gate must outlive every source it wraps. The font size
    // level is read when the conversion runs, not when the hold was set.
    return [this, inner](ZTBook& book, std::int32_t index, bool portrait) {
        const int level = ZTBOOKM::shared().fontSize();
        {
            std::unique_lock lock(mutex_);
            if (!released_ && held_.count({index, level, portrait ? 1 : 0})) {
                // waiting_ counts the threads blocked here; settleNeighbours compares it with the
                // background activity count.
                ++waiting_;
                cv_.wait(lock, [&] { return released_; });
                --waiting_;
            }
        }
        return inner(book, index, portrait);
    };
}

// Each test starts from a reset main loop driven by its own manual clock, at font size level 0.
ReaderTest::ReaderTest() : clock_(std::make_shared<foundation::ManualClock>()) {
    auto& loop = foundation::RunLoop::main();
    loop.reset();
    loop.setClock(clock_);
    ZTBOOKM::shared().setFontSize(0);
}

// The gate is opened first, because a loader blocked on it would keep settle() waiting until it
// timed out.
ReaderTest::~ReaderTest() {
    gate_.release();
    reader_.reset();
    settle();
    ZTBOOKM::shared().setFontSize(0);
    foundation::RunLoop::main().reset();
}

std::shared_ptr<ZTBook> ReaderTest::makeBook(const std::vector<int>& lines) {
    namespace fs = std::filesystem;
    const fs::path bookFolder = folder_.path() / "OEBPS";
    fs::create_directories(bookFolder);
    // book.epub is made as an empty directory so the path the book stores exists.
    fs::create_directories(folder_.path() / "book.epub");
    std::vector<std::shared_ptr<ZTChapter>> chapters;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string body;
        for (int line = 0; line < lines[i]; ++line)
            body += "<p>" + lineLabel(static_cast<int>(i), line) + "</p>";
        const std::string name = "ch" + std::to_string(i) + ".html";
        testsupport::writeFile(bookFolder / name, "<html><body>" + body + "</body></html>");
        chapters.push_back(std::make_shared<ZTChapter>(name, "Chapter " + std::to_string(i),
                                                       static_cast<std::int32_t>(i)));
    }
    auto book = std::make_shared<ZTBook>();
    book->setIsRealBook(true);
    book->setName("Test book");
    book->setEpubPath((folder_.path() / "book.epub").string());
    book->setBookFolderPath(bookFolder.string());
    book->setCssPath("style.css");
    book->setChapters(std::move(chapters));
    book->setNumberOfChapters(static_cast<std::int32_t>(lines.size()));
    return book;
}

ZTReaderServices ReaderTest::fakeServices() {
    ZTReaderServices services = ZTReaderServices::standard();
    services.typesetter = std::make_shared<FakeTypesetter>();
    return services;
}

ZTReaderServices ReaderTest::gatedServices() {
    ZTReaderServices services = fakeServices();
    services.chapterText = gate_.wrap(services.chapterText);
    return services;
}

void ReaderTest::open(const std::shared_ptr<ZTBook>& book, ZTReaderOrientation orientation,
                      ZTBookPoint position) {
    openWithServices(book, orientation, position, fakeServices());
}

void ReaderTest::openWithServices(const std::shared_ptr<ZTBook>& book,
                                  ZTReaderOrientation orientation, ZTBookPoint position,
                                  ZTReaderServices services, bool settleAll) {
    book_ = book;
    // The position is stored on the book before the reader is made, so the reader opens there.
    book_->setLastTimePoint(position);
    reader_ = ZTBookReadC::initWithBook(book_, delegate_, view_, orientation, std::move(services));
    // The weak link lets the fake view's page turns ask the reader for pages.
    view_->reader = reader_;
    ASSERT_TRUE(runUntil([&] { return !delegate_->loaded.empty(); }));
    if (settleAll) settle();
    // The reader is shown only when the first load reported success.
    if (delegate_->loaded.front()) reader_->viewWillAppear(false);
}

bool ReaderTest::runUntil(const std::function<bool()>& pred, double seconds) {
    auto& loop = foundation::RunLoop::main();
    // The deadline is read on the loop's own clock, so it counts manual-clock seconds.
    return loop.runUntil(pred, loop.now() + seconds);
}

void ReaderTest::settle() {
    // Settled means no detached threads, no background activity and no queued main-loop tasks.
    // Failing within 60 seconds is a fatal assertion that returns from the caller's step.
    ASSERT_TRUE(runUntil([] {
        return foundation::detachedThreadCount() == 0 &&
               foundation::backgroundActivityCount() == 0 &&
               foundation::RunLoop::main().pendingTaskCount() == 0;
    }));
}

void ReaderTest::settleWithGateOpen() {
    gate_.release();
    settle();
}

void ReaderTest::settleNeighbours() {
    ASSERT_TRUE(runUntil([&] {
        // The loop is done once every background activity still running is a conversion blocked in
        // the gate.
        return foundation::backgroundActivityCount() == static_cast<std::size_t>(gate_.waiting()) &&
               foundation::RunLoop::main().pendingTaskCount() == 0;
    }));
}

void ReaderTest::countPages() {
    // viewDidAppear lets the reader count pages; the slider is enabled once the count is done.
    reader_->viewDidAppear(false);
    ASSERT_TRUE(runUntil([&] { return view_->sliderEnabled; }));
    settle();
}

}  // namespace readertest
