#pragma once
// Writes an object graph as a keyed archive: a property list with
// "$archiver" = "NSKeyedArchiver", "$version" = 100000, "$top" = {"root": UID}
// and "$objects" = ["$null", ...], objects referring to each other by UID.
//
//   auto bytes = foundation::KeyedArchiver::archivedData(root);  // binary
//   bool ok = foundation::KeyedArchiver::archiveRootObject(root, path);  // atomic
//
// Application objects (Coding) write their keys with the encode operations
// while encodeWithCoder runs. Strings, numbers, booleans and data are stored
// plainly; dates as NSDate ("NS.time", seconds since 1 January 2001); arrays
// and dictionaries as NSArray/NSMutableArray and NSDictionary/
// NSMutableDictionary; null as NSNull. A node reached twice (the same array,
// dictionary or object) is written once; equal strings are stored once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/foundation/ArchiveObject.h"
#include "platform/foundation/PlistTree.h"
#include "platform/foundation/PropertyList.h"

namespace foundation {

class KeyedArchiver {
  public:
    // Nothing when an object's encoding throws or gives no class name, or an
    // array or dictionary holds nothing (a null object) as an element.
    static std::optional<Bytes> archivedData(
        const ArchiveObject& root, PropertyListFormat format = PropertyListFormat::Binary);
    static bool archiveRootObject(const ArchiveObject& root, const std::string& path,
                                  PropertyListFormat format = PropertyListFormat::Binary);

    void encodeObject(std::string_view key, const ArchiveObject& object);
    void encodeInt(std::string_view key, int value) { encodeInt64(key, value); }
    void encodeInt32(std::string_view key, std::int32_t value) { encodeInt64(key, value); }
    void encodeInt64(std::string_view key, std::int64_t value);
    void encodeFloat(std::string_view key, float value) { encodeDouble(key, value); }
    void encodeDouble(std::string_view key, double value);
    void encodeBool(std::string_view key, bool value);

    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

  private:
    KeyedArchiver() = default;
    std::optional<Bytes> finish(std::uint64_t rootUid, PropertyListFormat format);

    std::uint64_t encode(const ArchiveObject& object);
    std::uint64_t encodeElement(const ArchiveObject& item);
    std::uint64_t encodeValue(const Value& value);
    std::uint64_t encodeContainer(const ArchiveObject& object);
    std::uint64_t append(plist_t node);
    std::uint64_t classUid(const std::string& className);
    void set(std::string_view key, plist_t node);

    std::vector<PlistTree> objects_;
    plist_t current_ = nullptr;  // the dictionary of the object being encoded
    bool failed_ = false;
    std::unordered_map<const void*, std::uint64_t> written_;
    std::unordered_map<std::string, std::uint64_t> strings_;
    std::unordered_map<std::string, std::uint64_t> classes_;
    // Keeps every written node alive so that no address is reused while
    // `written_` remembers it.
    std::vector<ArchiveObject> retained_;
};

}  // namespace foundation
