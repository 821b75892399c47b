// The reader view's gestures and the slide of a page turn.

#include "app/Reader/ZTBookReadV.h"
#include "platform/ui/Animator.h"
#include "platform/ui/TextLinkButton.h"

// Each recognizer targets this view through shared(), so the view must already be owned by a
// shared pointer when this runs. The swipes and the tap get this view as delegate and so pass
// through gestureRecognizerShouldReceiveTouch; the two-finger swipe gets no delegate and is not
// filtered.
void ZTBookReadV::buildGestures() {
    auto self = std::static_pointer_cast<ZTBookReadV>(shared());
    std::weak_ptr<ui::GestureRecognizerDelegate> gestureDelegate = self;
    leftSwipeGesture_ = std::make_shared<ui::SwipeGestureRecognizer>();
    leftSwipeGesture_->setDirection(ui::SwipeDirectionLeft);
    rightSwipeGesture_ = std::make_shared<ui::SwipeGestureRecognizer>();
    rightSwipeGesture_->setDirection(ui::SwipeDirectionRight);
    for (const auto& swipe : {leftSwipeGesture_, rightSwipeGesture_}) {
        swipe->addTarget(self, &ZTBookReadV::handleSwipe);
        swipe->setDelegate(gestureDelegate);
        addGestureRecognizer(swipe);
    }
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>();
    tapGesture_->addTarget(self, &ZTBookReadV::handleTap);
    tapGesture_->setDelegate(gestureDelegate);
    addGestureRecognizer(tapGesture_);

    // One recognizer takes both directions; handleSidebar tells them apart by the direction bits.
    twoFingerGesture_ = std::make_shared<ui::SwipeGestureRecognizer>();
    twoFingerGesture_->setNumberOfTouchesRequired(2);
    twoFingerGesture_->setDirection(ui::SwipeDirectionRight | ui::SwipeDirectionLeft);
    twoFingerGesture_->addTarget(self, &ZTBookReadV::handleSidebar);
    addGestureRecognizer(twoFingerGesture_);
}

bool ZTBookReadV::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& /*recognizer*/,
                                                      const ui::Touch& touch) {
    // Touches on the bars, the slider, the bookmark flag or any link button are refused so those
    // controls get them instead of a tap zone or a turn; while a sub view shows, nothing reaches
    // the page. A touch with no view is let through.
    if (isShowingSubView_) return false;
    auto touched = touch.view();
    if (!touched) return true;
    // The bar's own area counts as the bar, not only its buttons.
    if (touched->isDescendantOfView(navBar_.get())) return false;
    if (touched->isDescendantOfView(progressSlider_.get())) return false;
    if (touched->isDescendantOfView(btnBookMarkFlag_.get())) return false;
    if (dynamic_cast<ui::TextLinkButton*>(touched.get())) return false;
    return true;
}

void ZTBookReadV::enableSwipes() {
    leftSwipeGesture_->setEnabled(true);
    rightSwipeGesture_->setEnabled(true);
}

void ZTBookReadV::handleTap(ui::GestureRecognizer& recognizer) {
    // The width is cut in quarters: on a 768-wide view x below 192 goes back, above 576 goes
    // forward, and 192 to 576, ends included, toggles the bars.
    const ui::Float x = recognizer.locationInView(this).x;
    const ui::Float w = bounds().width();
    if (x < w * 0.25) {
        tapInZone(TapZone::Previous);
    } else if (x > w * 0.25 * 3) {
        tapInZone(TapZone::Next);
    } else {
        tapInZone(TapZone::Bars);
    }
}

void ZTBookReadV::tapInZone(TapZone zone) {
    auto d = delegate();
    if (!d) return;
    // While the chapter list is open a tap only closes it and turns swipes back on; no page turns
    // and the bars stay as they are.
    if (d->isChapterListShowed()) {
        d->hideChapterList();
        enableSwipes();
        return;
    }
    switch (zone) {
        case TapZone::Previous:
            gotoPrePage();
            break;
        case TapZone::Next:
            gotoNextPage();
            break;
        case TapZone::Bars:
            hideToolBar(!isToolBarHidden_);
            break;
    }
}

