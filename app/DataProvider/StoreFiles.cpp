/*
 * Keeps the store's files in the Documents folder. documentsFile turns a server id into a checked
 * path, readArchive and writeArchive move a whole keyed archive between disk and an ArchiveObject,
 * and readBooks and writeBooks apply them to a list of books. Reading registers the record classes
 * first, so the unarchiver knows every class name it may meet.
 */
#include "app/DataProvider/StoreFiles.h"

#include <mutex>

#include "app/DataProvider/ZTBookItem.h"
#include "app/DataProvider/ZTTag.h"
#include "app/DataProvider/ZTUser.h"
#include "app/Supports/DocumentsFolder.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace storefiles {

namespace files = foundation::files;
using foundation::ArchiveObject;
using foundation::KeyedUnarchiver;

void registerStoreClasses() {
    static std::once_flag once;
    // call_once runs the registration a single time, even when two threads read at once; later
    // calls return straight away.
    std::call_once(once, [] {
        KeyedUnarchiver::registerClass<ZTAPIBook>("ZTAPIBook");
        KeyedUnarchiver::registerClass<ZTBookItem>("ZTBookItem");
        KeyedUnarchiver::registerClass<ZTTag>("ZTTag");
        KeyedUnarchiver::registerClass<ZTUser>("ZTUser");
    });
}

std::optional<std::string> documentsFile(std::string_view prefix,
                                         const std::optional<std::string>& id,
                                         std::string_view suffix) {
    if (!id) return std::nullopt;
    // The view is built with length 3 so that the NUL byte is in the set; the literal alone would
    // end the view before it.
    if (id->find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
        foundation::logWarning("a store id that names no file was refused");
        return std::nullopt;
    }
    std::string name = std::string(prefix) + *id + std::string(suffix);
    return files::confinedPath(documentsFolderPath(), name);
}

ArchiveObject readArchive(const std::string& path) {
    registerStoreClasses();
    // A missing file gives an empty object without calling the unarchiver.
    if (!files::fileExists(path)) return {};
    return KeyedUnarchiver::unarchiveObjectWithFile(path);
}

bool writeArchive(const ArchiveObject& root, const std::string& path) {
    files::createDirectories(documentsFolderPath());
    if (foundation::KeyedArchiver::archiveRootObject(root, path)) return true;
    foundation::logError("cannot write %s", path.c_str());
    return false;
}

std::optional<ZTAPIBookList> readBooks(const std::string& path) {
    return readArchive(path).arrayOf<ZTAPIBook>();
}

bool writeBooks(const ZTAPIBookList& books, const std::string& path) {
    return writeArchive(ArchiveObject::array(books, /*isMutable=*/true), path);
}

}  // namespace storefiles
