/*
 * Rebuilds an ArchiveObject graph from a keyed archive. After checking the top structure,
 * unarchiveObjectWithData lists $objects once and decodes from the root UID. decodeUid memoizes
 * each index and tracks it as Unread, Reading or Read, so shared nodes decode once and a reference
 * back into a node still being read fails. Dictionaries go to the built-in collection, date and
 * null handlers, or to a factory registered under their class name. That factory reads its keys
 * from current_ through the decode operations. Any failure sets failed_, which stops further reads
 * and makes the whole result empty.
 */
#include "platform/foundation/KeyedUnarchiver.h"

#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PlistTree.h"

namespace foundation {

namespace {

// Shared by every KeyedUnarchiver; the mutex lets registerClass and lookups run on different
// threads.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, KeyedUnarchiver::Factory> factories;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Returns a copy of the factory so that it runs after the lock is released. A factory that decodes
// a nested object calls here again, which would deadlock on the non-recursive mutex if the lock
// were still held.
KeyedUnarchiver::Factory factoryFor(const std::string& className) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.factories.find(className);
    return it == r.factories.end() ? KeyedUnarchiver::Factory() : it->second;
}

// Null when the key is absent or holds another type.
plist_t dictItem(plist_t dict, const char* key, plist_type type) {
    plist_t item = plist_dict_get_item(dict, key);
    return item && plist_get_node_type(item) == type ? item : nullptr;
}

std::vector<plist_t> arrayItems(plist_t array) {
    // Indexed access into a parsed array walks the list each time; iterate once.
    std::vector<plist_t> items;
    items.reserve(plist_array_get_size(array));
    plist_array_iter it = nullptr;
    plist_array_new_iter(array, &it);
    // An iterator that could not be made gives an empty list.
    if (!it) return items;
    for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(array, it, &item);
        if (!item) break;
        items.push_back(item);
    }
    std::free(it);
    return items;
}

