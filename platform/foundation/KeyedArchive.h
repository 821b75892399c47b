#pragma once
// Keyed archives: the stored form of the application's records.
//
//   foundation::KeyedUnarchiver::registerClass<ZTUser>("ZTUser");
//   foundation::KeyedArchiver::archiveRootObject(
//       foundation::ArchiveObject::dictionary(map, /*isMutable=*/true), path);
//   auto root = foundation::KeyedUnarchiver::unarchiveObjectWithFile(path);
//   if (const auto* users = root.dictionary(); users && root.isMutable()) ...
//
// See ArchiveObject.h (the graph), Coding.h (application classes),
// KeyedArchiver.h and KeyedUnarchiver.h.

#include "platform/foundation/ArchiveObject.h"
#include "platform/foundation/Coding.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
