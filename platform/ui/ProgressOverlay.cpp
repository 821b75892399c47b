/*
 * Builds a dimming overlay whose constructor adds a spinner and two labels, starting fully
 * transparent. Every setter that changes size or content stores the value and asks for layout.
 * layoutSubviews then stacks the top element and the two texts in a centred box, and draw paints
 * the box and the determinate ring behind the subviews. show and hide fade the alpha, and done
 * finishes a hide. showWhileExecuting runs a task on a detached thread and comes back to the main
 * run loop to hide.
 */
#include "platform/ui/ProgressOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/Animator.h"

namespace ui {

namespace {

// kPadding is the gap between stacked items, and kIndicatorSize is the side of the square used by
// both the spinner and the progress ring.
constexpr Float kPadding = 4;
constexpr Float kIndicatorSize = 37;

// Both texts share this style: white, centred, one line on a clear background; only the font
// differs between the caller's two uses.
std::shared_ptr<Label> makeLabel(const graphics::Font& font) {
    auto label = std::make_shared<Label>();
    label->setFont(font);
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::clear());
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(1);
    return label;
}

}  // namespace

// The overlay takes its frame from over's bounds and resizes with it. It starts at alpha 0, so
// nothing shows before show. The spinner keeps animating and stays in the hierarchy, and
// layoutSubviews hides or shows it by mode.
ProgressOverlay::ProgressOverlay(View& over) : View(over.bounds()) {
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setAlpha(0);
    indicator_ = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
    indicator_->setHidesWhenStopped(false);
    indicator_->startAnimating();
    addSubview(indicator_);
    label_ = makeLabel(graphics::Font::boldSystemFont(16));
    addSubview(label_);
    details_ = makeLabel(graphics::Font::boldSystemFont(12));
    addSubview(details_);
}

// The overlay is added to the view before show, so its first layout happens inside its superview.
std::shared_ptr<ProgressOverlay> ProgressOverlay::showAddedTo(View& view, bool animated) {
    auto overlay = std::make_shared<ProgressOverlay>(view);
    view.addSubview(overlay);
    overlay->show(animated);
    return overlay;
}

void ProgressOverlay::setMode(ProgressOverlayMode mode) {
    mode_ = mode;
    setNeedsLayout();
}

void ProgressOverlay::setLabelText(const std::string& text) {
    labelText_ = text;
    label_->setText(text);
    setNeedsLayout();
}

void ProgressOverlay::setDetailsLabelText(const std::string& text) {
    detailsText_ = text;
    details_->setText(text);
    setNeedsLayout();
}

// The old custom view leaves the subviews before it is replaced, and passing null simply clears
// it.
void ProgressOverlay::setCustomView(ViewPtr view) {
    if (customView_) customView_->removeFromSuperview();
    customView_ = std::move(view);
    if (customView_) addSubview(customView_);
    setNeedsLayout();
}

void ProgressOverlay::setMargin(Float margin) {
    margin_ = margin;
    setNeedsLayout();
}

void ProgressOverlay::setXOffset(Float offset) {
    xOffset_ = offset;
    setNeedsLayout();
}

void ProgressOverlay::setYOffset(Float offset) {
    yOffset_ = offset;
    setNeedsLayout();
}

void ProgressOverlay::setLabelFont(const graphics::Font& font) {
    label_->setFont(font);
    setNeedsLayout();
}

void ProgressOverlay::setDetailsLabelFont(const graphics::Font& font) {
    details_->setFont(font);
    setNeedsLayout();
}

// Worked example with the default margin of 20 in Indeterminate mode, a label 60×19 and no details
// text. w = max(37, 60, 0) = 60 and h = 37 + 4 + 19 = 60, so the box is 100×100. In a 768×1024
// overlay it lands at x = 334, y = 462, with the spinner at y = 482 and the label at y = 523.
void ProgressOverlay::layoutSubviews() {
    const Rect b = bounds();
    View* top = nullptr;
    Size topSize;
    indicator_->setHidden(mode_ != ProgressOverlayMode::Indeterminate);
    if (customView_) customView_->setHidden(mode_ != ProgressOverlayMode::CustomView);
    if (mode_ == ProgressOverlayMode::Indeterminate) {
        top = indicator_.get();
        topSize = {kIndicatorSize, kIndicatorSize};
    } else if (mode_ == ProgressOverlayMode::CustomView && customView_) {
        top = customView_.get();
        topSize = customView_->frame().size;
    } else if (mode_ == ProgressOverlayMode::Determinate) {
        topSize = {kIndicatorSize, kIndicatorSize};
    }
    // A text wider than the bounds less four margins is cut to that width.
    const Float maxText = b.width() - 4 * margin_;
    auto textSize = [&](const Label& l) {
        // An empty text measures zero, so it adds neither height nor padding below.
        if (l.text().empty()) return Size{};
        Size s = l.sizeThatFits({0, 0});
        return Size{std::min(s.width, maxText), s.height};
    };
    const Size ls = textSize(*label_), ds = textSize(*details_);
    Float w = std::max({topSize.width, ls.width, ds.width});
    Float h = topSize.height;
    // Padding goes only between items that are present, never above the first one.
    if (ls.height > 0) h += (h > 0 ? kPadding : 0) + ls.height;
    if (ds.height > 0) h += (h > 0 ? kPadding : 0) + ds.height;
    const Size box{w + 2 * margin_, h + 2 * margin_};
    box_ = {std::round((b.width() - box.width) / 2 + xOffset_),
            std::round((b.height() - box.height) / 2 + yOffset_), box.width, box.height};
    Float y = box_.y() + margin_;
    if (topSize.height > 0) {
        const Rect r{box_.midX() - topSize.width / 2, y, topSize.width, topSize.height};
        if (top) top->setFrame(r);
        y += topSize.height + kPadding;
    }
    // The label's frame is set even when its text is empty; a zero height keeps y where it is.
    label_->setFrame({box_.midX() - ls.width / 2, y, ls.width, ls.height});
    if (ls.height > 0) y += ls.height + kPadding;
    details_->setFrame({box_.midX() - ds.width / 2, y, ds.width, ds.height});
}

