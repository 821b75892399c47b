/*
 * Hosts the real reader screen under a navigation controller that stands for the shelf. Shelf, as
 * the reader's delegate, pushes the reader on a successful load and pops it on back, recording
 * counts and the position at leaving. The test helpers act through the host and advance the manual
 * clock by a fixed time after each gesture, so animations and timers have run before the test
 * checks anything. Shared font size settings are reset on both setup and teardown.
 */
#include "tests/app/Reader/ReaderHostFixture.h"

#include "app/Books/ZTBOOKM.h"

namespace readerscreen {

void Shelf::onBookLoaded(ZTBookReadC& reader, bool isSuccess) {
    if (!isSuccess) {
        // A failed load is only counted; the reader is not pushed.
        ++failed;
        return;
    }
    ++loaded;
    navigation->pushViewController(std::static_pointer_cast<ZTBookReadC>(reader.shared_from_this()),
                                   false);
}

void Shelf::onBookBack(ZTBookReadC& reader) {
    ++backs;
    // The position is read before the pop, as the reader left it.
    pointAtBack = reader.book()->lastTimePoint();
    navigation->popViewController(false);
}

ReaderHostTest::ReaderHostTest() {
    // The settings are shared by the whole program; earlier tests may have
    // read them from an empty sandbox.
    ZTBOOKM::shared().setFontSize(0);
    ZTBOOKM::shared().setLightValue(1);
    window = std::make_shared<ui::Window>();
    shelf->navigation =
        std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    // The reader lies under the status bar, which it hides and shows.
    shelf->navigation->setWantsFullScreenLayout(true);
    ui::ViewController::setRootViewController(*window, shelf->navigation);
    showWindow(window);
}

ReaderHostTest::~ReaderHostTest() {
    // The reader and the navigation stack are dropped before the host closes its windows.
    reader.reset();
    shelf->navigation.reset();
    closeEverything();
    ZTBOOKM::shared().setFontSize(0);
}

std::shared_ptr<ZTBook> ReaderHostTest::openCorpusBook(const std::filesystem::path& epub) {
    auto opened = ZTBook::initWithBookPath(epub.string());
    if (!opened) {
        // The error is recorded as a non-fatal failure, and the test can go on with the null it
        // gets.
        ADD_FAILURE() << opened.error();
        return nullptr;
    }
    return opened.value();
}

void ReaderHostTest::openReader(const std::shared_ptr<ZTBook>& opened) {
    book = opened;
    reader = ZTBookReadC::initWithBook(book, shelf);
    // The wait ends on either outcome, so a failed load fails the next assertion instead of timing
    // out.
    ASSERT_TRUE(runUntil([&] { return shelf->loaded + shelf->failed > 0; }));
    ASSERT_EQ(shelf->loaded, 1);
    ASSERT_TRUE(runUntil([&] { return view().progressSlider()->isEnabled(); }));
    advance(1);
}

void ReaderHostTest::waitForChapter() {
    ASSERT_TRUE(runUntil([&] { return !reader->isOpeningPending(); }));
    advance(1);
}

void ReaderHostTest::swipe(ui::Point from, ui::Point to, int fingers) {
    host->swipe(from, to, fingers);
    advance(0.6);
}

void ReaderHostTest::rotate(ui::InterfaceOrientation orientation) {
    host->rotate(orientation, false);
    advance(0.5);
}

ui::Point ReaderHostTest::belowThePage(ui::Float x) {
    const ui::Size size = view().bounds().size;
    // The view is taken as portrait when it is taller than it is wide.
    return {x, size.height > size.width ? ui::Float{942} : ui::Float{705}};
}

void ReaderHostTest::showBars() {
    // The tap at the horizontal middle is made only while isToolBarHidden() is false; the
    // assertion then requires it to be true.
    if (!view().isToolBarHidden()) tap(belowThePage(view().bounds().width() / 2));
    ASSERT_TRUE(view().isToolBarHidden());
}

text::TextRange ReaderHostTest::leftRange() {
    const auto& frame = view().topPageView()->leftView()->layoutFrame();
    return frame ? frame->visibleRange() : text::TextRange{};
}

std::optional<text::TextRange> ReaderHostTest::rightRange() {
    const auto& frame = view().topPageView()->rightView()->layoutFrame();
    if (!frame) return std::nullopt;
    return frame->visibleRange();
}

int ReaderHostTest::leftNumber() {
    const std::string text = view().topPageView()->lblPageNumber()->text();
    // atoi reads only the leading digits, so "3/120" gives 3.
    return text.empty() ? -1 : std::atoi(text.c_str());
}

}  // namespace readerscreen
