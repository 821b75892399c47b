// Modal presentation: full screen, page and form sheets, with the cover,
// flip and dissolve transitions.
#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Only a full-screen presentation hides the presenter. Page and form sheets sit on a dimming view
// with the presenter still drawn behind, so only full screen sends the presenter disappear and
// appear callbacks.
bool coversPresenter(ModalPresentationStyle style) {
    return style == ModalPresentationStyle::FullScreen;
}

// A form sheet is centred in the host. In a 1024 by 768 host it lands at x = (1024 - 540) / 2 =
// 242 and y = (768 - 620) / 2 = 74. A page sheet is centred horizontally and runs from below the
// status bar, when one is shown, to the bottom.
Rect sheetFrame(const Rect& bounds, ModalPresentationStyle style) {
    if (style == ModalPresentationStyle::FormSheet) {
        return {(bounds.width() - ViewController::kFormSheetWidth) / 2,
                (bounds.height() - ViewController::kFormSheetHeight) / 2,
                ViewController::kFormSheetWidth, ViewController::kFormSheetHeight};
    }
    // A page sheet is as wide as the portrait screen and as high as the window.
    const Float top = Screen::main().isStatusBarHidden() ? 0 : Screen::kStatusBarHeight;
    return {(bounds.width() - Screen::kShortSide) / 2, top, Screen::kShortSide,
            bounds.height() - top};
}

}  // namespace

// A controller without a parent returns itself.
ViewController* ViewController::outermost() {
    ViewController* c = this;
    while (c->parent_) c = c->parent_;
    return c;
}

// The key window is the fallback, and it may be null, which makes presentViewController refuse.
Window* ViewController::windowForPresentation() {
    if (view_ && view_->window()) return view_->window();
    return Screen::main().keyWindow();
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller,
                                           bool animated, std::function<void()> completion) {
    if (!controller) return;
    // Presents from the top of the parent chain, then climbs through each presented controller's
    // chain, so the new controller is stacked over whatever is already in front.
    ViewController* presenter = outermost();
    // A presented controller presents on top of itself.
    while (presenter->presented_) presenter = presenter->presented_->outermost();
    Window* window = presenter->windowForPresentation();
    // A controller that is already presented, or that is the child of a container, is refused. The
    // message names which of the two checks failed.
    if (!window || controller->presenting_ || controller->parent_) {
        foundation::logWarning("ui: cannot present %s",
                               window ? "a controller twice" : "without a window");
        return;
    }
    // The two links are set before attachPresentation, which loads the controller's view through
    // view().
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    presenter->attachPresentation(*window, controller);
    const bool covers = coversPresenter(controller->presentationStyle_);
    if (covers) presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    // shared_from_this needs the presenter to be owned by a shared_ptr. The capture keeps it alive
    // until the animation finishes.
    auto self = presenter->shared_from_this();
    controller->animatePresentation(true, animated, [self, controller, covers, completion] {
        // The presenter is hidden only if it still presents this controller, so a dismissal that
        // lands first does not leave it hidden.
        if (covers && self->view_ && self->presented_ == controller) self->view_->setHidden(true);
        if (covers) self->endAppearanceTransition();
        controller->endAppearanceTransition();
        if (completion) completion();
    });
}

// Builds a host view the size of the window that resizes with it. Full screen fills the host when
// wantsFullScreenLayout is set, else the application frame. Sheets get a 40% black dim layer and a
// clipping sheet that keeps its size and stays centred through flexible margins.
void ViewController::attachPresentation(Window& window,
                                        const std::shared_ptr<ViewController>& controller) {
    auto host = std::make_shared<View>(window.bounds());
    host->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    auto view = controller->view();
    const auto style = controller->presentationStyle_;
    if (coversPresenter(style)) {
        view->setFrame(controller->fullScreenLayout_ ? host->bounds()
                                                     : Screen::main().applicationFrame());
        view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        host->addSubview(view);
    } else {
        auto dim = std::make_shared<View>(host->bounds());
        dim->setBackgroundColor(Color::black().withAlpha(0.4));
        dim->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        host->addSubview(dim);
        auto sheet = std::make_shared<View>(sheetFrame(host->bounds(), style));
        sheet->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin |
                                   FlexibleBottomMargin);
        sheet->setClipsToBounds(true);
        view->setFrame(sheet->bounds());
        view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        sheet->addSubview(view);
        host->addSubview(sheet);
        controller->sheetView_ = sheet;
    }
    controller->hostView_ = host;
    window.addSubview(host);
}

