/*
 * Draws unbiased random indexes for the header's shuffle from a per-thread 64-bit Mersenne
 * Twister, seeded once in each thread.
 */
#include "app/Supports/NSMutableArrayShuffle.h"

#include <cstdint>
#include <random>

namespace NSMutableArrayShuffle {

std::size_t randomIndexUpTo(std::size_t bound) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t mask = bound;
    // Smearing the bits rightward fills every bit below the top set one. Bound 5 (101) gives mask
    // 7, so draws of 6 and 7 are retried.
    for (int shift = 1; shift < 64; shift <<= 1) mask |= mask >> shift;
    std::uint64_t draw;
    do {
        draw = generator() & mask;
    } while (draw > bound);
    return static_cast<std::size_t>(draw);
}

}  // namespace NSMutableArrayShuffle
