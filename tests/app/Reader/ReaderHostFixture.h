#pragma once
// The reader screen as the shelf uses it, in the headless host: a
// navigation controller whose root stands for the shelf; the reader is
// pushed once its first chapter is loaded and popped when the user leaves.
// Runs on the main run loop's manual clock in a fresh sandbox whose bundle
// is the build's bundle.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Books/ZTBook.h"
#include "app/Reader/ZTBookReadC.h"
#include "app/Reader/ZTBookReadV.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/HostFixture.h"

namespace readerscreen {

class Shelf : public ZTBookReadCDelegate {
  public:
    void onBookLoaded(ZTBookReadC& reader, bool isSuccess) override;
    void onBookBack(ZTBookReadC& reader) override;

    std::shared_ptr<ui::NavigationController> navigation;
    int loaded = 0;
    int failed = 0;
    int backs = 0;
    ZTBookPoint pointAtBack;
};

class ReaderHostTest : public testsupport::HostTest {
  protected:
    ReaderHostTest();
    ~ReaderHostTest() override;

    // Unpacks a corpus book; null when it cannot be read.
    std::shared_ptr<ZTBook> openCorpusBook(const std::filesystem::path& epub);
    // Makes the reader for the book at its stored position and waits until
    // it is shown and the whole book is counted.
    void openReader(const std::shared_ptr<ZTBook>& book);
    // Lets time pass; loaders and counting finish first.
    bool runUntil(const std::function<bool()>& done, double seconds = 120) {
        return HostTest::runUntil(done, seconds);
    }
    // Waits for a chapter being opened.
    void waitForChapter();
    // A tap, then past the wait for a second tap and the slide of a page turn.
    void tap(ui::Point at) { HostTest::tap(at, 0.6); }
    void tapView(const ui::View& view) { HostTest::tapView(view, 0.6); }
    void swipe(ui::Point from, ui::Point to, int fingers = 1);
    void rotate(ui::InterfaceOrientation orientation);
    // A point in the band below the page's text, at x, where no link or
    // image can take a tap: the tap goes to the reader's zones.
    ui::Point belowThePage(ui::Float x);
    // Taps the middle zone, below the text.
    void showBars();

    ZTBookReadV& view() { return *reader->readView(); }
    // The range of the left (right) page shown on the top sheet.
    text::TextRange leftRange();
    std::optional<text::TextRange> rightRange();
    ZTBookPoint position() const { return book->lastTimePoint(); }
    // "n/T" of the top sheet's left label as n, -1 when empty.
    int leftNumber();

    std::shared_ptr<Shelf> shelf = std::make_shared<Shelf>();
    std::shared_ptr<ZTBook> book;
    std::shared_ptr<ZTBookReadC> reader;
};

}  // namespace readerscreen
