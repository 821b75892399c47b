#pragma once
// Sends one message to an object at the next turn of the main run loop,
// keeping the object alive until then.
//
//   ui::NextRunLoopProxy<Screen>(screen).perform([next](Screen& s) { s.exitTo(next); });

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"

namespace ui {

template <class T>
class NextRunLoopProxy {
  public:
    explicit NextRunLoopProxy(std::shared_ptr<T> target) : target_(std::move(target)) {}

    void perform(std::function<void(T&)> message) const {
        if (!target_ || !message) return;
        auto target = target_;
        foundation::RunLoop::main().scheduleTimer(
            0, false, [target, message = std::move(message)] { message(*target); });
    }

  private:
    std::shared_ptr<T> target_;
};

}  // namespace ui
