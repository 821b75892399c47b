#pragma once
// Looks inside a keyed archive: the keys an object stored, and what kind of
// value each one holds.

#include <map>
#include <memory>
#include <string>

#include "platform/foundation/KeyedArchive.h"

namespace archivekeys {

// Key -> kind of the stored value: "string", "integer", "real", "bool",
// "null" for nil, or the class name of an archived object ("NSDate"...).
using KeyKinds = std::map<std::string, std::string>;

KeyKinds archivedKeys(const std::shared_ptr<foundation::Coding>& object);

// The object archived and read back.
template <class T>
std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& object) {
    auto bytes = foundation::KeyedArchiver::archivedData(foundation::ArchiveObject(object));
    if (!bytes) return nullptr;
    return foundation::KeyedUnarchiver::unarchiveObjectWithData(*bytes).as<T>();
}

}  // namespace archivekeys
