// The animated side of View: recording property changes into the open
// animation and interpolating what is drawn.
#include <algorithm>

#include "platform/ui/Animator.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

// Writes 2 values for Center and Size, 1 for Alpha and 6 for Transform. With presentation set, the
// values are the ones being drawn right now, which mid-flight differ from the model values.
void pack(const View& v, AnimatedProperty p, double out[6], bool presentation) {
    switch (p) {
        case AnimatedProperty::Center: {
            const Point c = presentation ? v.presentationCenter() : v.center();
            out[0] = c.x;
            out[1] = c.y;
            break;
        }
        case AnimatedProperty::Size: {
            const Size s = presentation ? v.presentationSize() : v.bounds().size;
            out[0] = s.width;
            out[1] = s.height;
            break;
        }
        case AnimatedProperty::Alpha:
            out[0] = presentation ? v.presentationAlpha() : v.alpha();
            break;
        case AnimatedProperty::Transform: {
            const AffineTransform t = presentation ? v.presentationTransform() : v.transform();
            const double vals[6] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
            std::copy(vals, vals + 6, out);
            break;
        }
    }
}

// For example, lerp(10, 30, 0.25) gives 15.
double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// The group of a track while it still moves, or null.
std::shared_ptr<AnimationGroup> moving(const std::weak_ptr<AnimationGroup>& weak) {
    auto group = weak.lock();
    return group && !group->done ? group : nullptr;
}

}  // namespace

// Uses the first track of the property whose group is still running, with progress taken at
// Animator::now(). Without such a track the model value is drawn.
std::optional<View::LiveTrack> View::liveTrack(AnimatedProperty property) const {
    for (const auto& t : tracks_) {
        if (t.property != property) continue;
        if (auto group = moving(t.group)) return LiveTrack{t.from, group->progress(Animator::now())};
    }
    return std::nullopt;
}

// Also drops tracks whose group no longer exists.
void View::animationEnded(const AnimationGroup& group) {
    std::erase_if(tracks_, [&](const PropertyTrack& t) {
        auto g = t.group.lock();
        return !g || g.get() == &group;
    });
}

// Must run before the model value changes, so that from holds the old value. With
// BeginFromCurrentState, from is the value being drawn, so an interrupted animation continues from
// where it was seen. Each property keeps at most one track.
void View::willChange(AnimatedProperty property) {
    // Tracks of animations that have ended are dropped on the way.
    std::erase_if(tracks_, [](const PropertyTrack& t) { return !moving(t.group); });
    auto group = Animator::capturingGroup();
    // Outside an animation block nothing is recorded and the change shows at once.
    if (!group) return;
    PropertyTrack track{property, {0, 0, 0, 0, 0, 0}, group};
    pack(*this, property, track.from, (group->options & BeginFromCurrentState) != 0);
    auto it = std::find_if(tracks_.begin(), tracks_.end(),
                           [&](const PropertyTrack& t) { return t.property == property; });
    if (it != tracks_.end()) {
        auto previous = it->group.lock();
        if (previous == group) return;  // set twice in one animation: keep the first start
        // A newer group takes the property over, and the Animator is told the old group lost its
        // track.
        if (previous) Animator::trackReplaced(*previous);
        tracks_.erase(it);
    }
    tracks_.push_back(track);
    Animator::trackAdded(group, shared());
}

Point View::presentationCenter() const {
    const auto t = liveTrack(AnimatedProperty::Center);
    if (!t) return center_;
    // For example, from.x = 0, center_.x = 100 and progress 0.3 draw at x = 30.
    return {lerp(t->from[0], center_.x, t->progress), lerp(t->from[1], center_.y, t->progress)};
}

Size View::presentationSize() const {
    const auto t = liveTrack(AnimatedProperty::Size);
    if (!t) return bounds_.size;
    return {lerp(t->from[0], bounds_.width(), t->progress),
            lerp(t->from[1], bounds_.height(), t->progress)};
}

double View::presentationAlpha() const {
    const auto t = liveTrack(AnimatedProperty::Alpha);
    if (!t) return alpha_;
    return lerp(t->from[0], alpha_, t->progress);
}

AffineTransform View::presentationTransform() const {
    const auto t = liveTrack(AnimatedProperty::Transform);
    if (!t) return transform_;
    const double k = t->progress;
    const auto& m = transform_;
    return {lerp(t->from[0], m.a, k), lerp(t->from[1], m.b, k),  lerp(t->from[2], m.c, k),
            lerp(t->from[3], m.d, k), lerp(t->from[4], m.tx, k), lerp(t->from[5], m.ty, k)};
}

Rect View::presentationFrame() const {
    const Size s = presentationSize();
    const Point c = presentationCenter();
    // The anchor is in unit coordinates. An anchor of 0.5 with a width of 100 puts the rectangle
    // from -50 to 50 before the transform and the move to the center.
    const Rect local(-anchor_.x * s.width, -anchor_.y * s.height, s.width, s.height);
    return presentationTransform().apply(local).offsetBy(c.x, c.y);
}

bool View::isAnimationBlockingTouches() const {
    for (const auto& t : tracks_) {
        auto group = moving(t.group);
        // One running animation without AllowUserInteraction is enough to block touches.
        if (group && !(group->options & AllowUserInteraction)) return true;
    }
    return false;
}

}  // namespace ui
