/*
 * Flattens an ArchiveObject graph into the keyed archive's object table. archivedData seeds index
 * 0 with "$null", so a UID of 0 stands for nothing; encode then walks from the root, appending one
 * plist node per object and returning its index as its UID. Strings and class descriptions are
 * shared through strings_ and classes_, and containers through written_. Application objects write
 * their keys through the encode operations into current_, the dictionary of the object being
 * encoded. A nil collection element or an empty class name sets failed_, and finish then gives
 * nothing.
 */
#include "platform/foundation/KeyedArchiver.h"

#include <exception>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace foundation {

namespace {

// Keys of the archive's own begin with "$"; an application key that does
// too gets one more, so the two never meet.
std::string escapedKey(std::string_view key) {
    // For example, "$class" is stored as "$$class" and "name" as it is;
    // KeyedUnarchiver::valueForKey applies the same rule when reading.
    std::string out;
    if (!key.empty() && key.front() == '$') out += '$';
    out += key;
    return out;
}

plist_t classDictionary(const std::string& className) {
    // "$classes" lists the class and its ancestors, most specific first, ending at NSObject; for
    // example, NSMutableArray gives NSMutableArray, NSArray, NSObject.
    plist_t classes = plist_new_array();
    plist_array_append_item(classes, plist_new_string(className.c_str()));
    auto add = [&](const char* name) { plist_array_append_item(classes, plist_new_string(name)); };
    if (className == "NSMutableArray") add("NSArray");
    if (className == "NSMutableDictionary") add("NSDictionary");
    add("NSObject");
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "$classes", classes);
    plist_dict_set_item(dict, "$classname", plist_new_string(className.c_str()));
    return dict;
}

plist_t uid(std::uint64_t value) {
    return plist_new_uid(value);
}

}  // namespace

std::optional<Bytes> KeyedArchiver::archivedData(const ArchiveObject& root,
                                                 PropertyListFormat format) {
    KeyedArchiver archiver;
    // Index 0 holds "$null", the entry a UID of 0 points to, and encode gives 0 for a None object.
    archiver.append(plist_new_string("$null"));
    // An exception from an application's encodeWithCoder abandons the whole archive.
    try {
        std::uint64_t rootUid = archiver.encode(root);
        return archiver.finish(rootUid, format);
    } catch (const std::exception& e) {
        logError("keyed archive: encoding failed: %s", e.what());
    } catch (...) {
        logError("keyed archive: encoding failed");
    }
    return std::nullopt;
}

bool KeyedArchiver::archiveRootObject(const ArchiveObject& root, const std::string& path,
                                      PropertyListFormat format) {
    auto bytes = archivedData(root, format);
    // Nothing is written when encoding failed, so the existing file stays as it was.
    return bytes && files::writeFileAtomically(path, *bytes);
}

