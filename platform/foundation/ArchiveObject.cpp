/*
 * Builds and reads the nodes of a keyed archive's object graph, held in one variant: nothing, a
 * plain Value, a shared immutable box of items or of key-value entries with a mutable flag, or an
 * application object. Values are turned into nodes recursively. toValue turns a graph back into a
 * Value as long as it holds no application object and no nothing. Copies share their boxes, and
 * identity gives the archiver the box's address.
 */
#include "platform/foundation/ArchiveObject.h"

#include <unordered_map>

namespace foundation {

namespace {

// Returned by reference for a missing key, so it must outlive every caller.
const ArchiveObject kNone;

}  // namespace

// Nested arrays and dictionaries are converted item by item and become immutable nodes;
// dictionaries go through dictionary() and so drop repeated keys.
ArchiveObject::ArchiveObject(const Value& value) {
    if (const Array* items = value.array()) {
        List list;
        list.reserve(items->size());
        for (const Value& item : *items) list.emplace_back(item);
        *this = array(std::move(list));
    } else if (const Dictionary* entries = value.dictionary()) {
        Map map;
        map.reserve(entries->size());
        for (const auto& [key, item] : *entries) map.emplace_back(key, ArchiveObject(item));
        *this = dictionary(std::move(map));
    } else {
        v_ = value;
    }
}

ArchiveObject ArchiveObject::array(List items, bool isMutable) {
    ArchiveObject object;
    object.v_ = std::make_shared<const ListBox>(ListBox{std::move(items), isMutable});
    return object;
}

// Example: entries a=1, b=2, a=3 give a=3, b=2. The map records each key's first position, and a
// repeated key overwrites the value kept there.
ArchiveObject ArchiveObject::dictionary(Map entries, bool isMutable) {
    Map unique;
    unique.reserve(entries.size());
    std::unordered_map<std::string, std::size_t> positions;
    for (auto& entry : entries) {
        auto [it, added] = positions.emplace(entry.first, unique.size());
        if (added) {
            unique.push_back(std::move(entry));
        } else {
            unique[it->second].second = std::move(entry.second);
        }
    }
    ArchiveObject object;
    object.v_ = std::make_shared<const MapBox>(MapBox{std::move(unique), isMutable});
    return object;
}

ArchiveObject::Kind ArchiveObject::kind() const {
    // The cases follow the order of the variant's alternatives; reordering them changes every
    // kind, and identity below depends on the same order.
    switch (v_.index()) {
        case 0:
            return Kind::None;
        case 1:
            return Kind::Value;
        case 2:
            return Kind::Array;
        case 3:
            return Kind::Dictionary;
        default:
            return Kind::Object;
    }
}

std::optional<Value> ArchiveObject::value() const {
    if (const Value* v = std::get_if<Value>(&v_)) return *v;
    return std::nullopt;
}

std::optional<std::string> ArchiveObject::string() const {
    const Value* v = std::get_if<Value>(&v_);
    // Only string values count; a number is not turned into text.
    if (v && v->string()) return *v->string();
    return std::nullopt;
}

std::optional<Date> ArchiveObject::date() const {
    const Value* v = std::get_if<Value>(&v_);
    return v ? v->date() : std::nullopt;
}

const ArchiveObject::List* ArchiveObject::array() const {
    auto box = std::get_if<std::shared_ptr<const ListBox>>(&v_);
    return box ? &(*box)->items : nullptr;
}

const ArchiveObject::Map* ArchiveObject::dictionary() const {
    auto box = std::get_if<std::shared_ptr<const MapBox>>(&v_);
    return box ? &(*box)->entries : nullptr;
}

bool ArchiveObject::isMutable() const {
    if (auto box = std::get_if<std::shared_ptr<const ListBox>>(&v_)) return (*box)->isMutable;
    if (auto box = std::get_if<std::shared_ptr<const MapBox>>(&v_)) return (*box)->isMutable;
    return false;
}

std::shared_ptr<Coding> ArchiveObject::object() const {
    auto p = std::get_if<std::shared_ptr<Coding>>(&v_);
    return p ? *p : nullptr;
}

const ArchiveObject& ArchiveObject::operator[](std::string_view key) const {
    if (const Map* entries = dictionary()) {
        for (const auto& [k, v] : *entries)
            if (k == key) return v;
    }
    return kNone;
}

// One item that cannot convert fails the whole graph: an array holding an application object gives
// nothing.
std::optional<Value> ArchiveObject::toValue() const {
    switch (kind()) {
        case Kind::Value:
            return std::get<Value>(v_);
        case Kind::Array: {
            Array items;
            items.reserve(array()->size());
            for (const auto& item : *array()) {
                auto v = item.toValue();
                if (!v) return std::nullopt;
                items.push_back(std::move(*v));
            }
            return Value(std::move(items));
        }
        case Kind::Dictionary: {
            Dictionary entries;
            for (const auto& [key, item] : *dictionary()) {
                auto v = item.toValue();
                if (!v) return std::nullopt;
                entries.set(key, std::move(*v));
            }
            return Value(std::move(entries));
        }
        default:
            return std::nullopt;
    }
}

// Copies of a node give the same box address; plain values and nothing give null.
const void* ArchiveObject::identity() const {
    switch (v_.index()) {
        case 2:
            return std::get<2>(v_).get();
        case 3:
            return std::get<3>(v_).get();
        case 4:
            return std::get<4>(v_).get();
        default:
            return nullptr;
    }
}

}  // namespace foundation
