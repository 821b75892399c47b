#pragma once
// The bookshelf screen inside the side-bar shell, as start-up builds it, in
// the headless host on a manual clock. The sandbox's bundle is the build's
// bundle except for its "books" folder, which each test fills itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Controllers/Book/BookShelf/ZTBookshelfViewController.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/HostFixture.h"

namespace shelftest {

// An EPUB of a few short chapters, built as the sample books are.
std::string sampleEpub(const std::string& title, int chapters = 3, bool cover = true);

class ShelfTest : public testsupport::HostTest {
  protected:
    ShelfTest();
    ~ShelfTest() override;

    std::filesystem::path booksFolder() const;
    void addBundleBook(const std::string& fileName, const std::string& bytes);
    // Puts books that need no files on the shelf list (before launching).
    void putPlainBooks(int count);
    // Builds the shell with the shelf as its first child and shows it; waits
    // for a first-run import to end.
    void launch(ui::InterfaceOrientation orientation = ui::InterfaceOrientation::Portrait);
    // Drops the screens, as a process that ends would.
    void quit();
    bool runUntil(const std::function<bool()>& done, double seconds = 60) {
        return HostTest::runUntil(done, seconds);
    }
    // The centre of a view in window coordinates.
    ui::Point centreOf(const ui::View& view) const;
    MyBookView* bookView(int index) const;
    std::vector<std::string> shelfNames() const;
    void screenshot(const std::string& name) { HostTest::screenshot(name); }

    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ZTSlideViewController> shell;
    std::shared_ptr<ZTBookshelfViewController> shelf;
};

}  // namespace shelftest