std::optional<Bytes> KeyedArchiver::finish(std::uint64_t rootUid, PropertyListFormat format) {
    // Set by a nil collection element or an empty class name anywhere in the graph.
    if (failed_) return std::nullopt;
    PlistTree top(plist_new_dict());
    plist_dict_set_item(top.root(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_t objects = plist_new_array();
    plist_dict_set_item(top.root(), "$objects", objects);
    // release hands each node's ownership to the $objects array, which the top tree then frees.
    for (auto& node : objects_) plist_array_append_item(objects, node.release());
    plist_t topEntry = plist_new_dict();
    plist_dict_set_item(topEntry, "root", uid(rootUid));
    plist_dict_set_item(top.root(), "$top", topEntry);
    plist_dict_set_item(top.root(), "$version", plist_new_uint(100000));
    return top.serialize(format);
}

void KeyedArchiver::encodeObject(std::string_view key, const ArchiveObject& object) {
    // Outside encodeWithCoder there is no dictionary to write into, so the call is ignored.
    if (!current_) return;
    set(key, uid(encode(object)));
}

void KeyedArchiver::encodeInt64(std::string_view key, std::int64_t value) {
    if (current_) set(key, plist_new_uint(static_cast<std::uint64_t>(value)));
}

void KeyedArchiver::encodeDouble(std::string_view key, double value) {
    if (current_) set(key, plist_new_real(value));
}

void KeyedArchiver::encodeBool(std::string_view key, bool value) {
    if (current_) set(key, plist_new_bool(value ? 1 : 0));
}

void KeyedArchiver::set(std::string_view key, plist_t node) {
    plist_dict_set_item(current_, escapedKey(key).c_str(), node);
}

// The position in objects_ is the UID other nodes use to refer to this one.
std::uint64_t KeyedArchiver::append(plist_t node) {
    objects_.emplace_back(node);
    return objects_.size() - 1;
}

// Each class description is written once; for example, ten NSArray instances share one entry.
std::uint64_t KeyedArchiver::classUid(const std::string& className) {
    auto it = classes_.find(className);
    if (it != classes_.end()) return it->second;
    std::uint64_t index = append(classDictionary(className));
    classes_.emplace(className, index);
    return index;
}

std::uint64_t KeyedArchiver::encode(const ArchiveObject& object) {
    switch (object.kind()) {
        case ArchiveObject::Kind::None:
            return 0;
        case ArchiveObject::Kind::Value:
            return encodeValue(*object.value());
        default:
            return encodeContainer(object);
    }
}

std::uint64_t KeyedArchiver::encodeValue(const Value& value) {
    // Equal strings all map to the first entry written for them.
    if (const std::string* s = value.string()) {
        auto it = strings_.find(*s);
        if (it != strings_.end()) return it->second;
        std::uint64_t index = append(plist_new_string(s->c_str()));
        strings_.emplace(*s, index);
        return index;
    }
    if (value.isDate() || value.isNull()) {
        // The slot is reserved before classUid may append the class description, so the instance
        // comes before its class in the table.
        std::uint64_t index = append(nullptr);
        PlistTree dict(plist_new_dict());
        if (value.isDate()) {
            // Moves the time to the reference that "NS.time" counts from; the unarchiver adds
            // Date::kReferenceSince1970 back.
            double seconds = value.date()->secondsSince1970 - 978307200.0;
            plist_dict_set_item(dict.root(), "NS.time", plist_new_real(seconds));
        }
        plist_dict_set_item(dict.root(), "$class",
                            uid(classUid(value.isDate() ? "NSDate" : "NSNull")));
        objects_[index] = std::move(dict);
        return index;
    }
    // Other scalars are not shared; each one gets its own entry.
    return append(PlistTree::nodeFromValue(value));
}

// Collections hold no nil, and the unarchiver refuses an archive whose
// collection refers to one: writing it would replace a readable file with one
// that reads as nothing, so the whole archive fails instead.
std::uint64_t KeyedArchiver::encodeElement(const ArchiveObject& item) {
    // The item is still encoded, as UID 0, so the walk goes on; failed_ then makes finish discard
    // the result.
    if (item.isNone()) {
        logError("keyed archive: a collection holds nothing");
        failed_ = true;
    }
    return encode(item);
}

// Arrays, dictionaries and application objects: each gets its index before
// its contents are written, so a node met again (even from inside itself)
// refers to that index.
std::uint64_t KeyedArchiver::encodeContainer(const ArchiveObject& object) {
    // A container already written, even one still being written higher up the call chain, gets its
    // reserved index back.
    auto found = written_.find(object.identity());
    if (found != written_.end()) return found->second;
    // Reserving the index before the contents are written is what lets a self-reference resolve.
    std::uint64_t index = append(nullptr);
    written_.emplace(object.identity(), index);
    retained_.push_back(object);

    PlistTree dict(plist_new_dict());
    std::string className;
    if (const auto* items = object.array()) {
        plist_t uids = plist_new_array();
        plist_dict_set_item(dict.root(), "NS.objects", uids);
        for (const auto& item : *items) plist_array_append_item(uids, uid(encodeElement(item)));
        className = object.isMutable() ? "NSMutableArray" : "NSArray";
    } else if (const auto* entries = object.dictionary()) {
        plist_t keys = plist_new_array();
        plist_t values = plist_new_array();
        plist_dict_set_item(dict.root(), "NS.keys", keys);
        plist_dict_set_item(dict.root(), "NS.objects", values);
        for (const auto& [key, item] : *entries) {
            // Keys go through encodeValue as strings, so a key equal to a string elsewhere shares
            // its entry; "NS.keys" and "NS.objects" pair up by position.
            plist_array_append_item(keys, uid(encodeValue(Value(key))));
            plist_array_append_item(values, uid(encodeElement(item)));
        }
        className = object.isMutable() ? "NSMutableDictionary" : "NSDictionary";
    } else {
        auto coding = object.object();
        className = coding->className();
        // Saved and restored because encodeWithCoder may encode nested objects, and each of them
        // points current_ at its own dictionary.
        plist_t saved = current_;
        current_ = dict.root();
        coding->encodeWithCoder(*this);
        current_ = saved;
    }
    // An empty class name cannot be looked up when reading, so it fails the archive.
    if (className.empty()) failed_ = true;
    plist_dict_set_item(dict.root(), "$class", uid(classUid(className)));
    // Replaces the placeholder reserved above.
    objects_[index] = std::move(dict);
    return index;
}

}  // namespace foundation
