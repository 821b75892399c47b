/*
 * Owns a libplist tree through a move-only wrapper and converts between libplist nodes and Value.
 * parse() and XML serialize() go through libplist, while binary output goes to PlistBinaryWriter.
 * valueFromNode() recurses through arrayValue() and dictionaryValue(), walking a second tree of
 * the same shape in step so dictionary keys can come from that tree. nodeFromValue() builds nodes
 * the other way, holding each partial container in a PlistTree so it is freed if a child cannot be
 * converted. newDate() and dateSinceReference() convert between Date's seconds and libplist's
 * whole-seconds-plus-microseconds pair.
 */
#include "platform/foundation/PlistTree.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "platform/foundation/PlistBinaryWriter.h"
#include "platform/foundation/Utf16.h"

namespace foundation {

namespace {

// Text as the program keeps and writes it: up to its first NUL byte (where
// a written text ends), with every ill-formed UTF-8 sequence a file may hold
// replaced by U+FFFD. What is read thus writes back as itself.
std::string textValue(std::string_view raw) {
    // Cutting at the first NUL turns "ab\0cd" into "ab". A text without a NUL is kept whole,
    // because find returns npos.
    raw = raw.substr(0, raw.find('\0'));
    // Well-formed text is returned untouched. Otherwise it is re-encoded through UTF-16, and the
    // loop below only turns the UTF-16 units back into UTF-8 bytes.
    if (isWellFormedUtf8(raw)) return std::string(raw);
    std::string text;
    const std::u16string units = toUtf16(raw);
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t c = units[i];
        // A high surrogate with a unit after it is combined with that unit: 0xD83D then 0xDE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        // UTF-8 by range: one byte under 0x80, two under 0x800, three under 0x10000, four
        // otherwise. U+FFFD gives EF BF BD.
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// Property-list dates count from 1 January 2001.

std::optional<Value> arrayValue(plist_t node, plist_t keys, int depth) {
    // The key tree must be an array of the same length, or the value is refused. When no separate
    // key tree is given, it is the node itself and always matches.
    uint32_t count = plist_array_get_size(node);
    if (plist_get_node_type(keys) != PLIST_ARRAY || plist_array_get_size(keys) != count) {
        return std::nullopt;
    }
    Array items;
    items.reserve(count);
    // Indexed access into a parsed array walks the list each time; iterate.
    plist_array_iter it = nullptr, keysIt = nullptr;
    plist_array_new_iter(node, &it);
    plist_array_new_iter(keys, &keysIt);
    // A failed iterator, or any element that does not convert, turns the whole array into nothing.
    // Both iterators are freed on every path.
    bool ok = it && keysIt;
    for (uint32_t i = 0; ok && i < count; ++i) {
        plist_t item = nullptr, keysItem = nullptr;
        plist_array_next_item(node, it, &item);
        plist_array_next_item(keys, keysIt, &keysItem);
        auto value = PlistTree::valueFromNode(item, depth + 1, keysItem);
        if (value)
            items.push_back(std::move(*value));
        else
            ok = false;
    }
    std::free(it);
    std::free(keysIt);
    if (!ok) return std::nullopt;
    return Value(std::move(items));
}

std::optional<Value> dictionaryValue(plist_t node, plist_t keys, int depth) {
    // The key tree must be a dictionary with the same entry count. Its entries are paired with the
    // node's by iteration position, not by key.
    uint32_t count = plist_dict_get_size(node);
    if (plist_get_node_type(keys) != PLIST_DICT || plist_dict_get_size(keys) != count) {
        return std::nullopt;
    }
    Dictionary entries;
    plist_dict_iter it = nullptr, keysIt = nullptr;
    plist_dict_new_iter(node, &it);
    plist_dict_new_iter(keys, &keysIt);
    bool ok = it && keysIt;
    for (uint32_t i = 0; ok && i < count; ++i) {
        // Only the key tree's keys are read: libplist aborts on reading a
        // key that holds a NUL byte.
        char* key = nullptr;
        plist_t item = nullptr, keysItem = nullptr;
        // The two iterators advance together, so the i-th key of the key tree names the i-th value
        // of the node.
        plist_dict_next_item(node, it, nullptr, &item);
        plist_dict_next_item(keys, keysIt, &key, &keysItem);
        if (!key) {
            ok = false;
            break;
        }
        // Keys get the same NUL cut and UTF-8 repair as string values.
        std::string name = textValue(key);
        std::free(key);
        auto value = PlistTree::valueFromNode(item, depth + 1, keysItem);
        if (value)
            entries.set(std::move(name), std::move(*value));
        else
            ok = false;
    }
    std::free(it);
    std::free(keysIt);
    if (!ok) return std::nullopt;
    return Value(std::move(entries));
}

}  // namespace

PlistTree::~PlistTree() {
    // plist_free releases the whole tree under the root. A tree emptied by release() or by a move
    // owns nothing and frees nothing.
    if (root_) plist_free(root_);
}

PlistTree& PlistTree::operator=(PlistTree&& other) noexcept {
    if (this != &other) {
        // The current tree is freed before the other's root is taken. The self-check keeps a
        // self-move from freeing the very tree it would then keep.
        if (root_) plist_free(root_);
        root_ = other.release();
    }
    return *this;
}

plist_t PlistTree::release() {
    // Hands ownership of the root to the caller and leaves this object empty, so the destructor
    // will not free it.
    plist_t root = root_;
    root_ = nullptr;
    return root;
}

PlistTree PlistTree::parse(const std::uint8_t* data, std::size_t size) {
    // A null pointer, empty input, or more bytes than the 32-bit length argument can express gives
    // an empty tree.
    if (!data || size == 0 || size > std::numeric_limits<uint32_t>::max()) return {};
    plist_t root = nullptr;
#if ZT_LIBPLIST_FORMATS
    // From 2.3 on the library also reads JSON and OpenStep text, which are
    // not property lists to this program: only XML and binary are.
    plist_format_t format = PLIST_FORMAT_NONE;
    plist_from_memory(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &root,
                      &format);
    // A failed parse leaves root null and stays as is. A successful parse of another format is
    // freed and reported as empty.
    if (root && format != PLIST_FORMAT_XML && format != PLIST_FORMAT_BINARY) {
        plist_free(root);
        root = nullptr;
    }
#else
    plist_from_memory(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &root);
#endif
    return PlistTree(root);
}

std::optional<Bytes> PlistTree::serialize(PropertyListFormat format) const {
    if (!root_) return std::nullopt;
    // Binary output goes through PlistBinaryWriter; only XML uses libplist's writer.
    if (format == PropertyListFormat::Binary) return PlistBinaryWriter::write(root_);
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_xml(root_, &out, &length);
    // A null buffer gives nothing. Otherwise the bytes are copied out, so the library buffer can
    // be freed before returning.
    if (!out) return std::nullopt;
    Bytes bytes(reinterpret_cast<std::uint8_t*>(out),
                reinterpret_cast<std::uint8_t*>(out) + length);
#if ZT_LIBPLIST_FORMATS
    plist_mem_free(out);
#else
    plist_to_xml_free(out);
#endif
    return bytes;
}

plist_t PlistTree::nodeFromValue(const Value& value) {
    switch (value.type()) {
        case Value::Type::Null:
            return nullptr;
        case Value::Type::Bool:
            return plist_new_bool(value.boolValue() ? 1 : 0);
        case Value::Type::Integer:
            // Negative integers go in as their 64-bit pattern, and integerValue reads that pattern
            // back as signed, so -1 comes back as -1.
            return plist_new_uint(static_cast<uint64_t>(value.intValue()));
        case Value::Type::Real:
            return plist_new_real(value.doubleValue());
        case Value::Type::String:
            // c_str() ends the text at its first NUL, so a string with an embedded NUL is written
            // only up to it.
            return plist_new_string(value.string()->c_str());
        case Value::Type::Data: {
            const Bytes& b = value.data()->bytes;
            return plist_new_data(reinterpret_cast<const char*>(b.data()), b.size());
        }
        case Value::Type::Date:
            return newDate(*value.date());
        case Value::Type::Array: {
            PlistTree array(plist_new_array());
            for (const Value& item : *value.array()) {
                plist_t node = nodeFromValue(item);
                // A child holding a null makes the whole container nothing. On this return, the
                // partial container is freed by the local PlistTree's destructor.
                if (!node) return nullptr;
                plist_array_append_item(array.root(), node);
            }
            // release() passes ownership out, so the destructor does not free the finished
            // container.
            return array.release();
        }
        case Value::Type::Dictionary: {
            PlistTree dict(plist_new_dict());
            for (const auto& [key, item] : *value.dictionary()) {
                plist_t node = nodeFromValue(item);
                if (!node) return nullptr;
                plist_dict_set_item(dict.root(), key.c_str(), node);
            }
            return dict.release();
        }
    }
    return nullptr;
}

std::optional<Value> PlistTree::valueFromNode(plist_t node, int depth, plist_t keys) {
    if (!node || depth > maxDepth) return std::nullopt;
    // Without a separate key tree the node serves as its own, so the shape checks in arrayValue
    // and dictionaryValue always pass.
    if (!keys) keys = node;
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT:
            return Value(integerValue(node));
        case PLIST_REAL:
            return Value(realValue(node));
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            return Value(textValue(std::string_view(s ? s : "", s ? length : 0)));
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* p = plist_get_data_ptr(node, &length);
            auto* bytes = reinterpret_cast<const std::uint8_t*>(p);
            return Value(Data{p ? Bytes(bytes, bytes + length) : Bytes{}});
        }
        case PLIST_DATE:
            return Value(dateValue(node));
        case PLIST_UID: {
            uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            // A UID has no Value kind of its own, so it becomes the one-entry dictionary
            // {"CF$UID": n}.
            return Value(Dictionary{{"CF$UID", Value(static_cast<std::int64_t>(uid))}});
        }
        case PLIST_ARRAY:
            return arrayValue(node, keys, depth);
        case PLIST_DICT:
            return dictionaryValue(node, keys, depth);
        default:
            return std::nullopt;
    }
}

