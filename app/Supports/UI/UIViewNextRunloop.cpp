/*
 * Defers a view animation. The duration and both blocks are moved into one shared
 * PendingAnimation. NextRunLoopProxy is given that object, and its callback later passes the
 * fields to ui::Animator::animate.
 */
#include "app/Supports/UI/UIViewNextRunloop.h"

#include <memory>

#include "platform/ui/Animator.h"
#include "platform/ui/NextRunLoopProxy.h"

namespace UIViewNextRunloop {

namespace {
// What the proxy holds: the copied blocks until they run.
struct PendingAnimation {
    double duration;
    std::function<void()> animations;
    std::function<void(bool)> completion;
};
}  // namespace

void animateNextRunloopWithDuration(double duration, std::function<void()> animations,
                                    std::function<void(bool)> completion) {
    // Shared ownership keeps the blocks alive after this function returns.
    auto pending = std::make_shared<PendingAnimation>(
        PendingAnimation{duration, std::move(animations), std::move(completion)});
    ui::NextRunLoopProxy<PendingAnimation>(pending).perform(
        [](PendingAnimation& p) { ui::Animator::animate(p.duration, p.animations, p.completion); });
}

}  // namespace UIViewNextRunloop
