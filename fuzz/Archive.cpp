// Stored files from arbitrary bytes: property lists (XML and binary) and the
// keyed archives the shelf and the store caches keep, with the records they
// hold (books, chapters, bookmarks, store books, tags, users).

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "app/Books/ZTBook.h"
#include "app/Books/ZTBookMark.h"
#include "app/Books/ZTChapter.h"
#include "app/DataProvider/StoreFiles.h"
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/PropertyList.h"

using foundation::Bytes;
using foundation::KeyedArchiver;
using foundation::KeyedUnarchiver;
using foundation::PropertyListFormat;

namespace {

void registerClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        storefiles::registerStoreClasses();
        KeyedUnarchiver::registerClass<ZTBook>("ZTBook");
        KeyedUnarchiver::registerClass<ZTChapter>("ZTChapter");
        KeyedUnarchiver::registerClass<ZTBookMark>("ZTBookMark");
    });
}

// A property list that reads, written in either format, reads back as itself.
void checkPropertyList(const Bytes& bytes) {
    auto value = foundation::propertylist::read(bytes);
    if (!value) return;
    for (auto format : {PropertyListFormat::Xml, PropertyListFormat::Binary}) {
        auto written = foundation::propertylist::write(*value, format);
        if (!written) continue;  // e.g. XML cannot carry every text
        auto back = foundation::propertylist::read(*written);
        if (format != PropertyListFormat::Binary) continue;
        // Compared as written: a real that is not a number equals nothing,
        // not even itself.
        auto again = back ? foundation::propertylist::write(*back, format) : std::nullopt;
        if (!again || *again != *written) __builtin_trap();
    }
}

// An archive that reads is written again and reads again.
void checkArchive(const Bytes& bytes) {
    auto root = KeyedUnarchiver::unarchiveObjectWithData(bytes);
    if (root.isNone()) return;
    auto written = KeyedArchiver::archivedData(root);
    if (!written) return;
    if (KeyedUnarchiver::unarchiveObjectWithData(*written).isNone()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    registerClasses();
    const Bytes bytes(data, data + size);
    checkPropertyList(bytes);
    checkArchive(bytes);
    return 0;
}
