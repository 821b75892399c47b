#pragma once
// A view animation started at the next turn of the run loop, so that the
// changes made before it in this turn are laid out first.

#include <functional>

namespace UIViewNextRunloop {

void animateNextRunloopWithDuration(double duration, std::function<void()> animations,
                                    std::function<void(bool)> completion);

}  // namespace UIViewNextRunloop