// A UID node, or its XML spelling {"CF$UID": n}, which libplist reads back
// as a plain dictionary.
std::optional<std::uint64_t> uidValue(plist_t node) {
    // For example, {"CF$UID": 3} gives 3, while a dictionary with any other key as well, or with a
    // non-integer value, gives nothing.
    if (!node) return std::nullopt;
    std::uint64_t value = 0;
    switch (plist_get_node_type(node)) {
        case PLIST_UID:
            plist_get_uid_val(node, &value);
            return value;
        case PLIST_DICT: {
            plist_t n = plist_dict_get_item(node, "CF$UID");
            if (plist_dict_get_size(node) != 1 || !n || plist_get_node_type(n) != PLIST_UINT) {
                return std::nullopt;
            }
            plist_get_uint_val(n, &value);
            return value;
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::string> stringValue(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    uint64_t length = 0;
    const char* s = plist_get_string_ptr(node, &length);
    // Uses the length rather than the terminator, so embedded NUL bytes are kept; a null pointer
    // reads as an empty string.
    return std::string(s ? s : "", s ? length : 0);
}

bool isArchive(plist_t top) {
    // All four entries must be present with these types; any other property list is not an
    // archive.
    if (!top || plist_get_node_type(top) != PLIST_DICT) return false;
    auto archiver = stringValue(plist_dict_get_item(top, "$archiver"));
    return archiver == "NSKeyedArchiver" && dictItem(top, "$version", PLIST_UINT) &&
           dictItem(top, "$objects", PLIST_ARRAY) && dictItem(top, "$top", PLIST_DICT);
}

}  // namespace

void KeyedUnarchiver::registerClass(const std::string& className, Factory factory) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.factories[className] = std::move(factory);
}

ArchiveObject KeyedUnarchiver::unarchiveObjectWithData(const Bytes& bytes) {
    PlistTree tree = PlistTree::parse(bytes.data(), bytes.size());
    if (!isArchive(tree.root())) return {};
    // A $top without a "root" UID gives nothing.
    auto rootUid = uidValue(plist_dict_get_item(plist_dict_get_item(tree.root(), "$top"), "root"));
    if (!rootUid) return {};
    // The objects are listed once here, and every UID is an index into this list.
    KeyedUnarchiver unarchiver(arrayItems(plist_dict_get_item(tree.root(), "$objects")));
    ArchiveObject root = unarchiver.decodeUid(*rootUid);
    // A failure anywhere in the graph discards the whole result, so a partial graph is never
    // returned.
    if (unarchiver.failed_) return {};
    return root;
}

ArchiveObject KeyedUnarchiver::unarchiveObjectWithFile(const std::string& path) {
    auto bytes = files::readFile(path);
    if (!bytes) return {};
    return unarchiveObjectWithData(*bytes);
}

// decoded_ and states_ run parallel to objects_, with one slot per UID.
KeyedUnarchiver::KeyedUnarchiver(std::vector<plist_t> objects)
    : objects_(std::move(objects)),
      decoded_(objects_.size()),
      states_(objects_.size(), State::Unread) {}

// Marks the whole read as failed and gives the empty object, so callers can return its result
// directly.
ArchiveObject KeyedUnarchiver::fail() {
    failed_ = true;
    return {};
}

ArchiveObject KeyedUnarchiver::decodeUid(std::uint64_t uid) {
    // UID 0 means nothing, not an error; once the read has failed, every later read stops here.
    if (failed_ || uid == 0) return {};
    if (uid >= objects_.size()) return fail();
    // A node referenced twice decodes once, and every reference gets the stored object.
    if (states_[uid] == State::Read) return decoded_[uid];
    // Reading an object that is still being read means a cycle.
    if (states_[uid] == State::Reading || depth_ >= maxDepth) return fail();
    // The state and depth bracket decodeNode, so nested UIDs see this node as Reading.
    states_[uid] = State::Reading;
    ++depth_;
    ArchiveObject object = decodeNode(objects_[uid]);
    --depth_;
    states_[uid] = State::Read;
    decoded_[uid] = object;
    return object;
}

ArchiveObject KeyedUnarchiver::decodeNode(plist_t node) {
    // Scalars become Values directly and dictionaries are instances of a class; anything else, a
    // bare UID or an array included, fails.
    switch (plist_get_node_type(node)) {
        case PLIST_STRING:
        case PLIST_UINT:
        case PLIST_REAL:
        case PLIST_BOOLEAN:
        case PLIST_DATA: {
            auto value = PlistTree::valueFromNode(node);
            return value ? ArchiveObject(*value) : fail();
        }
        case PLIST_DICT:
            break;
        default:
            return fail();
    }
    auto classUid = uidValue(plist_dict_get_item(node, "$class"));
    // UID 0 names "$null", never a class.
    if (!classUid || *classUid == 0 || *classUid >= objects_.size()) return fail();
    plist_t classDict = objects_[*classUid];
    if (plist_get_node_type(classDict) != PLIST_DICT) return fail();
    auto className = stringValue(plist_dict_get_item(classDict, "$classname"));
    if (!className) return fail();
    return decodeInstance(node, *className);
}

ArchiveObject KeyedUnarchiver::decodeInstance(plist_t dict, const std::string& className) {
    if (className == "NSArray" || className == "NSMutableArray") {
        return decodeArray(dict, className == "NSMutableArray");
    }
    if (className == "NSDictionary" || className == "NSMutableDictionary") {
        return decodeDictionary(dict, className == "NSMutableDictionary");
    }
    if (className == "NSDate") {
        plist_t time = plist_dict_get_item(dict, "NS.time");
        if (!time) return fail();
        auto type = plist_get_node_type(time);
        // An integer time is accepted as well as a real one, and both are shifted by
        // Date::kReferenceSince1970.
        if (type != PLIST_REAL && type != PLIST_UINT) return fail();
        double seconds = type == PLIST_REAL ? PlistTree::realValue(time)
                                            : static_cast<double>(PlistTree::integerValue(time));
        return ArchiveObject(Value(Date{seconds + Date::kReferenceSince1970}));
    }
    if (className == "NSNull") return ArchiveObject(Value());

    // The built-in classes are handled above; any other class needs a factory registered under its
    // exact $classname.
    Factory factory = factoryFor(className);
    if (!factory) {
        logWarning("keyed archive: unknown class %s", className.c_str());
        return fail();
    }
    // The factory reads its keys from current_. Restoring the saved value means that after a
    // nested object's factory returns, the enclosing factory reads its own dictionary again.
    plist_t saved = current_;
    current_ = dict;
    std::shared_ptr<Coding> object;
    try {
        object = factory(*this);
    } catch (const std::exception& e) {
        logWarning("keyed archive: %s could not be read: %s", className.c_str(), e.what());
        failed_ = true;
    } catch (...) {
        failed_ = true;
    }
    current_ = saved;
    // Also covers a decode call inside the factory that failed without throwing.
    if (failed_) return {};
    return ArchiveObject(std::move(object));
}

bool KeyedUnarchiver::decodeUidList(plist_t list, ArchiveObject::List& out) {
    // A missing or non-array list fails the collection.
    if (!list || plist_get_node_type(list) != PLIST_ARRAY) return false;
    std::vector<plist_t> items = arrayItems(list);
    out.reserve(items.size());
    for (plist_t item : items) {
        auto uid = uidValue(item);
        // Collections hold no nil.
        if (!uid || *uid == 0) return false;
        out.push_back(decodeUid(*uid));
        // Stops at the first element that fails.
        if (failed_) return false;
    }
    return true;
}

ArchiveObject KeyedUnarchiver::decodeArray(plist_t dict, bool isMutable) {
    ArchiveObject::List items;
    if (!decodeUidList(plist_dict_get_item(dict, "NS.objects"), items)) return fail();
    return ArchiveObject::array(std::move(items), isMutable);
}

ArchiveObject KeyedUnarchiver::decodeDictionary(plist_t dict, bool isMutable) {
    ArchiveObject::List keys, values;
    if (!decodeUidList(plist_dict_get_item(dict, "NS.keys"), keys) ||
        !decodeUidList(plist_dict_get_item(dict, "NS.objects"), values) ||
        keys.size() != values.size()) {
        // For example, two keys with one object fail, as does a key that decodes to anything but a
        // string.
        return fail();
    }
    ArchiveObject::Map entries;
    entries.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto key = keys[i].string();
        if (!key) return fail();
        entries.emplace_back(*key, std::move(values[i]));
    }
    return ArchiveObject::dictionary(std::move(entries), isMutable);
}