// Moves the sheet when there is one, else the whole host. Without animation or a host, done runs
// at once. Appearing jumps to the out state and animates to rest; disappearing animates to the out
// state.
void ViewController::animatePresentation(bool appearing, bool animated,
                                         std::function<void()> done) {
    auto host = hostView_;
    View* moving = sheetView_ ? sheetView_.get() : host.get();
    if (!animated || !host) {
        done();
        return;
    }
    const Point center = moving->center();
    const Float travel = host->bounds().height();
    const auto style = transitionStyle_;
    auto outState = [=] {
        switch (style) {
            case ModalTransitionStyle::CoverVertical:
                // Cover vertical slides down by the host's full height, which is enough to leave
                // the screen.
                moving->setCenter({center.x, center.y + travel});
                break;
            case ModalTransitionStyle::FlipHorizontal:
                // Seen edge-on half way through the turn.
                moving->setTransform(AffineTransform::makeScale(0.01, 1));
                break;
            case ModalTransitionStyle::CrossDissolve:
                moving->setAlpha(0);
                break;
        }
    };
    auto inState = [=] {
        // The rest state resets all three properties whatever the style, so any style returns to
        // an untouched pose.
        moving->setCenter(center);
        moving->setTransform(AffineTransform::identity());
        moving->setAlpha(1);
    };
    if (appearing) {
        Animator::performWithoutAnimation(outState);
        Animator::animate(kModalDuration, inState, [done](bool) { done(); });
    } else {
        Animator::animate(kModalDuration, outState, [done](bool) { done(); });
    }
}

// Removes the presented chain deepest first, without animation, and unhides this controller's
// view, which a covering presentation had hidden.
void ViewController::dropPresented() {
    auto nested = presented_;
    if (!nested) return;
    nested->dropPresented();
    nested->beginAppearanceTransition(false, false);
    if (nested->hostView_) nested->hostView_->removeFromSuperview();
    if (nested->view_) nested->view_->removeFromSuperview();
    nested->hostView_.reset();
    nested->sheetView_.reset();
    nested->endAppearanceTransition();
    nested->presenting_ = nullptr;
    presented_.reset();
    if (view_) view_->setHidden(false);
}

// When this controller presents nothing, the parent chain is searched for the controller that was
// presented, and its presenter dismisses it. The call does nothing if none is found.
void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    ViewController* presenter = this;
    if (!presented_) {
        ViewController* c = this;
        while (c && !c->presenting_) c = c->parent_;
        if (!c) return;
        presenter = c->presenting_;
    }
    auto controller = presenter->presented_;
    // dismissing_ makes a second dismissal that arrives during the animation return early.
    if (!controller || controller->dismissing_) return;
    // Whatever the dismissed controller presents goes with it, without the
    // dismissed one appearing again on the way.
    controller->dropPresented();
    controller->dismissing_ = true;
    const bool covers = coversPresenter(controller->presentationStyle_);
    controller->beginAppearanceTransition(false, animated);
    if (covers) {
        // The presenter is unhidden before the animation so it shows under the sliding or fading
        // view.
        if (presenter->view_) presenter->view_->setHidden(false);
        presenter->beginAppearanceTransition(true, animated);
    }
    auto self = presenter->shared_from_this();
    controller->animatePresentation(false, animated, [self, controller, covers, completion] {
        if (controller->hostView_) controller->hostView_->removeFromSuperview();
        if (controller->view_) controller->view_->removeFromSuperview();
        controller->hostView_.reset();
        controller->sheetView_.reset();
        controller->endAppearanceTransition();
        controller->presenting_ = nullptr;
        controller->dismissing_ = false;
        // presented_ is cleared only while it still names this controller.
        if (self->presented_ == controller) self->presented_.reset();
        if (covers) self->endAppearanceTransition();
        if (completion) completion();
    });
}

}  // namespace ui