void ProgressOverlay::draw(graphics::Painter& painter) {
    // The dimming covers the whole overlay, under the box.
    if (dim_) {
        painter.setFillColor(Color::black().withAlpha(0.5));
        painter.fillRect(bounds());
    }
    // A set colour replaces the black-at-opacity fill entirely.
    painter.setFillColor(color_ ? *color_ : Color::black().withAlpha(opacity_));
    painter.fillRoundedRect(box_, 10);
    if (mode_ == ProgressOverlayMode::Determinate) {
        // The ring sits where layoutSubviews reserved the top square, at the box's top margin.
        const Rect ring{box_.midX() - kIndicatorSize / 2, box_.y() + margin_, kIndicatorSize,
                        kIndicatorSize};
        painter.setStrokeColor(Color::white());
        painter.strokeEllipse(ring.insetBy(1, 1));
        graphics::Path pie;
        const Point c = ring.center();
        // The slice starts at -π/2 and spans 2π times progress, so 0.25 fills a quarter. Its
        // radius is 3 less than the ring's half side, keeping it inside the stroke.
        pie.moveTo(c)
            .arc(c, kIndicatorSize / 2 - 3, -M_PI / 2, -M_PI / 2 + 2 * M_PI * progress_)
            .close();
        painter.setFillColor(Color::white());
        painter.fillPath(pie);
    }
}

// shown_ is set before the fade, so a hide called at once still goes through.
void ProgressOverlay::show(bool animated) {
    shown_ = true;
    setNeedsLayout();
    if (animated)
        Animator::animate(kFadeDuration, [&] { setAlpha(1); });
    else
        Animator::performWithoutAnimation([&] { setAlpha(1); });
}

void ProgressOverlay::hide(bool animated) {
    // A second hide without a show in between does nothing, so the delegate hears at most once per
    // show.
    if (!shown_) return;
    shown_ = false;
    // This drops delayed hides registered with this as their token by hide(animated, afterDelay).
    foundation::RunLoop::main().cancelPerformRequests(this);
    if (!animated) {
        Animator::performWithoutAnimation([&] { setAlpha(0); });
        done();
        return;
    }
    // The completion holds a strong pointer, so the overlay lives until the fade ends and done
    // runs.
    auto self = std::static_pointer_cast<ProgressOverlay>(shared());
    Animator::animate(
        kFadeDuration, [&] { setAlpha(0); }, [self](bool) { self->done(); });
}

// The request holds only a weak pointer, so a destroyed overlay makes it do nothing. An earlier
// plain hide cancels it through the same token.
void ProgressOverlay::hide(bool animated, double afterDelay) {
    auto self = std::static_pointer_cast<ProgressOverlay>(shared());
    std::weak_ptr<ProgressOverlay> weak = self;
    foundation::RunLoop::main().performAfterDelay(this, afterDelay, [weak, animated] {
        if (auto o = weak.lock()) o->hide(animated);
    });
}

void ProgressOverlay::done() {
    // keep holds the overlay while removeFromSuperview may drop its last other owner, since the
    // delegate still receives *this.
    auto keep = shared();
    if (removeOnHide_) removeFromSuperview();
    if (auto d = delegate()) d->hudWasHidden(*this);
}

// runCatchingAll wraps the task on the worker thread. The flag is cleared and the hide happens in
// the block sent to the main run loop.
void ProgressOverlay::showWhileExecuting(std::function<void()> task, bool animated) {
    auto self = std::static_pointer_cast<ProgressOverlay>(shared());
    taskInProgress_ = true;
    show(animated);
    const bool started = foundation::detachNewThread(
        [self, task = std::move(task), animated]() mutable {
            foundation::runCatchingAll(task, "progress overlay task");
            // The overlay and the task go back to the main thread, so that
            // what they hold is released there.
            foundation::RunLoop::performOnMain(
                [self = std::move(self), task = std::move(task), animated] {
                    self->taskInProgress_ = false;
                    self->hide(animated);
                },
                false);
        },
        "overlay task");
    // When no thread could be started, the overlay is hidden at once instead of staying up
    // forever.
    if (!started) {
        taskInProgress_ = false;
        hide(animated);
    }
}

}  // namespace ui