plist_t KeyedUnarchiver::valueForKey(std::string_view key) const {
    // After a failure every read gives its default, so a factory runs to its end without further
    // work.
    if (!current_ || failed_) return nullptr;
    std::string escaped;
    // Mirrors escapedKey in the archiver, so "$x" is looked up as "$$x".
    if (!key.empty() && key.front() == '$') escaped += '$';
    escaped += key;
    return plist_dict_get_item(current_, escaped.c_str());
}

ArchiveObject KeyedUnarchiver::decodeObject(std::string_view key) {
    plist_t node = valueForKey(key);
    // An absent key gives nothing, not a failure; a present value that is not a UID fails the
    // read.
    if (!node) return {};
    auto uid = uidValue(node);
    if (!uid) return fail();
    return decodeUid(*uid);
}

std::int64_t KeyedUnarchiver::decodeInt64(std::string_view key) {
    plist_t node = valueForKey(key);
    if (!node) return 0;
    switch (plist_get_node_type(node)) {
        case PLIST_UINT:
            return PlistTree::integerValue(node);
        case PLIST_BOOLEAN:
            return plist_bool_val_is_true(node) ? 1 : 0;
        case PLIST_REAL: {
            double d = PlistTree::realValue(node);
            // Reals are truncated toward zero. Non-finite ones read as 0, and magnitudes at or
            // beyond 2^63 clamp to the int64 limits, since casting them would be undefined.
            if (!std::isfinite(d)) return 0;
            if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
            if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
            return static_cast<std::int64_t>(d);
        }
        default:
            // Strings, data, dictionaries and the like fail the read.
            fail();
            return 0;
    }
}

std::int32_t KeyedUnarchiver::decodeInt32(std::string_view key) {
    std::int64_t v = decodeInt64(key);
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // For example, 3000000000 reads as 2147483647.
    return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
}

int KeyedUnarchiver::decodeInt(std::string_view key) {
    return decodeInt32(key);
}

double KeyedUnarchiver::decodeDouble(std::string_view key) {
    plist_t node = valueForKey(key);
    if (!node) return 0;
    switch (plist_get_node_type(node)) {
        case PLIST_REAL:
            return PlistTree::realValue(node);
        case PLIST_UINT:
            return static_cast<double>(PlistTree::integerValue(node));
        case PLIST_BOOLEAN:
            return plist_bool_val_is_true(node) ? 1 : 0;
        default:
            // Any type other than a number or a boolean fails the read.
            fail();
            return 0;
    }
}

bool KeyedUnarchiver::decodeBool(std::string_view key) {
    plist_t node = valueForKey(key);
    if (!node) return false;
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN:
            return plist_bool_val_is_true(node) != 0;
        case PLIST_UINT:
            return PlistTree::integerValue(node) != 0;
        case PLIST_REAL:
            // Any nonzero real, NaN included, reads as true.
            return PlistTree::realValue(node) != 0;
        default:
            fail();
            return false;
    }
}

}  // namespace foundation
