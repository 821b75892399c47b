// Replies of the web service from arbitrary bytes: the strict and lenient
// JSON readers, the writer, and the store's records (books, tags, users)
// made from every dictionary of the reply and kept in their cache form.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/DataProvider/StoreFiles.h"
#include "app/DataProvider/ZTAPIBook.h"
#include "app/DataProvider/ZTTag.h"
#include "app/DataProvider/ZTUser.h"
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/KeyedArchive.h"

namespace json = foundation::json;
using foundation::ArchiveObject;
using foundation::Value;

namespace {

// Written out, a value reads back as itself.
void checkRoundTrip(const Value& value) {
    auto text = json::write(value);
    if (!text) return;  // only for what JSON cannot express
    auto back = json::parse(*text, json::Mode::Strict);
    if (!back || !(*back == value)) __builtin_trap();
}

// The records of a dictionary, archived as the list caches store them and
// read back.
void records(const Value& dictionary) {
    ArchiveObject::List list;
    if (auto book = ZTAPIBook::bookWithJSONDictionary(dictionary)) {
        (void)book->title();
        list.push_back(ArchiveObject(book));
    }
    if (auto tag = ZTTag::tagWithJSONDictionary(dictionary)) {
        (void)tag->tagIdentifier();
        list.push_back(ArchiveObject(tag));
    }
    if (auto user = ZTUser::userWithJSONDictionary(dictionary)) list.push_back(ArchiveObject(user));
    if (list.empty()) return;
    auto bytes = foundation::KeyedArchiver::archivedData(ArchiveObject::array(std::move(list)));
    if (!bytes) __builtin_trap();
    auto back = foundation::KeyedUnarchiver::unarchiveObjectWithData(*bytes);
    if (!back.array() || back.array()->size() == 0) __builtin_trap();
}

// The dictionaries a list reply holds: the reply itself, its items, and the
// items of its arrays one level down (lists under "data", "books"...).
void eachRecord(const Value& value, int depth = 0) {
    if (value.isDictionary()) {
        records(value);
        if (depth < 1) {
            for (const auto& [key, item] : *value.dictionary()) eachRecord(item, depth + 1);
        }
    } else if (const auto* items = value.array(); items && depth < 2) {
        for (const auto& item : *items) eachRecord(item, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    storefiles::registerStoreClasses();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto strict = json::parse(input, json::Mode::Strict);
    auto lenient = json::parse(input, json::Mode::Lenient);
    // Lenient reading only ever accepts more.
    if (strict && !(lenient && *lenient == *strict)) __builtin_trap();
    if (strict) checkRoundTrip(*strict);
    if (lenient) {
        if (!strict) checkRoundTrip(*lenient);
        eachRecord(*lenient);
    }
    return 0;
}
