/*
 * Provides pull-to-refresh views: the base class lays out a status label, a hidden last-updated
 * label, an arrow and a spinner against a base line that depends on header or footer. setState
 * records the state and calls applyState, which sets the text from the subclass's statusText and
 * turns, hides or shows the arrow and spinner. The two subclasses supply the texts and call
 * applyState from their own constructors.
 */
#include "platform/ui/PullRefreshView.h"

#include <cmath>

#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/Animator.h"

namespace ui {

namespace {

// Both labels stretch with the view's width and share colour, shadow and centring.
std::shared_ptr<Label> makeLabel(const Rect& frame, const graphics::Font& font) {
    auto label = std::make_shared<Label>(frame);
    label->setAutoresizingMask(FlexibleWidth);
    label->setFont(font);
    label->setTextColor(Color::fromRGB255(87, 108, 137));
    label->setShadowColor(Color::white().withAlpha(0.9));
    label->setShadowOffset({0, 1});
    label->setBackgroundColor(Color::clear());
    label->setTextAlignment(TextAlignment::Center);
    return label;
}

}  // namespace

PullRefreshView::PullRefreshView(const Rect& frame, bool header) : View(frame), header_(header) {
    setAutoresizingMask(FlexibleWidth);
    setBackgroundColor(Color::clear());
    const Float w = frame.width(), h = frame.height();
    // A header shows its parts along its bottom edge, a footer along its top.
    const Float base = header ? h - 65 : 0;
    lastUpdatedLabel_ = makeLabel({0, base + 35, w, 20}, graphics::Font::systemFont(12));
    // The last-updated label starts hidden, and nothing in this class shows it.
    lastUpdatedLabel_->setHidden(true);
    addSubview(lastUpdatedLabel_);
    statusLabel_ = makeLabel({0, base + 17, w, 20}, graphics::Font::boldSystemFont(13));
    addSubview(statusLabel_);
    arrow_ = std::make_shared<ImageView>(Rect(25, base + 5, 30, 55));
    arrow_->setContentMode(ContentMode::ScaleAspectFit);
    arrow_->setImage(graphics::ImageLibrary::imageNamed("yellowArrow.png"));
    addSubview(arrow_);
    spinner_ = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::Gray);
    spinner_->setFrame({25, base + 22, 20, 20});
    addSubview(spinner_);
}

void PullRefreshView::setState(PullRefreshState state) {
    // Only a real change animates; setting the same state again reapplies it without animation.
    const bool animated = state_ != state;
    state_ = state;
    applyState(animated);
}

void PullRefreshView::applyState(bool animated) {
    statusLabel_->setText(statusText(state_));
    // The footer's arrow is the header's turned upside down.
    const double rest = header_ ? 0 : M_PI;
    auto turn = [&](double angle) {
        auto set = [&] { arrow_->setTransform(AffineTransform::identity().rotated(angle)); };
        if (animated)
            Animator::animate(kArrowTurnDuration, set);
        else
            Animator::performWithoutAnimation(set);
    };
    switch (state_) {
        case PullRefreshState::Pulling:
            turn(rest + M_PI);
            break;
        case PullRefreshState::Normal:
            spinner_->stopAnimating();
            arrow_->setHidden(false);
            // The return to the rest angle is wrapped in performWithoutAnimation, unlike the turn
            // into Pulling.
            Animator::performWithoutAnimation([&] { turn(rest); });
            break;
        // Loading leaves the arrow's angle alone while it is hidden; Normal resets it later.
        case PullRefreshState::Loading:
            spinner_->startAnimating();
            arrow_->setHidden(true);
            break;
    }
}

// statusText is pure virtual in the base, and a call from the base constructor would not reach
// this override, so the first applyState happens here.
RefreshHeaderView::RefreshHeaderView(const Rect& frame) : PullRefreshView(frame, true) {
    applyState(false);
}

std::string RefreshHeaderView::statusText(PullRefreshState state) const {
    switch (state) {
        case PullRefreshState::Pulling:
            return "松开刷新数据...";
        case PullRefreshState::Normal:
            return "下拉刷新...";
        case PullRefreshState::Loading:
            return "正在加载...";
    }
    // This is reached only by a value outside the enum.
    return {};
}

// As in the header, the footer's texts are available only once this constructor runs.
RefreshFooterView::RefreshFooterView(const Rect& frame) : PullRefreshView(frame, false) {
    applyState(false);
}

std::string RefreshFooterView::statusText(PullRefreshState state) const {
    switch (state) {
        case PullRefreshState::Pulling:
            return "松开加载更多数据...";
        case PullRefreshState::Normal:
            return "上拉加载更多...";
        case PullRefreshState::Loading:
            return "正在加载...";
    }
    return {};
}

}  // namespace ui
