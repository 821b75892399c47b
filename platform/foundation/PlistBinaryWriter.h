#pragma once
// Binary property lists ("bplist00") written from a libplist node tree, UID
// nodes included. libplist's own writer shares objects it only believes
// equal; this one shares a value only with one that encodes to the same bytes,
// and never shares arrays or dictionaries.
//
//   auto bytes = foundation::PlistBinaryWriter::write(tree.root());

#include <plist/plist.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Value.h"

namespace foundation {

class PlistBinaryWriter {
  public:
    // Nothing for a null root, a node of a kind a property list cannot
    // hold, or a tree nested deeper than PlistTree::maxDepth.
    static std::optional<Bytes> write(plist_t root);

  private:
    // An object's bytes before its references, and the indexes those
    // references name (keys first, then values, for a dictionary).
    struct Object {
        std::string head;
        std::vector<std::uint64_t> refs;
    };

    std::optional<std::uint64_t> add(plist_t node, int depth);
    std::uint64_t addScalar(std::string encoded);
    std::optional<std::uint64_t> addArray(plist_t node, int depth);
    std::optional<std::uint64_t> addDictionary(plist_t node, int depth);
    std::uint64_t reserve(std::string head);
    Bytes finish() const;

    std::vector<Object> objects_;
    std::unordered_map<std::string, std::uint64_t> scalars_;
};

}  // namespace foundation
