// Opening a book from the shelf with the cover-zoom animation, and closing
// the reader again.

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Books/ZTBookshelfManager.h"
#include "app/Controllers/Book/BookShelf/ZTBookshelfViewController.h"
#include "app/Reader/ZTBookReadC.h"
#include "platform/ui/Animator.h"
#include "platform/ui/NavigationController.h"

namespace {

using ui::Animator;

// Opens an ease-in animation block that starts from the views' current state. Property changes
// made after it animate together once the caller calls Animator::commitAnimations, and didStop, if
// given, runs when the block ends.
void beginNamedAnimation(const char* name, double duration,
                         std::function<void(const std::string&, bool)> didStop = {}) {
    Animator::beginAnimations(name);
    Animator::setAnimationDuration(duration);
    Animator::setAnimationCurve(ui::AnimationCurve::EaseIn);
    Animator::setAnimationBeginsFromCurrentState(true);
    if (didStop) Animator::setAnimationDidStopHandler(std::move(didStop));
}

}  // namespace

// The cover flies over the shell's view when there is a slide controller, so it also covers the
// side bar. Otherwise it flies over this screen's view.
ui::View* ZTBookshelfViewController::animationHost() {
    auto shell = slideController();
    return shell ? shell->view().get() : view().get();
}

// This may return null. finishOpening then treats the opening as a failure.
ui::NavigationController* ZTBookshelfViewController::readerNavigation() {
    auto shell = slideController();
    return shell ? shell->navigationController() : navigationController();
}

// In edit mode, a tap on a book only leaves edit mode and never opens it.
void ZTBookshelfViewController::bookViewClicked(ui::Control& sender) {
    auto* bookView = dynamic_cast<MyBookView*>(&sender);
    if (!bookView) return;
    if (editMode_) {
        leaveEditStatus();
        return;
    }
    bookView->setSelected(false);
    openBook(bookView->index(), bookView);
}

// An index that is out of range, or a book that is not a real book, does nothing. With no fromView
// (the auto-open), the cover starts from the visible book view with the same index, else from the
// first visible one, else from an empty rect.
void ZTBookshelfViewController::openBook(int index, MyBookView* fromView) {
    if (index < 0 || index >= static_cast<int>(books_.size())) return;
    const auto book = books_[index];
    if (!book->isRealBook()) return;
    // The old reader is released first, so a late onBookLoaded from it fails the identity check.
    currentReadC_.reset();
    ui::View* origin = fromView;
    if (!origin) {
        const auto& visible = shelfView_->visibleBookViews();
        if (index < static_cast<int>(visible.size())) {
            origin = visible[index].get();
        } else if (!visible.empty()) {
            origin = visible.front().get();
        }
    }
    // The cover starts where the book is seen, wherever the shelf is scrolled
    // and wherever the side bar has pushed the content.
    ui::View* host = animationHost();
    fromImgFrame_ = origin ? origin->convertRectTo(origin->bounds(), host) : ui::Rect{};
    animationView_ = std::make_shared<ui::ImageView>(coverImage(book->coverPath()));
    // animationBgView_ must already exist. It is used without a check here and in finishOpening.
    host->addSubview(animationBgView_);
    host->addSubview(animationView_);
    animationBgView_->setAlpha(0);
    animationView_->setFrame(fromImgFrame_);
    // Touches stay off during the zoom so a second tap cannot start another opening. The shrink
    // step or a failing finishOpening turns them back on.
    view()->setUserInteractionEnabled(false);
    currentReadC_ = ZTBookReadC::initWithBook(book, self());
    isLoadFinished_ = isLoadSuccessed_ = false;
    // If the reader cannot be built, the cover and the dimming view go at once.
    if (!currentReadC_) {
        finishOpening(false);
        return;
    }

    const bool landscape = ui::isLandscape(shellOrientation());
    std::weak_ptr<ZTBookshelfViewController> weak = self();
    // The cover grows to the screen, then shrinks by 10 on each side. For portrait,
    // {-10,-10,788,1044} becomes {0,0,768,1024}; for landscape, {246,-10,532,788} becomes
    // {256,0,512,768}. After that, a 0.5 s repeating timer polls loadChecked.
    beginNamedAnimation(
        "ANIMATION_SCALE_COVER", kScaleCoverDuration, [weak](const std::string&, bool) {
            auto shelf = weak.lock();
            // If the cover was already dropped by a failure or onBookBack, the chain stops. Those
            // paths have already turned touches back on.
            if (!shelf || !shelf->animationView_) return;
            beginNamedAnimation("ANIMATION_SHRINK_SCALE_COVER", kShrinkCoverDuration,
                                [weak](const std::string&, bool) {
                                    auto shelf = weak.lock();
                                    if (!shelf) return;
                                    shelf->view()->setUserInteractionEnabled(true);
                                    // Holding the timer makes isOpening() true until loadChecked
                                    // clears it.
                                    shelf->animationTimer_ =
                                        foundation::RunLoop::main().scheduleTimer(
                                            kLoadCheckInterval, true,
                                            [weak] {
                                                if (auto s = weak.lock()) s->loadChecked();
                                            },
                                            shelf);
                                });
            shelf->animationView_->setFrame(shelf->animationView_->frame().insetBy(10, 10));
            Animator::commitAnimations();
        });
    // These two changes are what the first block animates.
    animationBgView_->setAlpha(0.8);
    animationView_->setFrame(landscape ? ui::Rect{246, -10, 532, 788}
                                       : ui::Rect{-10, -10, 788, 1044});
    Animator::commitAnimations();
}

