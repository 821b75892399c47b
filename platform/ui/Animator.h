#pragma once
// View animations, in the platform's two forms:
//
//   ui::Animator::animate(0.3, [&] { bar->setAlpha(1); });          // block form
//   ui::Animator::animate(0.5, 0, ui::AllowUserInteraction,
//                         [&] { page->setCenter(p); }, [&](bool finished) { ... });
//
//   ui::Animator::beginAnimations("ANIMATION_SCALE_COVER");         // named form
//   ui::Animator::setAnimationDuration(0.5);
//   ui::Animator::setAnimationCurve(ui::AnimationCurve::EaseIn);
//   ui::Animator::setAnimationDidStopHandler([](const std::string& id, bool finished) {});
//   cover->setFrame(r);
//   ui::Animator::commitAnimations();
//
// A property set inside an animation takes its new model value at once; the
// drawn (presentation) value runs from the old one to the model value on the
// main run loop's clock. A property animated again replaces its running
// animation, which then reports finished = false; with begin-from-current-
// state the new one starts where the old one was shown. Completions run on
// the main run loop, in the order the animations end. Tests call finishAll().
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace ui {

class View;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

enum AnimationOptions : unsigned {
    AnimationOptionNone = 0,
    // Lays out the animated views inside the animation, so their subviews move along.
    AnimationLayoutSubviews = 1 << 0,
    AllowUserInteraction = 1 << 1,
    BeginFromCurrentState = 1 << 2,
    CurveEaseInOut = 0 << 16,
    CurveEaseIn = 1 << 16,
    CurveEaseOut = 2 << 16,
    CurveLinear = 3 << 16,
};

// Progress along a timing curve, for t in [0, 1].
double curveValue(AnimationCurve curve, double t);

// One animation: the properties set while it was open, its timing and its callbacks.
struct AnimationGroup {
    std::string identifier;
    double duration = 0.2;
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    unsigned options = AnimationOptionNone;
    std::function<void(bool finished)> completion;
    std::function<void(const std::string& identifier, bool finished)> didStop;

    double start = 0;  // clock time when it starts moving (commit time + delay)
    std::uint64_t sequence = 0;
    int tracks = 0;
    int liveTracks = 0;
    bool interrupted = false;
    bool committed = false;
    bool done = false;
    std::vector<std::weak_ptr<View>> views;

    double end() const;
    // Curved progress at time `now`, from 0 to 1.
    double progress(double now) const;
};

class Animator {
  public:
    // Block form. Options default to none: the animated views take no touches meanwhile.
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool)> completion = {});
    static void animate(double duration, double delay, unsigned options,
                        const std::function<void()>& animations,
                        std::function<void(bool)> completion = {});

    // Named form.
    static void beginAnimations(const std::string& identifier);
    static void setAnimationDuration(double seconds);
    static void setAnimationDelay(double seconds);
    static void setAnimationCurve(AnimationCurve curve);
    static void setAnimationBeginsFromCurrentState(bool on);
    static void setAnimationDidStopHandler(
        std::function<void(const std::string& identifier, bool finished)> handler);
    static void commitAnimations();

    // Off: property changes take effect at once even inside an animation.
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    // Runs fn with animations off.
    static void performWithoutAnimation(const std::function<void()>& fn);

    // The animation that property changes join now, or null.
    static std::shared_ptr<AnimationGroup> capturingGroup();
    static double now();
    static bool hasRunningAnimations();
    // Ends every animation (and those their completions start) at once, in order.
    static void finishAll();
    // Drops every animation without calling back. For tests.
    static void reset();

    // For View: a property joined `group` / a property of `group` was replaced.
    static void trackAdded(const std::shared_ptr<AnimationGroup>& group,
                           const std::shared_ptr<View>& view);
    static void trackReplaced(AnimationGroup& group);

  private:
    static Animator& shared();
    void commit(std::shared_ptr<AnimationGroup> group);
    void tick();
    void scheduleWake();
    void complete(const std::vector<std::shared_ptr<AnimationGroup>>& groups);
    // Marks `group` ended and lets go of its views' tracks.
    static void release(AnimationGroup& group);
    std::vector<std::shared_ptr<AnimationGroup>> takeEnded(double now, bool all);

    std::vector<std::shared_ptr<AnimationGroup>> open_;
    std::vector<std::shared_ptr<AnimationGroup>> running_;
    std::uint64_t nextSequence_ = 0;
    int disabled_ = 0;
    foundation::TimerHandle timer_;
};

// Animations off for the life of the scope (nests).
class AnimationsDisabledScope {
  public:
    AnimationsDisabledScope();
    ~AnimationsDisabledScope();
    AnimationsDisabledScope(const AnimationsDisabledScope&) = delete;
    AnimationsDisabledScope& operator=(const AnimationsDisabledScope&) = delete;

  private:
    bool previous_;
};

}  // namespace ui
