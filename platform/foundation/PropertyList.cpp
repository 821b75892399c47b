#include "platform/foundation/PropertyList.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/PlistTree.h"

namespace foundation::propertylist {

std::optional<Value> read(const Bytes& bytes) {
    PlistTree tree = PlistTree::parse(bytes.data(), bytes.size());
    if (!tree) return std::nullopt;
    if (!plist_is_binary(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<uint32_t>(bytes.size()))) {
        return PlistTree::valueFromNode(tree.root());
    }
    // A binary dictionary key may hold a NUL byte, and libplist aborts when
    // asked for such a key. Its XML writer stops keys at the NUL, so the keys
    // are read from an XML copy; values still come from the original, which
    // keeps the fractions of dates. A copy of another shape (keys that became
    // equal) reads as nothing.
    auto xml = tree.serialize(PropertyListFormat::Xml);
    if (!xml) return std::nullopt;
    PlistTree keys = PlistTree::parse(xml->data(), xml->size());
    if (!keys) return std::nullopt;
    return PlistTree::valueFromNode(tree.root(), 0, keys.root());
}

std::optional<Value> readFile(const std::string& path) {
    auto bytes = files::readFile(path);
    if (!bytes) return std::nullopt;
    return read(*bytes);
}

std::optional<Bytes> write(const Value& value, PropertyListFormat format) {
    PlistTree tree(PlistTree::nodeFromValue(value));
    return tree.serialize(format);
}

bool writeFile(const std::string& path, const Value& value, PropertyListFormat format) {
    auto bytes = write(value, format);
    return bytes && files::writeFileAtomically(path, *bytes);
}

}  // namespace foundation::propertylist
