#pragma once
// Reordering arrays in place.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace NSMutableArrayShuffle {

// A uniformly drawn number from 0 to bound inclusive: a draw masked to the
// next power of two, retried while too large, so no value is favoured.
std::size_t randomIndexUpTo(std::size_t bound);

// Every order equally likely: from the last index down to 1, exchange with an
// index drawn from 0 up to and including it.
template <class T>
void shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i-- > 1;) {
        std::size_t j = randomIndexUpTo(i);
        if (j != i) std::swap(items[i], items[j]);
    }
}

template <class T>
void reverse(std::vector<T>& items) {
    std::reverse(items.begin(), items.end());
}

}  // namespace NSMutableArrayShuffle
