#pragma once
// Moving one element of a list to another place.

#include <cstddef>
#include <vector>

namespace NSMutableArrayRearrange {

// Nothing when the indexes are equal or `from` lies outside the list;
// otherwise the element is taken out and inserted at `to` when that is
// below the count after removal, else appended.
template <class T>
void moveObjectFromIndex(std::vector<T>& list, std::size_t from, std::size_t to) {
    if (from == to || from >= list.size()) return;
    T element = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    if (to < list.size()) {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(element));
    } else {
        list.push_back(std::move(element));
    }
}

}  // namespace NSMutableArrayRearrange
