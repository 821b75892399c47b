/*
 * Keeps the in-memory shelf list and its keyed-archive file in step. The singleton loads the file
 * once, at construction, and each mutator edits the vector and then rewrites the whole file
 * through saveBookToDisk. Loading first registers the archived classes with the unarchiver,
 * because decoding the list needs them. Null books are kept off the list: single adds ignore them
 * and list adds filter them out.
 */
#include "app/Books/ZTBookshelfManager.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "app/Supports/DocumentsFolder.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Log.h"

namespace {

namespace files = foundation::files;
using foundation::KeyedUnarchiver;

void registerBookClasses() {
    static std::once_flag once;
    // call_once keeps the registration to one time per process, even if more than one manager is
    // constructed.
    std::call_once(once, [] {
        KeyedUnarchiver::registerClass<ZTBook>("ZTBook");
        KeyedUnarchiver::registerClass<ZTChapter>("ZTChapter");
        KeyedUnarchiver::registerClass<ZTBookMark>("ZTBookMark");
    });
}

bool isBook(const std::shared_ptr<ZTBook>& book) {
    return book != nullptr;
}

}  // namespace

ZTBookshelfManager::ZTBookshelfManager() {
    loadBookList();
}

ZTBookshelfManager& ZTBookshelfManager::sharedManager() {
    static ZTBookshelfManager* instance = new ZTBookshelfManager();
    return *instance;
}

std::string ZTBookshelfManager::localBookListFilePath() {
    return documentsFolderPath() + "/localbooklist.plist";
}

void ZTBookshelfManager::loadBookList() {
    registerBookClasses();
    const std::string path = localBookListFilePath();
    // A missing file is not an error: the shelf simply starts empty.
    if (!files::fileExists(path)) return;
    auto books = KeyedUnarchiver::unarchiveObjectWithFile(path).arrayOf<ZTBook>();
    if (books) {
        localBookList_ = std::move(*books);
    } else {
        keepUnreadableAside(path, "shelf list");
    }
}

bool ZTBookshelfManager::saveBookToDisk() const {
    // The folder is created first so that the write can succeed on a sandbox where Documents has
    // no files yet.
    files::createDirectories(documentsFolderPath());
    auto root = foundation::ArchiveObject::array(localBookList_, /*isMutable=*/true);
    if (foundation::KeyedArchiver::archiveRootObject(root, localBookListFilePath())) return true;
    foundation::logError("cannot write the shelf list");
    return false;
}

// A null book cannot be archived: one on the list would make every later
// save of the shelf fail.
void ZTBookshelfManager::setBookList(const std::optional<BookList>& books) {
    localBookList_.clear();
    if (books) {
        std::copy_if(books->begin(), books->end(), std::back_inserter(localBookList_), isBook);
    }
    // Saves even when the new list is empty, so clearing the shelf also clears the file.
    saveBookToDisk();
}

void ZTBookshelfManager::addNewBook(const std::shared_ptr<ZTBook>& book) {
    if (!book) return;
    localBookList_.push_back(book);
    saveBookToDisk();
}

void ZTBookshelfManager::insertNewBook(const std::shared_ptr<ZTBook>& book) {
    if (!book) return;
    localBookList_.insert(localBookList_.begin(), book);
    saveBookToDisk();
}

void ZTBookshelfManager::addNewBookFromArray(const BookList& books) {
    // An empty input saves nothing, but a non-empty input made only of nulls still rewrites the
    // file unchanged.
    if (books.empty()) return;
    std::copy_if(books.begin(), books.end(), std::back_inserter(localBookList_), isBook);
    saveBookToDisk();
}

void ZTBookshelfManager::removeBook(const std::shared_ptr<ZTBook>& book) {
    // Compares pointers, not book contents, and removes every copy of that pointer; the file is
    // rewritten only if something was removed.
    const auto removed = std::erase(localBookList_, book);
    if (removed > 0) saveBookToDisk();
}

void ZTBookshelfManager::removeBookAtIndex(std::int32_t index) {
    if (index < 0 || index >= getBookCount()) return;
    localBookList_.erase(localBookList_.begin() + index);
    saveBookToDisk();
}

std::int32_t ZTBookshelfManager::getBookIndexById(const std::string& bookId) const {
    for (std::size_t i = 0; i < localBookList_.size(); ++i) {
        // Null entries are skipped, so a null slot never matches an id.
        if (localBookList_[i] && localBookList_[i]->bookId() == bookId)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

bool ZTBookshelfManager::hasBookId(const std::optional<std::string>& bookId) const {
    // An absent id counts as not on the shelf.
    return bookId && getBookIndexById(*bookId) >= 0;
}
