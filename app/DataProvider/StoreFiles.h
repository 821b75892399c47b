#pragma once
// The stored files of the store's data: names checked before they reach the
// file system, keyed archives read and written whole.

#include <optional>
#include <string>
#include <string_view>

#include "app/DataProvider/ZTAPIBook.h"
#include "platform/foundation/KeyedArchive.h"

namespace storefiles {

// Registers the store's record classes with the unarchiver (once).
void registerStoreClasses();

// The path of a file in the Documents folder named prefix + id + suffix.
// Ids come from the server, so an absent id, or one that would reach into
// another folder or name a different file (separators, NUL bytes), names
// nothing.
std::optional<std::string> documentsFile(std::string_view prefix,
                                         const std::optional<std::string>& id,
                                         std::string_view suffix);

// The archive's root object, or nothing when the file is missing or is not
// an archive.
foundation::ArchiveObject readArchive(const std::string& path);
// Writes the archive atomically (creating the Documents folder when needed);
// false when it could not.
bool writeArchive(const foundation::ArchiveObject& root, const std::string& path);

// A cache of store books; nothing when the file is missing or holds anything
// but a list of books.
std::optional<ZTAPIBookList> readBooks(const std::string& path);
bool writeBooks(const ZTAPIBookList& books, const std::string& path);

}  // namespace storefiles
