/*
 * Draws a row of stars filled up to the rating and turns touches into ratings. Touch begin, move
 * and end each map the touch's x through ratingAt and store the result with setRating. Begin and
 * move tell the delegate starRatingDidChange, while end tells it starRatingDidFinish and sends
 * ValueChanged, so targets hear only the final value. Drawing uses the two star images when both
 * are set, and otherwise a filled star outline; in both cases the full version is clipped to the
 * filled share of each star.
 */
#include "platform/ui/StarRatingControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/graphics/Painter.h"

namespace ui {

namespace {

graphics::Path starPath(const Rect& r) {
    graphics::Path p;
    const Point c = r.center();
    const Float outer = std::min(r.width(), r.height()) / 2, inner = outer * 0.4;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const Float rad = i % 2 ? inner : outer;
        const Point q{c.x + rad * std::cos(a), c.y + rad * std::sin(a)};
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    return p.close();
}

}  // namespace

// At least one star is kept, so the divisions by stars_ in ratingAt and draw never divide by zero.
StarRatingControl::StarRatingControl(const Rect& frame, int numberOfStars, bool fractional)
    : Control(frame), stars_(std::max(1, numberOfStars)), fractional_(fractional) {}

void StarRatingControl::setRating(float rating) {
    rating_ = std::clamp(rating, 0.0f, static_cast<float>(stars_));
}

void StarRatingControl::setStarImages(graphics::ImagePtr empty, graphics::ImagePtr full) {
    emptyImage_ = std::move(empty);
    fullImage_ = std::move(full);
}

float StarRatingControl::ratingAt(Float x) const {
    const Float starWidth = bounds().width() / stars_;
    if (starWidth <= 0) return 0;
    const double stars = std::clamp<double>(x / starWidth, 0, stars_);
    // Rounds up, to halves when fractional. With 5 stars over 100 points, x=47 gives 2.35 stars,
    // so 3 whole or ceil(4.7)/2 = 2.5; x=0 gives 0.
    const double value = fractional_ ? std::ceil(stars * 2) / 2 : std::ceil(stars);
    return static_cast<float>(value);
}

void StarRatingControl::track(const Touch& touch) {
    setRating(ratingAt(touch.locationInView(this).x));
    if (auto d = delegate_.lock()) d->starRatingDidChange(*this, rating_);
}

bool StarRatingControl::beginTracking(const Touch& touch, const Event&) {
    track(touch);
    return true;
}

bool StarRatingControl::continueTracking(const Touch& touch, const Event&) {
    track(touch);
    return true;
}

void StarRatingControl::endTracking(const Touch& touch, const Event&) {
    setRating(ratingAt(touch.locationInView(this).x));
    if (auto d = delegate_.lock()) d->starRatingDidFinish(*this, rating_);
    sendActionsForControlEvents(ValueChanged);
}

void StarRatingControl::draw(graphics::Painter& painter) {
    const Rect b = bounds();
    const Float w = b.width() / stars_;
    for (int i = 0; i < stars_; ++i) {
        const Rect cell{b.x() + i * w, b.y(), w, b.height()};
        const Rect star = cell.insetBy(1, 1);
        // The share of star i to fill: rating 2.5 fills stars 0 and 1 fully, star 2 half, and the
        // rest not at all.
        const double fill = std::clamp<double>(rating_ - i, 0, 1);
        if (emptyImage_ && fullImage_) {
            painter.drawImage(*emptyImage_, star);
            if (fill > 0) {
                painter.save();
                painter.clipToRect({star.x(), star.y(), star.width() * fill, star.height()});
                painter.drawImage(*fullImage_, star);
                painter.restore();
            }
            continue;
        }
        const auto path = starPath(star);
        painter.setFillColor(Color::fromWhite(0.8));
        painter.fillPath(path);
        if (fill > 0) {
            painter.save();
            painter.clipToRect({star.x(), star.y(), star.width() * fill, star.height()});
            painter.setFillColor(Color::fromRGB255(255, 180, 0));
            painter.fillPath(path);
            painter.restore();
        }
    }
}

std::string StarRatingControl::inspectText() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", rating_);
    return buf;
}

}  // namespace ui
