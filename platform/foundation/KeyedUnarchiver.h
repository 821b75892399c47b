#pragma once
// Reads a keyed archive (XML or binary property list) back into an object
// graph; the counterpart of KeyedArchiver.
//
//   foundation::KeyedUnarchiver::registerClass<ZTTag>("ZTTag");  // once, at start-up
//   foundation::ArchiveObject root = foundation::KeyedUnarchiver::unarchiveObjectWithFile(path);
//   auto tags = root.arrayOf<ZTTag>();
//
// Application objects are built by the factory registered under their class
// name, which reads its keys with the decode operations: a missing key
// decodes as 0, false or nothing. An object referred to from several places
// is built once and shared.
//
// Anything that is not a well-formed archive (not a property list, a foreign
// structure, a UID out of range, a reference cycle, an unknown class, a value
// of the wrong kind under a key, nesting deeper than maxDepth, a factory that
// throws) reads as nothing; nothing is thrown out.

#include <plist/plist.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/ArchiveObject.h"
#include "platform/foundation/Coding.h"

namespace foundation {

class KeyedUnarchiver {
  public:
    static constexpr int maxDepth = 256;
    using Factory = std::function<std::shared_ptr<Coding>(KeyedUnarchiver&)>;

    // Thread-safe; a later registration under the same name replaces the earlier.
    static void registerClass(const std::string& className, Factory factory);
    template <class T>
    static void registerClass(const std::string& className) {
        registerClass(className, [](KeyedUnarchiver& coder) { return std::make_shared<T>(coder); });
    }

    static ArchiveObject unarchiveObjectWithData(const Bytes& bytes);
    static ArchiveObject unarchiveObjectWithFile(const std::string& path);

    ArchiveObject decodeObject(std::string_view key);
    // The text under the key; absent when missing or not text.
    std::optional<std::string> decodeString(std::string_view key) {
        return decodeObject(key).string();
    }
    int decodeInt(std::string_view key);
    std::int32_t decodeInt32(std::string_view key);
    std::int64_t decodeInt64(std::string_view key);
    float decodeFloat(std::string_view key) { return static_cast<float>(decodeDouble(key)); }
    double decodeDouble(std::string_view key);
    bool decodeBool(std::string_view key);

    KeyedUnarchiver(const KeyedUnarchiver&) = delete;
    KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

  private:
    enum class State : std::uint8_t { Unread, Reading, Read };

    explicit KeyedUnarchiver(std::vector<plist_t> objects);
    ArchiveObject decodeUid(std::uint64_t uid);
    ArchiveObject decodeNode(plist_t node);
    ArchiveObject decodeInstance(plist_t dict, const std::string& className);
    ArchiveObject decodeArray(plist_t dict, bool isMutable);
    ArchiveObject decodeDictionary(plist_t dict, bool isMutable);
    bool decodeUidList(plist_t list, ArchiveObject::List& out);
    plist_t valueForKey(std::string_view key) const;
    ArchiveObject fail();

    std::vector<plist_t> objects_;
    std::vector<ArchiveObject> decoded_;
    std::vector<State> states_;
    plist_t current_ = nullptr;  // the dictionary of the object being built
    int depth_ = 0;
    bool failed_ = false;
};

}  // namespace foundation