void ZTBookshelfViewController::onBookLoaded(ZTBookReadC& reader, bool isSuccess) {
    // Reports from any reader other than the current one are ignored.
    if (&reader != currentReadC_.get()) return;
    isLoadFinished_ = true;
    isLoadSuccessed_ = isSuccess;
}

// The timer starts only after the shrink step, so the reader is never pushed mid-zoom, even when
// it loads early.
void ZTBookshelfViewController::loadChecked() {
    if (!isLoadFinished_) return;
    if (animationTimer_) animationTimer_->invalidate();
    animationTimer_.reset();
    finishOpening(isLoadSuccessed_);
}

void ZTBookshelfViewController::finishOpening(bool success) {
    auto* nav = readerNavigation();
    // On success, the cover stays in the host under the pushed reader until onBookBack flies it
    // back.
    if (!success || !nav) {
        // No message: the shelf simply takes touches again.
        view()->setUserInteractionEnabled(true);
        refreshShelf();
        dropOpeningViews();
        currentReadC_.reset();
        animationBgView_->setAlpha(0);
        return;
    }
    auto readerView = currentReadC_->view();
    readerView->setUserInteractionEnabled(true);
    readerView->setAlpha(0.6);
    // The push itself is not animated. The reader fades in from 0.6 to full alpha over one second
    // instead.
    nav->pushViewController(currentReadC_, false);
    beginNamedAnimation("ANIMATION_SHOW_READER", kShowReaderDuration);
    readerView->setAlpha(1);
    Animator::commitAnimations();
}

void ZTBookshelfViewController::dropOpeningViews() {
    if (animationView_) animationView_->removeFromSuperview();
    // Resetting the pointer makes the animation callbacks that are still pending see that the
    // cover is gone. The dimming view is only detached and is kept for reuse.
    animationView_.reset();
    animationBgView_->removeFromSuperview();
}

void ZTBookshelfViewController::onBookBack(ZTBookReadC& reader) {
    // The reading position and the bookmarks live in the book, which
    // reaches the disk with the shelf list.
    ZTBookshelfManager::sharedManager().saveBookToDisk();
    view()->setUserInteractionEnabled(true);
    refreshShelf();
    // The reader is popped only if it is still on top.
    if (auto* nav = readerNavigation(); nav && nav->topViewController().get() == &reader)
        nav->popViewController(false);
    currentReadC_.reset();
    std::weak_ptr<ZTBookshelfViewController> weak = self();
    // A book opened before the cover is back (the auto-open) has a cover of
    // its own: only the cover flown back goes away then.
    std::weak_ptr<ui::View> flown = animationView_;
    // The cover flies back to the frame it started from while the dimming fades out. At the end,
    // both are removed, unless a new reader has been opened in the meantime.
    beginNamedAnimation("ANIMATION_HIDE_COVER", kHideCoverDuration,
                        [weak, flown](const std::string&, bool) {
                            auto shelf = weak.lock();
                            if (!shelf) return;
                            auto cover = flown.lock();
                            if (shelf->currentReadC_) {
                                // Here animationView_ is the new book's cover, so only the old one
                                // is taken away.
                                if (cover && cover != shelf->animationView_)
                                    cover->removeFromSuperview();
                                return;
                            }
                            shelf->dropOpeningViews();
                        });
    animationBgView_->setAlpha(0);
    if (animationView_) animationView_->setFrame(fromImgFrame_);
    Animator::commitAnimations();
}