bool ZTBookReadV::keyDown(ui::Key key) {
    // What a tap on the page could not reach, a key does not either.
    const bool pageTakesTaps =
        isUserInteractionEnabled() && !isShowingSubView_ && tapGesture_->isEnabled();
    // Arrow, page and space keys are reported handled even when the page takes no taps, so they
    // are swallowed rather than passed on.
    switch (key) {
        case ui::Key::Right:
        case ui::Key::Down:
        case ui::Key::PageDown:
        case ui::Key::Space:
            if (pageTakesTaps) tapInZone(TapZone::Next);
            return true;
        case ui::Key::Left:
        case ui::Key::Up:
        case ui::Key::PageUp:
            if (pageTakesTaps) tapInZone(TapZone::Previous);
            return true;
        case ui::Key::Escape:
            // isToolBarHidden_ holds YES while the bars are shown.
            if (!isToolBarHidden_ || !isUserInteractionEnabled() || !iBtnBack_->isEnabled())
                return false;
            // Escape acts as a touch on the back button, and only while the bars, and so that
            // button, are shown.
            iBtnBack_->sendActionsForControlEvents(ui::TouchUpInside);
            return true;
    }
    return false;
}

void ZTBookReadV::handleSwipe(ui::GestureRecognizer& recognizer) {
    // The bars are hidden on every swipe, before the delegate is even checked.
    hideToolBar(false);
    auto d = delegate();
    if (!d) return;
    if (d->isChapterListShowed()) {
        d->hideChapterList();
        enableSwipes();
        return;
    }
    const auto* swipe = dynamic_cast<ui::SwipeGestureRecognizer*>(&recognizer);
    if (!swipe) return;
    // A left swipe turns forward, a right one back; a recognizer with both bits set takes the
    // forward branch.
    if (swipe->direction() & ui::SwipeDirectionLeft) {
        gotoNextPage();
    } else if (swipe->direction() & ui::SwipeDirectionRight) {
        gotoPrePage();
    }
}

void ZTBookReadV::handleSidebar(ui::GestureRecognizer& recognizer) {
    auto d = delegate();
    const auto* swipe = dynamic_cast<ui::SwipeGestureRecognizer*>(&recognizer);
    if (!d || !swipe) return;
    // Only a rightward swipe opens a closed list and only a leftward one closes an open list; any
    // other swipe does nothing.
    if ((swipe->direction() & ui::SwipeDirectionRight) && !d->isChapterListShowed()) {
        d->showChapterList();
    } else if ((swipe->direction() & ui::SwipeDirectionLeft) && d->isChapterListShowed()) {
        d->hideChapterList();
    }
}

void ZTBookReadV::gotoPrePage() {
    slideToPrePage();
}

void ZTBookReadV::gotoNextPage() {
    slideToNextPage();
}

void ZTBookReadV::slideToPrePage() {
    auto d = delegate();
    // A turn starts only when the delegate reports text on that side; without a delegate nothing
    // happens.
    if (d && d->hasPrePageText()) pagingAnimation(false);
}

void ZTBookReadV::slideToNextPage() {
    auto d = delegate();
    if (d && d->hasNextPageText()) pagingAnimation(true);
}

void ZTBookReadV::pagingAnimation(bool forward) {
    // Turns that arrive while a slide runs are dropped; finishSlide clears the flag.
    if (isAnimationing_) return;
    isAnimationing_ = true;
    auto d = delegate();
    if (d) {
        if (forward) {
            // The hidden sheet is filled before the top one moves, so the new page already lies
            // under it as it slides away.
            d->setTXViewNextCurPage(*hiddenPageView());
        } else {
            d->setTXViewPreCurPage(*hiddenPageView());
        }
    }
    const ui::Float w = textView_->frame().width();
    auto top = topPageView();
    ui::Point center = top->center();
    // The top sheet moves one text-view width, left forward and right back: with a 700-wide text
    // view its center x goes from 350 to -350 on a forward turn.
    center.x += forward ? -w : w;
    std::weak_ptr<ZTBookReadV> weak = std::static_pointer_cast<ZTBookReadV>(shared());
    ui::Animator::animate(
        kSlideDuration, 0, ui::AllowUserInteraction, [&] { top->setCenter(center); },
        [weak](bool) {
            // Held weakly; if the view is gone when the slide ends, finishSlide does not run.
            if (auto view = weak.lock()) view->finishSlide();
        });
}

void ZTBookReadV::finishSlide() {
    isAnimationing_ = false;
    auto old = topPageView();
    auto beneath = hiddenPageView();
    // The sheet that slid off returns to the text frame and goes beneath the other sheet, ready to
    // be filled on the next turn.
    old->setFrame(textViewFrame());
    insertSubviewBelow(old, beneath.get());
    isCurrentView_ = !isCurrentView_;
}
