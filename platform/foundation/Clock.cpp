/*
 * Reads steady time in seconds; advances the manual clock.
 */
#include "platform/foundation/Clock.h"

#include <chrono>

namespace foundation {

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ManualClock::advance(double seconds) {
    double cur = now_.load();
    // Retries on a race so concurrent advances all count.
    while (!now_.compare_exchange_weak(cur, cur + seconds)) {
    }
}

}  // namespace foundation
