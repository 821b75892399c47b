// The first-run import of the EPUB files in the bundle's "books" folder.

#include <exception>
#include <set>

#include "app/Books/ZTBOOKM.h"
#include "app/Books/ZTBookshelfManager.h"
#include "app/Controllers/Book/BookShelf/ZTBookshelfViewController.h"
#include "app/Supports/UVAPaths.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Thread.h"

namespace {

namespace files = foundation::files;

std::set<std::string> epubPathsOnShelf() {
    std::set<std::string> paths;
    for (const auto& book : ZTBookshelfManager::sharedManager().localBookList())
        paths.insert(book->epubPath());
    return paths;
}

bool hasEpubExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot != std::string::npos && name.substr(dot + 1) == "epub";
}

// Runs on the import thread: opens every EPUB of the folder that is not on
// the shelf yet. Opening unpacks into the one shared unpacking folder, which
// ZTBook::initWithBookPath holds for the whole opening, so a download never
// unpacks at the same time.
std::vector<std::shared_ptr<ZTBook>> openDefaultBooks(const std::string& folder,
                                                      const std::set<std::string>& onShelf) {
    foundation::logInfo("begin...");
    std::vector<std::shared_ptr<ZTBook>> books;
    for (const auto& name :
         files::contentsOfDirectory(folder).value_or(std::vector<std::string>{})) {
        if (!hasEpubExtension(name)) continue;
        const std::string path = folder + "/" + name;
        if (onShelf.contains(path)) continue;
        try {
            auto opened = ZTBook::initWithBookPath(path);
            if (opened) {
                books.push_back(opened.value());
            } else {
                foundation::logWarning("book nil exception! %s: %s", name.c_str(),
                                       opened.error().c_str());
            }
        } catch (const std::exception& e) {
            foundation::logWarning("exception:%s %s", e.what(), name.c_str());
        }
    }
    return books;
}

}  // namespace

void ZTBookshelfViewController::loadDefaultBooks() {
    if (ZTBOOKM::shared().loadDefaultBookFlag() || importing_) return;
    importing_ = true;
    std::weak_ptr<ZTBookshelfViewController> weak = self();
    const std::string folder = UVAPathInBundle("books");
    foundation::detachNewThread(
        [weak, folder, onShelf = epubPathsOnShelf()] {
            auto books = openDefaultBooks(folder, onShelf);
            foundation::RunLoop::performOnMain(
                [weak, books = std::move(books)]() mutable {
                    if (auto shelf = weak.lock()) {
                        shelf->loadDefaultBookFinished(std::move(books));
                    } else {
                        ZTBOOKM::shared().setLoadDefaultBookFlag(true);
                        ZTBookshelfManager::sharedManager().addNewBookFromArray(books);
                    }
                },
                true);
        },
        "default books");
}

void ZTBookshelfViewController::loadDefaultBookFinished(
    std::vector<std::shared_ptr<ZTBook>> books) {
    importing_ = false;
    ZTBOOKM::shared().setLoadDefaultBookFlag(true);
    // A book put on the shelf meanwhile from the same file is not doubled;
    // the copy just unpacked goes.
    const auto onShelf = epubPathsOnShelf();
    std::erase_if(books, [&](const std::shared_ptr<ZTBook>& book) {
        if (!onShelf.contains(book->epubPath())) return false;
        files::removeItem(book->bookRootPath());
        return true;
    });
    if (books.empty()) return;
    ZTBookshelfManager::sharedManager().addNewBookFromArray(books);
    initBooks();
    shelfView_->reloadData();
}
