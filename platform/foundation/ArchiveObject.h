#pragma once
// A node of the object graph stored in a keyed archive: nothing (nil), a
// plain value (string, number, boolean, data, date, null), an array or a
// dictionary of nodes (each marked mutable or immutable, as the class name
// in the archive says), or an application object (Coding).
//
//   std::vector<std::shared_ptr<ZTTag>> tags = ...;
//   auto root = foundation::ArchiveObject::array(tags, /*isMutable=*/true);
//   ...
//   auto back = root.arrayOf<ZTTag>();       // nothing unless every item is a ZTTag
//   if (auto user = object.as<ZTUser>()) ...
//
// Nodes are immutable and cheap to copy; copies share their contents, and
// the archiver writes a shared array, dictionary or object only once.

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/Coding.h"
#include "platform/foundation/Value.h"

namespace foundation {

class ArchiveObject {
  public:
    using List = std::vector<ArchiveObject>;
    using Entry = std::pair<std::string, ArchiveObject>;
    using Map = std::vector<Entry>;  // in key order of insertion, keys unique
    enum class Kind { None, Value, Array, Dictionary, Object };

    ArchiveObject() = default;
    // Arrays and dictionaries of the value become immutable nodes.
    ArchiveObject(const Value& value);
    template <class T>
    requires std::constructible_from<Value, T> &&
        (!std::same_as<std::decay_t<T>, Value>)ArchiveObject(T&& value)
        : ArchiveObject(Value(std::forward<T>(value))) {}
    template <class T>
    ArchiveObject(const std::optional<T>& value) {
        if (value) *this = ArchiveObject(*value);
    }
    // A null pointer is nothing.
    template <std::derived_from<Coding> T>
    ArchiveObject(std::shared_ptr<T> object) : v_(std::shared_ptr<Coding>(std::move(object))) {
        if (!std::get<std::shared_ptr<Coding>>(v_)) v_ = std::monostate();
    }

    static ArchiveObject array(List items, bool isMutable = false);
    template <std::derived_from<Coding> T>
    static ArchiveObject array(const std::vector<std::shared_ptr<T>>& objects,
                               bool isMutable = false) {
        return array(List(objects.begin(), objects.end()), isMutable);
    }
    // A repeated key keeps its first position and takes the last value.
    static ArchiveObject dictionary(Map entries, bool isMutable = false);

    Kind kind() const;
    bool isNone() const { return kind() == Kind::None; }

    // Copies, so that reading a node straight from decodeObject(...) is safe.
    std::optional<Value> value() const;  // plain values only
    std::optional<std::string> string() const;
    std::optional<Date> date() const;
    const List* array() const;
    const Map* dictionary() const;
    bool isMutable() const;  // for arrays and dictionaries
    std::shared_ptr<Coding> object() const;

    template <class T>
    std::shared_ptr<T> as() const {
        return std::dynamic_pointer_cast<T>(object());
    }
    // The items of an array when each is a T.
    template <class T>
    std::optional<std::vector<std::shared_ptr<T>>> arrayOf() const {
        const List* items = array();
        if (!items) return std::nullopt;
        std::vector<std::shared_ptr<T>> out;
        out.reserve(items->size());
        for (const auto& item : *items) {
            auto typed = item.as<T>();
            if (!typed) return std::nullopt;
            out.push_back(std::move(typed));
        }
        return out;
    }
    // The entry of a dictionary, or nothing.
    const ArchiveObject& operator[](std::string_view key) const;

    // The plain value of a graph without application objects; nothing
    // otherwise and for None.
    std::optional<Value> toValue() const;

    // What the archiver uses to recognise a node it has already written.
    const void* identity() const;

  private:
    struct ListBox {
        List items;
        bool isMutable;
    };
    struct MapBox {
        Map entries;
        bool isMutable;
    };
    std::variant<std::monostate, Value, std::shared_ptr<const ListBox>,
                 std::shared_ptr<const MapBox>, std::shared_ptr<Coding>>
        v_;
};

}  // namespace foundation
