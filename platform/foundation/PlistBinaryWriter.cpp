/*
 * Turns a libplist node tree into binary property-list bytes in two passes. write() walks the tree
 * depth-first through add(), which gives every node an index in objects_. Arrays and dictionaries
 * reserve their index before their children, so the root lands at index 0. Scalars go through
 * addScalar(), whose scalars_ map hands back the index of an earlier object with identical encoded
 * bytes. Each Object keeps its marker-and-payload head plus the child indexes it refers to, and
 * finish() lays them out once every count and offset is known, so it can choose the reference and
 * offset widths.
 */
#include "platform/foundation/PlistBinaryWriter.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/foundation/PlistTree.h"
#include "platform/foundation/Utf16.h"

namespace foundation {

namespace {

// Object markers: the high nibble names the kind, the low one a size.
constexpr std::uint8_t kFalse = 0x08;
constexpr std::uint8_t kTrue = 0x09;
constexpr std::uint8_t kInteger = 0x10;
constexpr std::uint8_t kReal = 0x23;  // always eight bytes
constexpr std::uint8_t kDate = 0x33;
constexpr std::uint8_t kData = 0x40;
constexpr std::uint8_t kAscii = 0x50;
constexpr std::uint8_t kUtf16 = 0x60;
constexpr std::uint8_t kUid = 0x80;
constexpr std::uint8_t kArray = 0xA0;
constexpr std::uint8_t kDictionary = 0xD0;

// 1, 2, 4 or 8: the widths a reader accepts for integers, offsets and refs.
int byteWidth(std::uint64_t value) {
    if (value <= 0xFF) return 1;
    if (value <= 0xFFFF) return 2;
    if (value <= 0xFFFFFFFF) return 4;
    return 8;
}

void appendBigEndian(std::string& out, std::uint64_t value, int width) {
    // Writes the low `width` bytes, most significant first: 0x0102 at width 2 gives 0x01 then
    // 0x02. Bits above the width are dropped, so callers pass a width from byteWidth or a fixed
    // eight.
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// Widths below eight read back unsigned, eight as the 64-bit pattern, so
// every value, "negative" ones included, reads back as written.
std::string encodeInteger(std::uint64_t value) {
    const int width = byteWidth(value);
    // The low nibble is log2 of the width, so widths 1, 2, 4 and 8 give 0, 1, 2 and 3. A negative
    // int64 cast to uint64 always needs all eight bytes.
    std::string out(1, static_cast<char>(kInteger | std::countr_zero(unsigned(width))));
    appendBigEndian(out, value, width);
    return out;
}

// A count that does not fit the marker's low nibble follows it as an integer.
std::string withCount(std::uint8_t marker, std::uint64_t count) {
    // Counts 0 to 14 sit in the nibble. From 15 up, the nibble is 0x0F and a full integer object
    // follows, so a count of 20 is the marker followed by a one-byte integer.
    if (count < 15) return std::string(1, static_cast<char>(marker | count));
    return static_cast<char>(marker | 0x0F) + encodeInteger(count);
}

std::string encodeDouble(std::uint8_t marker, double value) {
    // Serves reals and dates alike: the raw IEEE-754 bits, big-endian, after the one-byte marker.
    std::string out(1, static_cast<char>(marker));
    appendBigEndian(out, std::bit_cast<std::uint64_t>(value), 8);
    return out;
}

std::string encodeString(std::string_view text) {
    bool ascii = true;
    // A single byte at or above 0x80 sends the whole string to UTF-16. Otherwise the bytes are
    // stored as they are, with their byte count.
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return withCount(kAscii, text.size()).append(text);
    const std::u16string units = toUtf16(text);
    // Here the count is in UTF-16 code units, not bytes, so a character outside the BMP counts as
    // two.
    std::string out = withCount(kUtf16, units.size());
    for (char16_t unit : units) appendBigEndian(out, unit, 2);
    return out;
}

std::string encodeData(plist_t node) {
    uint64_t length = 0;
    const char* bytes = plist_get_data_ptr(node, &length);
    // A null pointer is treated as empty data, so append never reads through it.
    if (!bytes) length = 0;
    return withCount(kData, length).append(bytes ? bytes : "", length);
}

std::string encodeUid(plist_t node) {
    uint64_t uid = 0;
    plist_get_uid_val(node, &uid);
    const int width = byteWidth(uid);
    // Unlike integers, the low nibble holds the width minus one: a UID of 300 takes two bytes and
    // nibble 1.
    std::string out(1, static_cast<char>(kUid | (width - 1)));
    appendBigEndian(out, uid, width);
    return out;
}

// Nothing for the kinds that are not scalars.
std::optional<std::string> encodeScalar(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return std::string(1, static_cast<char>(b ? kTrue : kFalse));
        }
        case PLIST_UINT:
            // Signed values are passed as their 64-bit pattern, so -1 is written with all eight
            // bytes.
            return encodeInteger(static_cast<std::uint64_t>(PlistTree::integerValue(node)));
        case PLIST_REAL:
            return encodeDouble(kReal, PlistTree::realValue(node));
        case PLIST_DATE:
            return encodeDouble(kDate, PlistTree::dateSinceReference(node));
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            // A null string pointer encodes as the empty string, whatever length was reported.
            return encodeString(std::string_view(s ? s : "", s ? length : 0));
        }
        case PLIST_DATA:
            return encodeData(node);
        case PLIST_UID:
            return encodeUid(node);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<Bytes> PlistBinaryWriter::write(plist_t root) {
    // Each call uses a fresh writer, so objects and the sharing map never carry over between
    // calls. The root's add() reserves index 0, the index finish() names as the top object.
    if (!root) return std::nullopt;
    PlistBinaryWriter writer;
    if (!writer.add(root, 0)) return std::nullopt;
    return writer.finish();
}

std::optional<std::uint64_t> PlistBinaryWriter::add(plist_t node, int depth) {
    // The depth check bounds the recursion through addArray and addDictionary. A null child node
    // fails the whole write.
    if (!node || depth > PlistTree::maxDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
        case PLIST_ARRAY:
            return addArray(node, depth);
        case PLIST_DICT:
            return addDictionary(node, depth);
        default:
            break;
    }
    // A kind encodeScalar does not handle makes add() fail, and that failure rises through every
    // enclosing container to write().
    auto encoded = encodeScalar(node);
    if (!encoded) return std::nullopt;
    return addScalar(std::move(*encoded));
}

// Equal encodings are equal values of one kind: those, and only those, share
// an object.
std::uint64_t PlistBinaryWriter::addScalar(std::string encoded) {
    // The key includes the marker byte, so values of different kinds never share an object even
    // when their payload bytes match.
    auto found = scalars_.find(encoded);
    if (found != scalars_.end()) return found->second;
    const std::uint64_t index = reserve(encoded);
    scalars_.emplace(std::move(encoded), index);
    return index;
}

std::uint64_t PlistBinaryWriter::reserve(std::string head) {
    // Indexes follow call order, so a container reserved before its children always has a smaller
    // index than any of them.
    objects_.push_back(Object{std::move(head), {}});
    return objects_.size() - 1;
}

std::optional<std::uint64_t> PlistBinaryWriter::addArray(plist_t node, int depth) {
    const uint32_t count = plist_array_get_size(node);
    // The index is taken before the children are added. Refs are stored only after every child
    // succeeded; on failure, objects added for earlier children stay but write() discards the
    // whole writer.
    const std::uint64_t index = reserve(withCount(kArray, count));
    std::vector<std::uint64_t> refs;
    refs.reserve(count);
    plist_array_iter it = nullptr;
    plist_array_new_iter(node, &it);
    bool ok = it != nullptr;
    for (uint32_t i = 0; ok && i < count; ++i) {
        plist_t item = nullptr;
        plist_array_next_item(node, it, &item);
        auto ref = add(item, depth + 1);
        if (ref) refs.push_back(*ref);
        ok = ref.has_value();
    }
    // The iterator is freed on every path, failure included, before returning.
    std::free(it);
    if (!ok) return std::nullopt;
    objects_[index].refs = std::move(refs);
    return index;
}

std::optional<std::uint64_t> PlistBinaryWriter::addDictionary(plist_t node, int depth) {
    const uint32_t count = plist_dict_get_size(node);
    const std::uint64_t index = reserve(withCount(kDictionary, count));
    std::vector<std::uint64_t> keys, values;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    bool ok = it != nullptr;
    for (uint32_t i = 0; ok && i < count; ++i) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &key, &item);
        ok = key != nullptr;
        if (!ok) break;
        // Keys are always encoded as strings through addScalar. A key that repeats across
        // dictionaries, or that equals a string value, is therefore stored once.
        keys.push_back(addScalar(encodeString(key)));
        std::free(key);
        auto ref = add(item, depth + 1);
        if (ref) values.push_back(*ref);
        ok = ref.has_value();
    }
    std::free(it);
    if (!ok) return std::nullopt;
    // Refs hold all keys first, then all values in the same order: {a:1, b:2} gives refs [a, b, 1,
    // 2].
    keys.insert(keys.end(), values.begin(), values.end());
    objects_[index].refs = std::move(keys);
    return index;
}

