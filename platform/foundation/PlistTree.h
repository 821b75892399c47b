#pragma once
// Owner of a libplist node tree, and the conversions between nodes and
// Values. Shared by the property-list and keyed-archive code, which also
// needs the UID nodes that Value has no room for.
//
//   PlistTree tree = PlistTree::parse(bytes.data(), bytes.size());
//   if (tree) auto value = PlistTree::valueFromNode(tree.root());

#include <plist/plist.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

namespace foundation {

class PlistTree {
  public:
    // Deeper nesting is refused on reading rather than risking the stack.
    static constexpr int maxDepth = 512;

    PlistTree() = default;
    explicit PlistTree(plist_t root) : root_(root) {}
    ~PlistTree();
    PlistTree(PlistTree&& other) noexcept : root_(other.release()) {}
    PlistTree& operator=(PlistTree&& other) noexcept;
    PlistTree(const PlistTree&) = delete;
    PlistTree& operator=(const PlistTree&) = delete;

    // Empty when the bytes are not a property list (XML or binary, detected).
    static PlistTree parse(const std::uint8_t* data, std::size_t size);
    std::optional<Bytes> serialize(PropertyListFormat format) const;

    plist_t root() const { return root_; }
    explicit operator bool() const { return root_ != nullptr; }
    plist_t release();

    // A new node, or nullptr when the value holds a null.
    static plist_t nodeFromValue(const Value& value);
    // Nothing for trees nested deeper than maxDepth. `keys` is a tree of the
    // same shape whose dictionary keys are read in place of the node's own
    // (see PropertyList.cpp); by default the node itself.
    static std::optional<Value> valueFromNode(plist_t node, int depth = 0, plist_t keys = nullptr);

    static plist_t newDate(Date date);
    static Date dateValue(plist_t node);
    // Seconds since 1 January 2001, as a binary property list stores a date.
    static double dateSinceReference(plist_t node);
    static std::int64_t integerValue(plist_t node);
    static double realValue(plist_t node);

  private:
    plist_t root_ = nullptr;
};

}  // namespace foundation
