/*
 * Builds the sandboxed bookshelf fixture. Each ShelfTest links every entry of the build's bundle
 * into its own sandbox bundle, except the "books" folder. It then clears the program-wide shelf
 * list and the default-book flag, so each test's first launch behaves like a first run. Tests seed
 * books either as EPUB files in the bundle's "books" folder or as a plain list handed to the
 * manager. launch quits first and rebuilds the whole screen stack, so a second launch acts as a
 * restart. quit tears the screens down and resets the run loop and animator.
 */
#include "tests/app/Controllers/Book/BookShelf/ShelfFixture.h"

#include "app/Books/ZTBOOKM.h"
#include "app/Books/ZTBookshelfManager.h"
#include "app/Supports/UVAPaths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"
#include "tools/epub/EpubBuilder.h"

namespace shelftest {

namespace fs = std::filesystem;

std::string sampleEpub(const std::string& title, int chapters, bool cover) {
    epub::TextBook book;
    book.title = title;
    book.author = "佚名";
    // Each chapter holds 40 copies of one paragraph. With chapters at 0, the book has none, which
    // the import test relies on to get a book that gets skipped.
    for (int i = 1; i <= chapters; ++i) {
        epub::TextChapter chapter{"第" + std::to_string(i) + "章", {}};
        for (int p = 0; p < 40; ++p)
            chapter.paragraphs.push_back(
                "天地玄黄，宇宙洪荒。日月盈昃，辰宿列张。寒来暑往，秋收冬藏。");
        book.chapters.push_back(chapter);
    }
    // The identifier is built from the title alone, so two books with the same title get the same
    // identifier.
    epub::EpubMetadata metadata{"urn:test:" + title, title, book.author};
    if (cover) {
        auto png = testsupport::readFile(fs::path(ZT_BUNDLE_DIR) / "defaultcover.png");
        metadata.coverPng = png;
    }
    // If the build fails, the result is an empty string, and that empty string is what the caller
    // writes as the book file.
    auto archive = epub::EpubBuilder::build(book, metadata);
    return archive.value_or("");
}

ShelfTest::ShelfTest() {
    // The build's bundle, but a "books" folder of the test's own.
    for (const auto& entry : fs::directory_iterator(ZT_BUNDLE_DIR)) {
        // Skipping "books" leaves that name free, so the only books the import can see are the
        // ones the test adds itself.
        if (entry.path().filename() == "books") continue;
        fs::create_symlink(entry.path(), fs::path(sandbox.bundle()) / entry.path().filename());
    }
    foundation::Sandbox::setBundleResources(sandbox.bundle());
    // Both are shared by the whole program and were made in another sandbox.
    ZTBookshelfManager::sharedManager().setBookList(std::nullopt);
    ZTBOOKM::shared().setLoadDefaultBookFlag(false);
}

ShelfTest::~ShelfTest() {
    // The destructor body runs before the base fixture's members are destroyed, so the screens are
    // dropped while the host and sandbox still exist.
    quit();
}

fs::path ShelfTest::booksFolder() const {
    return fs::path(sandbox.bundle()) / "books";
}

void ShelfTest::addBundleBook(const std::string& fileName, const std::string& bytes) {
    testsupport::writeFile(booksFolder() / fileName, bytes);
}

void ShelfTest::putPlainBooks(int count) {
    ZTBookshelfManager::BookList books;
    for (int i = 0; i < count; ++i) {
        auto book = std::make_shared<ZTBook>();
        book->setName("书" + std::to_string(i));
        book->setCoverPath(UVAPathInBundle("defaultcover.png"));
        books.push_back(book);
    }
    // This replaces the whole list. Because launch reads it, it has to be called before launch.
    ZTBookshelfManager::sharedManager().setBookList(books);
}

void ShelfTest::launch(ui::InterfaceOrientation orientation) {
    quit();
    // The orientation is set before the window opens, so the window and shelf are laid out in it
    // from the start.
    ui::Screen::main().setInterfaceOrientation(orientation);
    openWindow();
    shell = std::make_shared<ZTSlideViewController>();
    shelf = std::make_shared<ZTBookshelfViewController>();
    shelf->setSlideController(shell);
    shell->setViewControllers(
        {shelf, std::make_shared<ui::ViewController>(), std::make_shared<ui::ViewController>()});
    navigation = std::make_shared<ui::NavigationController>(shell);
    ui::ViewController::setRootViewController(*window, navigation);
    // If this assertion fails, the function returns early and runPending is skipped.
    ASSERT_TRUE(runUntil([&] { return !shelf->isImportingDefaultBooks(); }));
    host->runPending();
}

void ShelfTest::quit() {
    if (!host) return;
    // Two seconds on the manual clock let pending timers and animations end before anything is
    // released.
    host->advance(2);
    for (const auto& alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    // Controllers go before the host and window that display them.
    shelf.reset();
    shell.reset();
    navigation.reset();
    host.reset();
    window.reset();
    // Clearing the main run loop and the animator stops work scheduled by the old screens from
    // firing into the next launch.
    foundation::RunLoop::main().reset();
    ui::Animator::reset();
}

ui::Point ShelfTest::centreOf(const ui::View& view) const {
    // Converting to a null view gives window coordinates, which is where the host delivers
    // touches.
    const ui::Rect frame = view.convertRectTo(view.bounds(), nullptr);
    return {frame.midX(), frame.midY()};
}

MyBookView* ShelfTest::bookView(int index) const {
    // The result is null when no book view stands at the index, so callers assert on it before
    // using it.
    return dynamic_cast<MyBookView*>(shelf->shelfView()->bookViewAtIndex(index).get());
}

std::vector<std::string> ShelfTest::shelfNames() const {
    std::vector<std::string> names;
    // This reads the shared manager's list rather than the controller's, so it reflects what gets
    // persisted.
    for (const auto& book : ZTBookshelfManager::sharedManager().localBookList())
        names.push_back(book->name());
    return names;
}

}  // namespace shelftest