// Header, objects, the table of their offsets, and the trailer that says
// how wide offsets and references are, how many objects there are, which is
// the top one and where the table starts.
Bytes PlistBinaryWriter::finish() const {
    // objects_ holds at least the root here, since write() calls finish() only after add()
    // succeeded. The last index sets the width: 300 objects give last index 299 and 2-byte refs.
    const int refWidth = byteWidth(objects_.size() - 1);
    std::string out = "bplist00";
    std::vector<std::uint64_t> offsets;
    offsets.reserve(objects_.size());
    for (const Object& object : objects_) {
        // Each offset is taken before its object's bytes are appended, so it points at that
        // object's marker.
        offsets.push_back(out.size());
        out += object.head;
        for (std::uint64_t ref : object.refs) appendBigEndian(out, ref, refWidth);
    }
    const std::uint64_t tableOffset = out.size();
    // Objects are written in order, so the last offset is the largest and sets the width of every
    // table entry.
    const int offsetWidth = byteWidth(offsets.empty() ? 0 : offsets.back());
    for (std::uint64_t offset : offsets) appendBigEndian(out, offset, offsetWidth);
    // The trailer is six zero bytes, the two widths, then three eight-byte fields (object count,
    // top index, table offset): 32 bytes in all.
    out.append(6, '\0');
    out += static_cast<char>(offsetWidth);
    out += static_cast<char>(refWidth);
    appendBigEndian(out, objects_.size(), 8);
    appendBigEndian(out, 0, 8);  // the root is the first object
    appendBigEndian(out, tableOffset, 8);
    return Bytes(out.begin(), out.end());
}

}  // namespace foundation
