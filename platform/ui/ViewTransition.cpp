/*
 * Runs a view transition. The caller's changes are applied at once without animation, the view is
 * put into a start pose, and the view then animates to the transform and alpha those changes left.
 * Flips start squashed almost flat along one axis, and every other kind, curls included, starts
 * fully transparent. The transition-kind bits are split off, and the rest of the options go to the
 * Animator; with no kind the changes themselves are animated.
 */
#include "platform/ui/ViewTransition.h"

#include "platform/ui/Animator.h"

namespace ui {

void ViewTransition::transitionWithView(View& view, double duration, unsigned options,
                                        const std::function<void()>& animations,
                                        std::function<void(bool)> completion) {
    const unsigned kind = options & TransitionMask;
    const unsigned animatorOptions = options & ~TransitionMask;
    if (kind == TransitionNone) {
        Animator::animate(duration, 0, animatorOptions, animations, std::move(completion));
        return;
    }
    AffineTransform settled;
    double alpha = 1;
    // settled and alpha are read after the changes run, so the end pose includes them.
    Animator::performWithoutAnimation([&] {
        if (animations) animations();
        settled = view.transform();
        alpha = view.alpha();
        switch (kind) {
            case TransitionFlipFromLeft:
            case TransitionFlipFromRight:
                // The squash is concatenated onto the settled transform, so an existing scale or
                // rotation is kept.
                view.setTransform(settled.concat(AffineTransform::makeScale(0.01, 1)));
                break;
            case TransitionFlipFromTop:
            case TransitionFlipFromBottom:
                view.setTransform(settled.concat(AffineTransform::makeScale(1, 0.01)));
                break;
            default:
                view.setAlpha(0);
                break;
        }
    });
    Animator::animate(
        duration, 0, animatorOptions,
        [&] {
            view.setTransform(settled);
            view.setAlpha(alpha);
        },
        std::move(completion));
}

}  // namespace ui
