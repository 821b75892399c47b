/*
 * Tracks animation groups in two lists: an open stack that property setters join through
 * capturingGroup, and the committed groups that are running. One run-loop timer always points at
 * the earliest end among the running groups. When it fires, the ended groups are released from
 * their views, and then their callbacks run in end order. The block form opens a group, runs the
 * closure and commits it. The named form builds the top open group across calls until
 * commitAnimations. Views report joined and replaced properties through trackAdded and
 * trackReplaced, and the live count decides when a group ends.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

// A cubic Bézier from (0,0) to (1,1) with control points (x1,y1), (x2,y2),
// solved for x by Newton's method with bisection as the fallback.
double bezier(double x1, double y1, double x2, double y2, double x) {
    // Bézier component with fixed endpoints 0 and 1, evaluated at parameter t.
    auto coord = [](double p1, double p2, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    // Derivative of coord with respect to t, used for the Newton step.
    auto slope = [](double p1, double p2, double t) {
        const double u = 1 - t;
        return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
    };
    // x itself is the first guess for t, since these curves stay near the diagonal.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double err = coord(x1, x2, t) - x;
        if (std::abs(err) < 1e-7) return coord(y1, y2, t);
        const double d = slope(x1, x2, t);
        // On a near-flat slope the Newton step would jump far away, so the search falls through to
        // bisection.
        if (std::abs(d) < 1e-6) break;
        t -= err / d;
    }
    // Bisection restarts from t = x. It converges because x(t) rises steadily when both control x
    // values lie in [0, 1], as they do for every curve used here.
    double lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 40; ++i) {
        const double v = coord(x1, x2, t);
        if (std::abs(v - x) < 1e-7) break;
        (v < x ? lo : hi) = t;
        t = (lo + hi) / 2;
    }
    return coord(y1, y2, t);
}

AnimationCurve curveFromOptions(unsigned options) {
    // Bits 16–17 hold the curve: CurveEaseOut = 2 << 16 gives 2. Other option bits are ignored
    // here.
    switch ((options >> 16) & 3u) {
        case 1:
            return AnimationCurve::EaseIn;
        case 2:
            return AnimationCurve::EaseOut;
        case 3:
            return AnimationCurve::Linear;
        default:
            return AnimationCurve::EaseInOut;
    }
}

}  // namespace

double curveValue(AnimationCurve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Endpoints return exactly, so an animation finishes on its exact target value.
    if (t == 0 || t == 1) return t;
    switch (curve) {
        case AnimationCurve::Linear:
            return t;
        case AnimationCurve::EaseIn:
            return bezier(0.42, 0, 1, 1, t);
        case AnimationCurve::EaseOut:
            return bezier(0, 0, 0.58, 1, t);
        case AnimationCurve::EaseInOut:
            return bezier(0.42, 0, 0.58, 1, t);
    }
    return t;
}

double AnimationGroup::end() const {
    // Nothing left to move (no property set, or all taken over): it ends now.
    if (liveTracks == 0) return start - delay;
    return start + duration;
}

double AnimationGroup::progress(double now) const {
    // Finished groups and zero or negative durations jump straight to the final value.
    if (done || duration <= 0) return 1;
    // During the delay the ratio is negative and clamps to 0.
    return curveValue(curve, (now - start) / duration);
}

Animator& Animator::shared() {
    static Animator animator;
    return animator;
}

double Animator::now() {
    return foundation::RunLoop::main().now();
}

void Animator::animate(double duration, const std::function<void()>& animations,
                       std::function<void(bool)> completion) {
    // No options means the curve bits are zero, so the curve is EaseInOut.
    animate(duration, 0, AnimationOptionNone, animations, std::move(completion));
}

void Animator::animate(double duration, double delay, unsigned options,
                       const std::function<void()>& animations,
                       std::function<void(bool)> completion) {
    auto group = std::make_shared<AnimationGroup>();
    group->duration = duration;
    group->delay = delay;
    group->options = options;
    group->curve = curveFromOptions(options);
    group->completion = std::move(completion);
    auto& self = shared();
    // The group is open only while the closure runs, so only setters inside it join. A nested
    // animate pushes above it and captures those inner changes.
    self.open_.push_back(group);
    // With no closure, the group has no tracks and ends at commit, so the completion still runs on
    // a later tick with finished = true.
    if (animations) animations();
    self.open_.pop_back();
    self.commit(group);
}

// A named group starts with duration 0.2 and EaseInOut, and stays open until commitAnimations; the
// setters below change the innermost open group.
void Animator::beginAnimations(const std::string& identifier) {
    auto group = std::make_shared<AnimationGroup>();
    group->identifier = identifier;
    shared().open_.push_back(group);
}

// Logs a warning and returns from the calling setter when no group is open; otherwise binds g to
// the innermost open group.
#define ZT_OPEN_GROUP(where)                                                    \
    auto& self = shared();                                                      \
    if (self.open_.empty()) {                                                   \
        foundation::logWarning("%s outside beginAnimations is ignored", where); \
        return;                                                                 \
    }                                                                           \
    AnimationGroup& g = *self.open_.back()

void Animator::setAnimationDuration(double seconds) {
    ZT_OPEN_GROUP("setAnimationDuration");
    g.duration = seconds;
}

void Animator::setAnimationDelay(double seconds) {
    ZT_OPEN_GROUP("setAnimationDelay");
    g.delay = seconds;
}

void Animator::setAnimationCurve(AnimationCurve curve) {
    ZT_OPEN_GROUP("setAnimationCurve");
    g.curve = curve;
}

void Animator::setAnimationBeginsFromCurrentState(bool on) {
    ZT_OPEN_GROUP("setAnimationBeginsFromCurrentState");
    g.options = on ? (g.options | BeginFromCurrentState) : (g.options & ~BeginFromCurrentState);
}

void Animator::setAnimationDidStopHandler(
    std::function<void(const std::string& identifier, bool finished)> handler) {
    ZT_OPEN_GROUP("setAnimationDidStopHandler");
    g.didStop = std::move(handler);
}

void Animator::commitAnimations() {
    ZT_OPEN_GROUP("commitAnimations");
    (void)g;
    auto group = self.open_.back();
    self.open_.pop_back();
    self.commit(std::move(group));
}

#undef ZT_OPEN_GROUP

void Animator::setAnimationsEnabled(bool enabled) {
    // A flag, not a counter; AnimationsDisabledScope gets nesting by restoring the previous value.
    shared().disabled_ = enabled ? 0 : 1;
}

bool Animator::areAnimationsEnabled() {
    return shared().disabled_ == 0;
}

void Animator::performWithoutAnimation(const std::function<void()>& fn) {
    AnimationsDisabledScope scope;
    fn();
}

std::shared_ptr<AnimationGroup> Animator::capturingGroup() {
    auto& self = shared();
    // While disabled, no group is returned, so property changes apply at once.
    if (self.open_.empty() || self.disabled_) return nullptr;
    return self.open_.back();
}

void Animator::trackAdded(const std::shared_ptr<AnimationGroup>& group,
                          const std::shared_ptr<View>& view) {
    // tracks counts every property that ever joined; liveTracks drops as properties are replaced.
    ++group->tracks;
    ++group->liveTracks;
    if (view) group->views.push_back(view);
}

void Animator::trackReplaced(AnimationGroup& group) {
    group.interrupted = true;
    --group.liveTracks;
    // Only a committed group is in the running list. Losing its last live track moves its end back
    // to commit time, so the timer must be rescheduled.
    if (group.committed) shared().scheduleWake();
}

void Animator::commit(std::shared_ptr<AnimationGroup> group) {
    // The group is pushed back onto the open stack so frames changed by layout join it. The loop
    // walks a copy because trackAdded may append to views during layout.
    if (group->options & AnimationLayoutSubviews) {
        open_.push_back(group);
        for (auto& weak : std::vector(group->views)) {
            if (auto v = weak.lock()) v->layoutIfNeeded();
        }
        open_.pop_back();
    }
    // The delay counts from commit.
    group->start = now() + group->delay;
    // sequence breaks ties between equal end times in commit order.
    group->sequence = nextSequence_++;
    group->committed = true;
    running_.push_back(std::move(group));
    scheduleWake();
}

std::vector<std::shared_ptr<AnimationGroup>> Animator::takeEnded(double t, bool all) {
    std::vector<std::shared_ptr<AnimationGroup>> ended;
    for (auto& g : running_) {
        // all = true takes every running group whatever its end time.
        if (all || g->end() <= t) ended.push_back(g);
    }
    std::erase_if(running_, [&](const auto& g) {
        return std::find(ended.begin(), ended.end(), g) != ended.end();
    });
    std::sort(ended.begin(), ended.end(), [](const auto& a, const auto& b) {
        if (a->end() != b->end()) return a->end() < b->end();
        return a->sequence < b->sequence;
    });
    // Views drop their tracks here, before any completion runs in complete.
    for (auto& g : ended) release(*g);
    return ended;
}

void Animator::release(AnimationGroup& group) {
    group.done = true;
    for (auto& weak : group.views) {
        if (auto view = weak.lock()) view->animationEnded(group);
    }
    group.views.clear();
}

void Animator::complete(const std::vector<std::shared_ptr<AnimationGroup>>& groups) {
    for (const auto& g : groups) {
        // One replaced property is enough to report finished = false.
        const bool finished = !g->interrupted;
        // Taken out first: callbacks usually hold the views they animated,
        // which must not outlive their animation through them.
        auto didStop = std::exchange(g->didStop, nullptr);
        auto completion = std::exchange(g->completion, nullptr);
        // The named-form handler runs before the completion.
        if (didStop) didStop(g->identifier, finished);
        if (completion) completion(finished);
    }
}

void Animator::tick() {
    // The one-shot timer has fired, so the stale handle is dropped before rescheduling.
    timer_.reset();
    complete(takeEnded(now(), false));
    scheduleWake();
}

void Animator::scheduleWake() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (running_.empty()) return;
    double next = running_.front()->end();
    for (const auto& g : running_) next = std::min(next, g->end());
    // Past-due ends clamp to zero delay and fire on the timer's next pass.
    const double delay = std::max(0.0, next - now());
    timer_ = foundation::RunLoop::main().scheduleTimer(delay, false, [] { shared().tick(); });
}

bool Animator::hasRunningAnimations() {
    return !shared().running_.empty();
}

void Animator::finishAll() {
    auto& self = shared();
    // Completions may start new animations; those end too, up to a bound
    // that stops an animation that keeps restarting itself.
    for (int round = 0; round < 1000 && !self.running_.empty(); ++round) {
        // Each round takes every running group, including those started by the previous round's
        // completions.
        self.complete(self.takeEnded(now(), true));
    }
    // Cancels the timer when nothing is left, or re-arms it if the round limit left groups
    // running.
    self.scheduleWake();
}

void Animator::reset() {
    auto& self = shared();
    // exchange leaves the running list empty in one step.
    auto dropped = std::exchange(self.running_, {});
    for (auto& g : self.open_) dropped.push_back(g);
    self.open_.clear();
    self.disabled_ = 0;
    if (self.timer_) self.timer_->invalidate();
    self.timer_.reset();
    // Released after the animator is clean again: destroying a callback may
    // destroy views.
    for (auto& g : dropped) {
        release(*g);
        g->didStop = nullptr;
        g->completion = nullptr;
    }
}

// Records the current state so the destructor restores it, which lets scopes nest.
AnimationsDisabledScope::AnimationsDisabledScope() : previous_(Animator::areAnimationsEnabled()) {
    Animator::setAnimationsEnabled(false);
}

AnimationsDisabledScope::~AnimationsDisabledScope() {
    Animator::setAnimationsEnabled(previous_);
}

}  // namespace ui