plist_t PlistTree::newDate(Date date) {
    // Shifts Date's 1970-based seconds to the property-list reference by
    // Date::kReferenceSince1970.
    double t = date.secondsSince1970 - Date::kReferenceSince1970;
    if (!std::isfinite(t)) t = 0;
    // NaN and infinities become the reference instant itself. Everything else is clamped to the
    // int32 range of libplist's seconds argument.
    t = std::fmax(std::fmin(t, 2147483647.0), -2147483648.0);
    double whole = std::floor(t);
    // floor keeps the fraction in [0, 1). A fraction that rounds up to a full million microseconds
    // carries into the next second: 5.9999996 becomes 6 s and 0 µs.
    auto usec = static_cast<int32_t>(std::lround((t - whole) * 1e6));
    if (usec >= 1000000) {
        whole += 1;
        usec = 0;
    }
    return plist_new_date(static_cast<int32_t>(whole), usec);
}

Date PlistTree::dateValue(plist_t node) {
    return Date{dateSinceReference(node) + Date::kReferenceSince1970};
}

double PlistTree::dateSinceReference(plist_t node) {
    int32_t sec = 0, usec = 0;
    plist_get_date_val(node, &sec, &usec);
    // libplist splits the stored real into whole seconds truncated toward
    // zero and the magnitude of the fraction. (So the last second before the
    // 2001 reference date reads as the first one after it; no API tells them apart.)
    double fraction = std::fabs(static_cast<double>(usec)) / 1e6;
    // The sign of the whole seconds sets the sign of the fraction: sec -3 with usec 500000 gives
    // -3.5, and sec 3 gives 3.5.
    return sec < 0 ? sec - fraction : sec + fraction;
}

std::int64_t PlistTree::integerValue(plist_t node) {
    uint64_t v = 0;
    plist_get_uint_val(node, &v);
    // Integers are stored as 64-bit two's complement; read them signed.
    return static_cast<std::int64_t>(v);
}

double PlistTree::realValue(plist_t node) {
    double d = 0;
    plist_get_real_val(node, &d);
    return d;
}

}  // namespace foundation
